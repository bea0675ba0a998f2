/*
 * Checks how forms and combo box lists are resized, using real Qt widgets whose geometry is
 * compared with worked-out numbers. The form tests build a fresh Form at a chosen point size, pass
 * its dialog to KeTools::ScaleForm and read the positions back from its children. The combo tests
 * check the returned width, the minimum width of the list view, or both.
 */
#include "foundations/KeTools.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A button class of the program's own: not one of the standard controls.
class OwnButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// The dialog owns the three controls, so the raw pointers are valid only as long as the Form. All
// three start at the same rectangle, which lets one constant show whether a control moved.
struct Form {
    explicit Form(int pointSize)
    {
        dialog = std::make_unique<QDialog>();
        QFont font = dialog->font();
        font.setPointSize(pointSize);
        dialog->setFont(font);
        dialog->setGeometry(50, 40, 400, 300);
        button = new QPushButton(dialog.get());
        button->setObjectName(QStringLiteral("OKButton"));
        button->setGeometry(100, 200, 75, 25);
        own = new OwnButton(dialog.get());
        own->setObjectName(QStringLiteral("OwnButton"));
        own->setGeometry(100, 200, 75, 25);
        unnamed = new QLabel(dialog.get());
        unnamed->setGeometry(100, 200, 75, 25);
    }
    std::unique_ptr<QDialog> dialog;
    QPushButton* button;
    OwnButton* own;
    QLabel* unnamed;
};

// Must equal the rectangle given to the controls in Form, since the tests read equality as
// untouched.
const QRect kDesigned(100, 200, 75, 25);

TEST(ScaleForm, ScalesStandardControlsOfANinePointForm)
{
    Form form(9);
    KeTools::ScaleForm(form.dialog.get());
    // The expected numbers fit a factor of 13/12 with the fraction dropped: 200 gives 216.67 and
    // becomes 216, 75 gives 81.25 and becomes 81.
    EXPECT_EQ(form.button->geometry(), QRect(108, 216, 81, 27));
    EXPECT_EQ(form.own->geometry(), kDesigned);     // derived class under another name
    EXPECT_EQ(form.unnamed->geometry(), kDesigned); // not one of the form's named controls
    EXPECT_EQ(form.dialog->geometry(), QRect(54, 43, 433, 325));
}

TEST(ScaleForm, LeavesOtherFontsAndUnscaledFormsAlone)
{
    for (int points : {8, 10}) {
        Form form(points);
        KeTools::ScaleForm(form.dialog.get());
        EXPECT_EQ(form.button->geometry(), kDesigned) << points;
    }
    Form form(9);
    // A nine-point form would scale, so only the property can keep the button in place here.
    form.dialog->setProperty("Scaled", false);
    KeTools::ScaleForm(form.dialog.get());
    EXPECT_EQ(form.button->geometry(), kDesigned);
}

TEST(ScaleForm, BottomAnchoredControlsFollowTheFrameEvenWithoutScaling)
{
    struct Case {
        int frameHeight;
        int top;
    };
    // The expected top is 300 + 27 - frameHeight: 38 moves the button up by 11, 27 leaves it and
    // 20 moves it down by 7.
    for (const Case c : {Case{38, 289}, Case{27, 300}, Case{20, 307}}) {
        Form form(10);
        form.button->move(100, 300);
        form.button->setProperty("anchorBottom", true);
        form.own->move(100, 300);
        form.own->setProperty("anchorBottom", true);
        KeTools::ScaleForm(form.dialog.get(), c.frameHeight);
        EXPECT_EQ(form.button->y(), c.top) << c.frameHeight;
        EXPECT_EQ(form.own->y(), 300) << c.frameHeight;
    }
    // A form that the window system has not decorated yet moves nothing.
    Form form(10);
    form.button->move(100, 300);
    form.button->setProperty("anchorBottom", true);
    KeTools::ScaleForm(form.dialog.get());
    EXPECT_EQ(form.button->y(), 300);
}

TEST(FitComboDropDown, WidensTheListToItsLongestItem)
{
    QDialog dialog;
    auto* empty = new QComboBox(&dialog);
    empty->setObjectName(QStringLiteral("EmptyCombo"));
    empty->resize(100, 24);
    // With no items the combo's own width counts: 100 + 10.
    EXPECT_EQ(FitComboDropDown(empty), 110);
    EXPECT_EQ(empty->view()->minimumWidth(), 110);

    auto* filled = new QComboBox(&dialog);
    filled->setObjectName(QStringLiteral("FilledCombo"));
    filled->resize(100, 24);
    const QString longText = QStringLiteral("A rather long item text that does not fit into one hundred pixels");
    filled->addItems({QStringLiteral("a"), longText});
    const int textWidth = QFontMetrics(filled->font()).horizontalAdvance(longText);
    // Were the text narrower than the combo, the expectation below would measure the wrong width.
    ASSERT_GT(textWidth, 100);
    EXPECT_EQ(FitComboDropDown(filled), textWidth + 10);

    // More items than the list shows at once: room for the scroll bar.
    filled->setMaxVisibleItems(1);
    const int scrollBar = filled->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, filled);
    EXPECT_EQ(FitComboDropDown(filled), textWidth + scrollBar + 10);
}

TEST(FitComboDropDown, FitsEveryPlainComboOfAForm)
{
    QDialog dialog;
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName(QStringLiteral("ModeCombo"));
    combo->resize(80, 24);
    FitComboDropDowns(&dialog);
    EXPECT_EQ(combo->view()->minimumWidth(), 90);
}

} // namespace

#include "FormScalingTest.moc"
