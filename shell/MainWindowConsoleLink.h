#pragma once

#include "timing/ConsoleLink.h"
#include "timing/CurrentMessages.h"

#include <memory>

class TConsoleLinkController;
class TForm1;

// The console link controller of the window, with its port closed.
std::unique_ptr<TConsoleLinkController> MakeConsoleLinkController(TForm1& form);

// The console link as the window's neighbours reach it: the window's console
// link controller. While there is none, the link is not operational and no
// console is known.
class TMainWindowConsoleLink final : public TConsoleLink {
public:
    explicit TMainWindowConsoleLink(TForm1& form);

    bool Operational() const override;
    bool HandTimerRunsProgram() const override;
    void SendConsoleCommand(const QByteArray& line) override;
    TDeviceType DeviceType() const override;
    qint32 ConsoleTimeOffset() const override;
    TTimeValue ConsoleDayTimeNow() override;
    QByteArray ConsoleVersion() const override;

private:
    TForm1& form_;
};

// The current-messages window, while it exists.
class TCurrentMessagesWindow final : public TCurrentMessages {
public:
    void ShowCurrentMessage(const QString& text) override;
};
