#pragma once

#include "platform/MessageBoxService.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

// A message box for tests: each box takes the next scripted answer and is
// recorded. A box that nobody scripted fails the running test (and answers
// with the default button). Installed on construction, removed on destruction.
namespace testsupport {

class ScriptedMessageBox final : public platform::MessageBoxService {
public:
    struct Shown {
        QString text;
        QString caption;
        unsigned flags;
    };

    ScriptedMessageBox();
    ~ScriptedMessageBox() override;

    // Queues the answer of the next box; whileShown runs while that box is up,
    // before it answers.
    void expect(int answer, std::function<void()> whileShown = {});
    // Lets every box answer with its default button without failing.
    void allowAny(bool allow = true) { allowAny_ = allow; }

    int show(const QString& text, const QString& caption, unsigned flags) override;

    const std::deque<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    int pendingAnswers() const { return static_cast<int>(answers_.size()); }

private:
    struct Answer {
        int answer;
        std::function<void()> whileShown;
    };
    std::deque<Answer> answers_;
    std::deque<Shown> shown_;
    bool allowAny_ = false;
};

} // namespace testsupport
