#include "foundations/KeTools.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The standard controls that the scaling moves, by exact class name (a
// derived class under another name is left alone). Each of the class
// library's standard controls maps onto the Qt class that stands in for it:
//   TLabel, TStaticText, TDBText, TImage, TDBImage -> QLabel
//   TButton, TBitBtn -> QPushButton;  TSpeedButton -> QToolButton
//   TMemo, TDBMemo -> QPlainTextEdit;  TRichEdit -> QTextEdit
//   TComboBox, TColorBox, TComboBoxEx -> QComboBox
//   TEdit, TMaskEdit, TLabeledEdit, TDBEdit -> QLineEdit
//   TCheckBox -> QCheckBox;  TRadioButton -> QRadioButton
//   TListBox, TCheckListBox -> QListWidget
//   TGroupBox, TRadioGroup -> QGroupBox
//   TScrollBar -> QScrollBar;  TPanel, TBevel, TShape -> QFrame
//   TTabControl -> QTabBar;  TPageControl -> QTabWidget
//   TProgressBar -> QProgressBar;  TTrackBar -> QSlider;  TUpDown -> QSpinBox
//   TScrollBox -> QScrollArea;  TValueListEditor, TStringGrid -> QTableWidget
//   TDBGrid, TDrawGrid -> QTableView;  TDBNavigator, TControlBar -> QToolBar
//   TSplitter -> QSplitter;  TPaintBox, TMediaPlayer: no stand-in.
constexpr std::array<std::string_view, 23> kStandardControls = {
    "QLabel",      "QPushButton", "QToolButton", "QPlainTextEdit", "QTextEdit",    "QComboBox",
    "QLineEdit",   "QCheckBox",   "QRadioButton", "QListWidget",   "QGroupBox",    "QScrollBar",
    "QFrame",      "QTabBar",     "QTabWidget",  "QProgressBar",   "QSlider",      "QSpinBox",
    "QScrollArea", "QTableWidget", "QTableView", "QToolBar",       "QSplitter",
};

bool isStandardControl(const QWidget* widget)
{
    const std::string_view name = widget->metaObject()->className();
    return std::find(kStandardControls.begin(), kStandardControls.end(), name) != kStandardControls.end();
}

// The form's own controls: named widgets below it. Qt's internal parts of a
// control (scroll bars of a list, the line edit of a spin box) are unnamed or
// named "qt_..." and do not count.
bool isOwnedControl(const QWidget* widget)
{
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

int scaled(int value)
{
    return static_cast<int>(value * 1000.0 / 923.0);
}

} // namespace

void KeTools::ScaleForm(QWidget* form)
{
    if (!form)
        return;
    const int frameHeight = form->frameGeometry().height() - form->geometry().height();
    ScaleForm(form, form->isVisible() && frameHeight > 0 ? frameHeight : 27);
}

void KeTools::ScaleForm(QWidget* form, int frameHeight)
{
    if (!form)
        return;
    const QList<QWidget*> controls = form->findChildren<QWidget*>();
    const QVariant scaledProperty = form->property("Scaled");
    const bool scaleOn = !scaledProperty.isValid() || scaledProperty.toBool();

    if (scaleOn && form->font().pointSize() == 9) {
        for (QWidget* control : controls) {
            if (!isOwnedControl(control) || !isStandardControl(control))
                continue;
            QRect bounds = control->geometry();
            bounds = QRect(scaled(bounds.left()), scaled(bounds.top()), scaled(bounds.width()),
                           scaled(bounds.height()));
            control->setGeometry(bounds);
        }
        const QRect frame = form->geometry();
        form->setGeometry(scaled(frame.left()), scaled(frame.top()), scaled(frame.width()), scaled(frame.height()));
    }

    // Controls tied to the bottom edge were placed for a caption and border
    // of 27 pixels; follow the real frame.
    for (QWidget* control : controls) {
        if (!isOwnedControl(control) || !isStandardControl(control) || !control->property("anchorBottom").toBool())
            continue;
        control->move(control->x(), control->y() + 27 - frameHeight);
    }
}

int FitComboDropDown(QComboBox* combo)
{
    if (!combo)
        return 0;
    const QFontMetrics metrics(combo->font());
    int width = combo->width();
    for (int i = 0; i < combo->count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(combo->itemText(i)));
    if (combo->count() > combo->maxVisibleItems())
        width += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    width += 10;
    if (combo->width() < width)
        combo->view()->setMinimumWidth(width);
    return width;
}

void FitComboDropDowns(QWidget* owner)
{
    if (!owner)
        return;
    for (QComboBox* combo : owner->findChildren<QComboBox*>()) {
        if (isOwnedControl(combo) && std::string_view(combo->metaObject()->className()) == "QComboBox")
            FitComboDropDown(combo);
    }
}
