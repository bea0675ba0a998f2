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

void ScriptedMessageBox::expect(int answer)
{
    answers_.push_back(answer);
}

int ScriptedMessageBox::show(const QString& text, const QString& caption, unsigned flags)
{
    shown_.push_back({text, caption, flags});
    if (!answers_.empty()) {
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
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
