/*
 * Couples a line edit to a clamped up-down position. Arrow clicks, arrow keys and program sets all
 * go through TUpDown::setPosition, whose positionSet signal refreshes the edit, stores value_ and
 * emits valueChanged. Typed text takes the opposite way: the event filter sees the key release and
 * takeTypedText moves the position, with positionSet blocked wherever the typed text has to stay.
 */
#include "platform/UpDownEdit.h"

#include "platform/LocaleService.h"
#include "platform/NumberEntry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto arrow = [this, column](Qt::ArrowType type, int step) {
        auto* button = new QToolButton(this);
        button->setArrowType(type);
        button->setAutoRepeat(true);
        // Without focus of their own the arrows leave it in the edit, so a click causes no
        // FocusOut there.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedWidth(16);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        connect(button, &QToolButton::clicked, this, [this, step] { stepBy(step); });
        column->addWidget(button);
        return button;
    };
    up_ = arrow(Qt::UpArrow, 1);
    down_ = arrow(Qt::DownArrow, -1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void TUpDown::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    // A maximum below the minimum is raised to it: (5, 3) gives the range 5 to 5. The position is
    // clamped without a positionSet, so the edit is not refreshed from here.
    maximum_ = qMax(minimum, maximum);
    position_ = qBound(minimum_, position_, maximum_);
}

void TUpDown::setPosition(int position)
{
    position_ = qBound(minimum_, position, maximum_);
    emit positionSet(position_);
}

void TUpDown::stepBy(int steps)
{
    setPosition(position_ + steps);
}

TNumberEntry::TNumberEntry(QWidget* parent, const QString& baseName, Kind kind, int minimum, int maximum,
                           int fallback, int decimals)
    : QWidget(parent)
    , kind_(kind)
    , fallback_(fallback)
    , decimals_(decimals)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(baseName + QStringLiteral("E"));
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit_->setFixedWidth(kind == Kind::Decimal ? 56 : 48);
    upDown_ = new TUpDown(this);
    upDown_->setObjectName(baseName + QStringLiteral("UD"));
    upDown_->setRange(minimum, maximum);
    upDown_->setFixedHeight(edit_->sizeHint().height());
    row->addWidget(edit_);
    row->addWidget(upDown_);
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateMask();
    // The up-down starts at 0 clamped to the range, so a minimum of 5 starts the entry at 5. The
    // signal is connected only afterwards, and construction emits no valueChanged.
    value_ = upDown_->position();
    showPosition(value_);

    connect(upDown_, &TUpDown::positionSet, this, [this](int position) {
        showPosition(position);
        value_ = position;
        emit valueChanged(value_);
    });
    edit_->installEventFilter(this);
}

void TNumberEntry::updateMask()
{
    if (kind_ != Kind::Decimal)
        return;
    // Setting a mask rewrites the edit's text, so the position is shown again afterwards, with the
    // edit's signals held back meanwhile.
    const QSignalBlocker block(edit_);
    edit_->setInputMask(decimalEntryMask(localeSeparators().decimalSeparator, decimals_));
    showPosition(upDown_->position());
}

void TNumberEntry::setPosition(int position)
{
    upDown_->setPosition(position);
}

void TNumberEntry::showPosition(int position)
{
    const QString text = kind_ == Kind::Integer
        ? QString::number(position)
        : decimalEntryText(position, localeSeparators().decimalSeparator, decimals_);
    // setText moves the cursor to the end, so a text that is already right is left alone.
    if (edit_->text() != text)
        edit_->setText(text);
}

void TNumberEntry::takeTypedText()
{
    if (kind_ == Kind::Integer) {
        // A number below the range may be the start of one inside it, and an
        // emptied edit is being retyped: both keep their text until the edit
        // loses the focus. Everything else shows the value kept at once.
        const QString text = edit_->text();
        const int typed = integerEntryValue(text, fallback_);
        // With the range 10 to 50, a typed 3 stays in the edit while the position becomes 10; a
        // following 5 makes 35, which is taken normally. A typed 70 is shown as 50 at once. The
        // second call, with -1, tells a real number from the fallback, so letters are not kept.
        const bool stillTyping = text.trimmed().isEmpty() || (typed < upDown_->minimum() && typed >= 0
                                                               && integerEntryValue(text, -1) >= 0);
        if (!stillTyping) {
            upDown_->setPosition(typed);
            return;
        }
        {
            // positionSet would write the clamped position over the unfinished text; with it
            // blocked, value_ and valueChanged have to be handled here.
            const QSignalBlocker block(upDown_);
            upDown_->setPosition(typed);
        }
        value_ = upDown_->position();
        emit valueChanged(value_);
        return;
    }
    const int typed = decimalEntryValue(edit_->displayText(), localeSeparators().decimalSeparator, decimals_,
                                        fallback_);
    {
        // The arrows go on from the range's nearer end; the edit keeps what
        // was typed.
        const QSignalBlocker block(upDown_);
        upDown_->setPosition(typed);
    }
    // Not clamped, unlike the position: with two decimals and a maximum of 500, typing 9.99 gives
    // the value 999 and the position 500, and the down arrow then leads to 499.
    value_ = typed;
    emit valueChanged(value_);
}

bool TNumberEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_) {
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Up and Down were already handled on the press, and the release of a Tab that moved
            // the focus here is no typing. A held key is read once, on its final release.
            if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down && key->key() != Qt::Key_Tab
                && key->key() != Qt::Key_Backtab && !key->isAutoRepeat())
                takeTypedText();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                upDown_->stepBy(key->key() == Qt::Key_Up ? 1 : -1);
                // Consumed, so the edit itself does not act on the arrow key.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Replaces an empty or too small text by the stored position. A decimal entry is left
            // alone, because its value may lie outside the range of the position.
            if (kind_ == Kind::Integer)
                showPosition(upDown_->position());
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
