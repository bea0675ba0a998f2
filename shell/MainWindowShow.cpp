#include "shell/Unit1.h"

#include "database/Navigator.h"
#include "foundations/Constants.h"
#include "platform/ApplicationTitle.h"
#include "platform/FileDialogs.h"
#include "platform/LocaleService.h"
#include "platform/MessageBoxService.h"
#include "race/LaneUnit.h"
#include "shell/DebugUnit.h"
#include "shell/WindowSettingValues.h"
#include "boards/DisplayLibraryDriver.h"
#include "boards/SkorvidLibrary.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

namespace {

// The locale's name as the operator knows it: language and country.
QString localeDisplayName(const QLocale& locale)
{
    return QLocale::languageToString(locale.language()) + QStringLiteral(" (")
        + QLocale::territoryToString(locale.territory()) + QLatin1Char(')');
}

// The character between day, month and year in the locale's short date.
QChar dateSeparator(const QLocale& locale)
{
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && c != QLatin1Char('\''))
            return c;
    return QLatin1Char('/');
}

// A settings value; a value the store cannot give (of another type, or a
// default that cannot be written back) is logged and its default used.
bool readBool(TForm1& form, const QString& name, bool defaultValue)
{
    try {
        return form.Tools ? mainWindowSettingValues(form).readBool(name) : defaultValue;
    } catch (const std::exception& error) {
        form.DebugLog(QString::fromUtf8(error.what()));
        return defaultValue;
    }
}

QString readText(TForm1& form, const QString& name)
{
    try {
        return form.Tools ? mainWindowSettingValues(form).readText(name) : QString();
    } catch (const std::exception& error) {
        form.DebugLog(QString::fromUtf8(error.what()));
        return {};
    }
}

} // namespace

// The second start-up stage, run when the window is shown for the first time
// (and again after a change of language): it writes the environment to the
// log, opens the database used last at the meet, session, event and heat that
// were selected last, and starts the timers. No step stops the program.
void TForm1::FormShow(QObject* Sender)
{
    DebugLog(QStringLiteral("FormShow:"));
    if (DebugForm)
        DebugForm->SetUpAtStart();

    // The display library.
    if (readBool(*this, kUseSkorvid, true)) {
        if (SkorvidInUse()) {
            DebugLog(QStringLiteral("Skorvid loaded:") + DisplayLibrary->Library()->Version());
            // The start-up's note came before the window of current messages.
            if (!DisplayLibrary->DestinationNote().isEmpty())
                ShowMessageNB(DisplayLibrary->DestinationNote());
        } else if (!DisplayLibrary->LoadError().isEmpty()) {
            // Only a load that was tried and failed has a reason to report.
            DebugLog(QStringLiteral("Could not load Skorvid:") + SkorvidFileName + QStringLiteral("Reason:")
                     + DisplayLibrary->LoadError());
        }
    } else {
        DisplayLibrary->SetUseSkorvid(false);
        DebugLog(QStringLiteral("Skorvid disabled"));
    }

    try {
        RestoreWindowPlacement();
    } catch (const std::exception& error) {
        DebugLog(QString::fromUtf8(error.what()));
    }

    for (TLane* lane : LanePanels)
        if (lane)
            lane->SetSimulatorEnabled(Settings.EnableSimulator);
    if (ManualStartB)
        ManualStartB->setVisible(Settings.EnableStartButton);

    // The environment, for the log file a user sends in.
    const QLocale locale;
    const platform::LocaleSeparators separators = platform::localeSeparators();
    DebugLog(QStringLiteral("Program: ") + windowTitle());
    DebugLog(QStringLiteral("System Locale: ") + localeDisplayName(locale));
    DebugLog(QStringLiteral("TimeSeparator: ") + separators.timeSeparator);
    DebugLog(QStringLiteral("DecimalSeparator: ") + separators.decimalSeparator);
    DebugLog(QStringLiteral("DateSeparator: ") + dateSeparator(locale));
    DebugLog(QStringLiteral("LanguageFile: ") + LanguageFileName);
    DebugLog(QStringLiteral("HelpFileName: ") + core_.HelpFileName);
    DebugLog(QStringLiteral("ZipDLLDirectory: ") + core_.ZipDLLDirectory);
    DebugLog(QStringLiteral("SkorvidFileName: ") + SkorvidFileName);
    DebugLog(QStringLiteral("PrintTeamEventResultReportFileName: ") + core_.PrintTeamEventResultReportFileName);
    DebugLog(QStringLiteral("PrintEventResultReportFileName: ") + core_.PrintEventResultReportFileName);
    DebugLog(QStringLiteral("PrintHeatResultReportFileName: ") + core_.PrintHeatResultReportFileName);

    // The console (its port opens and the handshake starts), video and board ports.
    core_.Devices.OpenAll();

    if (DebugForm)
        DebugForm->OnSendCommand = [this](QObject* sender, const QByteArray& text) { SendConsoleText(sender, text); };
    // The times editor hands its changes to race control.
    ConnectTimesEditor();

    OpenLastDatabase(Sender);

    if (SplashLiveTick) {
        if (Settings.SplashExchangeEnabled)
            SplashLiveTick->start();
        else
            SplashLiveTick->stop();
    }
    if (TimeTimer)
        TimeTimer->start();
    if (RunTimeTimer)
        RunTimeTimer->start();

    // The boards start blank.
    core_.Devices.ClearAll();

    // The classification window opens again when it was open at the last close.
    if (readBool(*this, kClassFormWindowVisible, false) && ShowClassification1)
        ShowClassification1->trigger();

    StartupCheckForUpdates();
}

// Opens the database used last and returns to the rows selected last; without
// a usable file the operator is asked for a new one or an existing one. The
// navigation handlers stay detached while the file opens, so that they do not
// run table by table; they are attached again on every way out.
void TForm1::OpenLastDatabase(QObject* Sender)
{
    const QString path = readText(*this, kUsedDatabase);
    const std::array<int, NavLevelCount> lastIds = LastPositionIds();

    AttachNavigationHandlers(false);
    DebugLog(QStringLiteral("Try to open Database:") + path);
    try {
        if (!QFileInfo(path).isFile()) {
            AttachNavigationHandlers(true);
            if (SaveDatabaseDialog)
                SaveDatabaseDialog->FileName = path;
            NewFileClick(Sender);
        } else if (!LoadDatabase(path)) {
            AttachNavigationHandlers(true);
            Open1Click(Sender);
        } else {
            AttachNavigationHandlers(true);
            GoToLastPosition(lastIds);
        }
    } catch (const std::exception& error) {
        AttachNavigationHandlers(true);
        if (const auto* own = dynamic_cast<const AppException*>(&error))
            ErrorText = own->standardText();
        else
            ErrorText = QStringLiteral("Exception occured: Could not open Competition Database:")
                + QString::fromLocal8Bit(error.what());
        DebugLog(ErrorText);
        platform::messageBoxService().show(ErrorText, platform::applicationTitle(), platform::MB_OK);
    } catch (...) {
        AttachNavigationHandlers(true);
        DebugLog(QStringLiteral("Error while opening Database"));
    }
}
