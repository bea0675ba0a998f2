/*
 * Asks for a whole number through an edit and a pair of arrows that are kept in step. An arrow
 * click goes to setPosition, which clamps the number and writes it into the edit; typing goes the
 * other way, each key release parsing the text and handing it to the same method. The arrows'
 * position is therefore the count in range, while the text can differ from it until the key is
 * released.
 */
#include "database/ui/EditAddHeatsUnit.h"

#include "database/ui/DataEditorFrame.h"
#include "foundations/KeTools.h"
#include "language/EditorSections.h"
#include "language/FormLanguage.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TEditAddHeats* EditAddHeats = nullptr;

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setFixedSize(18, 12);
        // A held arrow repeats its clicked signal, and so keeps stepping.
        button->setAutoRepeat(true);
        layout->addWidget(button);
    }
    connect(up_, &QToolButton::clicked, this, [this] { setPosition(position_ + 1); });
    connect(down_, &QToolButton::clicked, this, [this] { setPosition(position_ - 1); });
}

void TUpDown::setRange(int minimum, int maximum)
{
    min_ = minimum;
    // std::clamp needs ordered bounds, so a maximum below the minimum is raised to it: 5 and 3
    // give the range 5 to 5. The position moves into the new range, but the edit is not rewritten
    // here.
    max_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::setPosition(int position)
{
    position_ = std::clamp(position, min_, max_);
    // An edit that shows the number already keeps its text and its selection:
    // the key release of Ctrl+A must not turn the next digit into an append.
    if (associate_ && associate_->text() != QString::number(position_))
        associate_->setText(QString::number(position_));
}

TEditAddHeats::TEditAddHeats(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditAddHeats"));
    setWindowTitle(QStringLiteral("Add heats"));
    AddHeatsL = new QLabel(QStringLiteral("Enter how many heats to add:"), this);
    AddHeatsL->setObjectName(QStringLiteral("AddHeatsL"));
    AddHeatsE = new QLineEdit(QStringLiteral("1"), this);
    AddHeatsE->setObjectName(QStringLiteral("AddHeatsE"));
    // Wider than the arrows' range on purpose of the clamp: 1500 can be typed, and the key release
    // turns it into 999.
    AddHeatsE->setValidator(new QIntValidator(0, 99999, AddHeatsE));
    AddHeatsUD = new TUpDown(this);
    AddHeatsUD->setObjectName(QStringLiteral("AddHeatsUD"));
    AddHeatsUD->setRange(1, 999);
    AddHeatsUD->setPosition(1);
    AddHeatsUD->setAssociate(AddHeatsE);
    OKB = new QPushButton(QStringLiteral("OK"), this);
    OKB->setObjectName(QStringLiteral("OKB"));
    OKB->setAutoDefault(false);
    connect(OKB, &QPushButton::clicked, this, &QDialog::accept);
    // Key events go to the focused edit, so the dialog needs the filter to see its key releases.
    AddHeatsE->installEventFilter(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(AddHeatsL, 0, 0, 1, 2);
    grid->addWidget(AddHeatsE, 1, 0);
    grid->addWidget(AddHeatsUD, 1, 1);
    grid->addWidget(OKB, 2, 0, 1, 2, Qt::AlignRight);
    // The small size its controls need, not a default window's.
    adjustSize();
}

void TEditAddHeats::FormCreate(QObject* Sender)
{
    if (Sender == this)
        KeTools::ScaleForm(this);
    TEditorHost& host = EditorHost();
    language::LoadFormLanguage(this, {}, host.LanguageFileName(),
                               language::EditAddHeatsSection());
}

void TEditAddHeats::FormShow()
{
    AddHeatsE->setFocus();
    // With the old count selected, the first digit typed replaces it.
    AddHeatsE->selectAll();
}

void TEditAddHeats::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TEditAddHeats::AddHeatsEKeyUp()
{
    bool ok = false;
    const double typed = AddHeatsE->text().trimmed().toDouble(&ok);
    // Empty text does not parse and 0 is below 1; both become "1", selected so that the next digit
    // replaces it instead of making 15 out of a 5.
    if (!ok || typed < 1) {
        AddHeatsE->setText(QStringLiteral("1"));
        AddHeatsE->selectAll();
    }
    // Read again, since the text may just have been replaced. The cap at 1.0e9 comes before the
    // cast because converting a double beyond the range of int is undefined; setPosition then
    // clamps to 999.
    const double count = AddHeatsE->text().trimmed().toDouble(&ok);
    const int position = ok ? static_cast<int>(std::min(std::trunc(count), 1.0e9)) : 1;
    AddHeatsUD->setPosition(position);
}

bool TEditAddHeats::FormShortCut(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        AddHeatsUD->setPosition(1);
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    default:
        return false;
    }
}

bool TEditAddHeats::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == AddHeatsE) {
        if (event->type() == QEvent::KeyPress && FormShortCut(static_cast<QKeyEvent*>(event)->key()))
            return true;
        // By the release the edit has taken in the typed character, so the count is read from the
        // new text. The event still goes on to the edit.
        if (event->type() == QEvent::KeyRelease)
            AddHeatsEKeyUp();
    }
    return QDialog::eventFilter(watched, event);
}

void TEditAddHeats::keyPressEvent(QKeyEvent* event)
{
    if (!FormShortCut(event->key()))
        QDialog::keyPressEvent(event);
}
