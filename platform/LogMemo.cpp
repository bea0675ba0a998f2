/*
 * Lines gather in waiting_ and enter the box as one joined text: through a zero-delay timer while
 * the box is visible, otherwise when it is shown or its text is read.
 */
#include "platform/LogMemo.h"

#include <QTimer>

namespace platform {

TLogMemo::TLogMemo(QWidget* parent, int maximumLines)
    : QPlainTextEdit(parent)
    , maximumLines_(maximumLines)
{
    setMaximumBlockCount(maximumLines_);
}

void TLogMemo::appendLine(const QString& line)
{
    waiting_.append(line);
    // Lines that would scroll out of the box before anyone saw them need not wait.
    if (waiting_.size() > maximumLines_)
        waiting_.removeFirst();
    if (isVisible())
        scheduleFlush();
}

void TLogMemo::scheduleFlush()
{
    if (flushScheduled_)
        return;
    flushScheduled_ = true;
    // The flag lets a burst of appendLine calls share one timer, and the context object drops the
    // call if the box is destroyed first.
    QTimer::singleShot(0, this, [this] {
        flushScheduled_ = false;
        flush();
    });
}

void TLogMemo::flush()
{
    if (waiting_.isEmpty())
        return;
    appendPlainText(waiting_.join(QLatin1Char('\n')));
    waiting_.clear();
}

QString TLogMemo::toPlainText()
{
    flush();
    return QPlainTextEdit::toPlainText();
}

void TLogMemo::clear()
{
    waiting_.clear();
    QPlainTextEdit::clear();
}

void TLogMemo::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    flush();
}

} // namespace platform
