#include "shell/Unit1.h"

#include "shell/DebugUnit.h"

// The second start-up stage.
void TForm1::FormShow(QObject* Sender)
{
    Q_UNUSED(Sender);
    RestoreWindowPlacement();
    if (DebugForm) {
        DebugForm->SetUpAtStart();
        DebugForm->OnSendCommand = [this](QObject* sender, const QByteArray& text) { SendConsoleText(sender, text); };
    }
}
