#pragma once

#include "timing/ConsoleLink.h"
#include "timing/CurrentMessages.h"

class TForm1;

// The console link as the main window runs it: operational once its port is
// open and the handshake has finished; lines go through the window's one sender.
class TMainWindowConsoleLink final : public TConsoleLink {
public:
    explicit TMainWindowConsoleLink(TForm1& form);

    bool Operational() const override;
    bool HandTimerRunsProgram() const override;
    void SendConsoleCommand(const QByteArray& line) override;

private:
    TForm1& form_;
};

// The current-messages window, while it exists.
class TCurrentMessagesWindow final : public TCurrentMessages {
public:
    void ShowCurrentMessage(const QString& text) override;
};
