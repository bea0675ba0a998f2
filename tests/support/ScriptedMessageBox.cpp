/*
 * Answers the program's message boxes from a queue and records them, with the default button as
 * the fallback. Destruction hands over to the unscripted message box and fails the test if answers
 * remain.
 */
#include "tests/support/ScriptedMessageBox.h"

#include "tests/support/UnscriptedDialogs.h"

#include <gtest/gtest.h>

namespace testsupport {

ScriptedMessageBox::ScriptedMessageBox()
{
    platform::setMessageBoxService(this);
}

ScriptedMessageBox::~ScriptedMessageBox()
{
    installUnscriptedMessageBox();
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " scripted message box answer(s) left unused";
}

void ScriptedMessageBox::expect(int answer, std::function<void()> whileShown)
{
    answers_.push_back({answer, std::move(whileShown)});
}

int ScriptedMessageBox::show(const QString& text, const QString& caption, unsigned flags)
{
    shown_.push_back({text, caption, flags});
    if (!answers_.empty()) {
        // Taken off the queue before whileShown runs, because the callback may itself open a box
        // or queue an answer; a nested box then gets the following answer, not this one again.
        Answer next = std::move(answers_.front());
        answers_.pop_front();
        if (next.whileShown)
            next.whileShown();
        return next.answer;
    }
    if (!allowAny_)
        ADD_FAILURE() << "unexpected message box: [" << caption.toStdString() << "] " << text.toStdString();
    return platform::defaultButtonOf(flags);
}

QStringList ScriptedMessageBox::texts() const
{
    QStringList result;
    for (const auto& box : shown_)
        result << box.text;
    return result;
}

} // namespace testsupport
