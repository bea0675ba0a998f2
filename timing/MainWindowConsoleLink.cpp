/*
 * Passes console requests on to the main window and notices to the current-messages window,
 * keeping no state beyond a reference to the form.
 */
#include "timing/MainWindowConsoleLink.h"

#include "shell/Unit1.h"
#include "timing/ShowMessageNBUnit.h"

TMainWindowConsoleLink::TMainWindowConsoleLink(TForm1& form)
    : form_(form)
{
}

bool TMainWindowConsoleLink::Operational() const
{
    return form_.ConsolePortOpen() && form_.ComState == TComState::Operational;
}

bool TMainWindowConsoleLink::HandTimerRunsProgram() const
{
    return form_.HandTimerRunsProgram();
}

void TMainWindowConsoleLink::SendConsoleCommand(const QByteArray& line)
{
    form_.SendConsoleCommand(line);
}

void TCurrentMessagesWindow::ShowCurrentMessage(const QString& text)
{
    // Without the window the text is dropped, not kept for later.
    if (ShowMessageNBForm)
        ShowMessageNBForm->AddMessage(text);
}
