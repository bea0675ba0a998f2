#include "shell/Unit1.h"

#include "foundations/KeTools.h"
#include "shell/Application.h"

#include <QCoreApplication>

// The first start-up stage: texts, settings store, log and language, caption.
void TForm1::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
    TApplication::setOnException([this](QObject* sender, const std::exception* error) {
        if (error)
            CatchAppException(sender, *error);
        else
            CatchUnknownException(sender);
    });
    Closing = false;
    Messages.reset();
    Tools = std::make_unique<TRegTools>();
    if (DebugLogFile.GetFileName().isEmpty())
        DebugLogFile.Open(KeLog::DefaultFileName());

    CurrentMeetID = -1;
    CurrentSessionID = -1;
    CurrentEventID = -1;
    CurrentHeatID = -1;
    LoadedLanesHeatID = -1;
    ReloadLanes = false;
    ToSplashFile = std::make_unique<QStringList>();
    FromSplashFile = std::make_unique<QStringList>();
    DeleteWrongTimesAtStart = true;
    SkorvidLayout = -1;
    CreateDatabase();

    setWindowTitle(KeTools::AppendVersion(windowTitle()));
    ProgramCaption = windowTitle();
}
