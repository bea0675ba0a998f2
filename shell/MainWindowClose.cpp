#include "shell/Unit1.h"

#include <QLibrary>
#include <QTimer>
#include <QUdpSocket>

// Releases every object the first start-up stage created, so that the window
// can be rebuilt by FormCreate on a change of language.
void TForm1::FormClose(QObject* Sender)
{
    Q_UNUSED(Sender);
    Closing = true;
    ReleaseConsolePort();
    ReleaseLanePanels();
    for (auto& record : CurrentRecords)
        record.reset();
    ReleaseDatabase();
    LayoutDelayTimer.reset();
    EuroconsultUDPClient.reset();
    EuroconsultUDPServer.reset();
    if (SkorvidLibrary) {
        SkorvidLibrary->unload();
        SkorvidLibrary.reset();
    }
    UseSkorvid = false;
    ToSplashFile.reset();
    FromSplashFile.reset();
}

void TForm1::FormDestroy(QObject* Sender)
{
    Q_UNUSED(Sender);
    Tools.reset();
}
