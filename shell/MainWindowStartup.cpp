#include "shell/Unit1.h"

#include "foundations/KeTools.h"
#include "language/LanguageLoaders.h"
#include "platform/MessageBoxService.h"
#include "shell/Application.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace {

void showPlainMessage(const QString& text)
{
    platform::messageBoxService().show(text, QGuiApplication::applicationDisplayName(), platform::MB_OK);
}

} // namespace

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

    // A run again keeps the caption the language file gives, without a second version.
    if (!ProgramCaption.isEmpty() && windowTitle() == ProgramCaption)
        setWindowTitle(captionBeforeVersion_);
    LoadLanguageFile();

    captionBeforeVersion_ = windowTitle();
    setWindowTitle(KeTools::AppendVersion(windowTitle()));
    ProgramCaption = windowTitle();
}

void TForm1::LoadLanguageFile()
{
    if (LanguageFileName.isEmpty())
        return;
    if (!QFileInfo::exists(LanguageFileName)) {
        platform::messageBoxService().show(Messages.at(84), Messages.at(85), platform::MB_OK);
        return;
    }
    try {
        if (language::LoadLanguageCodeForm1(this, &Messages, LanguageFileName) < 0)
            showPlainMessage(Messages.at(86));
    } catch (const AppException& error) {
        showPlainMessage(Messages.at(85) + QLatin1Char(' ') + error.message());
    } catch (const std::exception& error) {
        showPlainMessage(Messages.at(85) + QLatin1Char(' ') + QString::fromUtf8(error.what()));
    }
}
