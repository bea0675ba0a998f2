/*
 * Builds up and releases the program's long-lived state step by step, and hands out logging and
 * settings access as callbacks. The steps lean on each other: the store must be open before the
 * documents folder is found, the global file and the report templates need that folder, and the
 * settings must be loaded before the Splash folder is prepared. Single settings are reached
 * through Values, which works on the current store, environment and record.
 */
#include "shell/ProgramCore.h"

#include "boards/BoardHub.h"
#include "database/CompetitionDatabase.h"
#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "platform/IniFile.h"
#include "settings/SettingsLoader.h"
#include "shell/GlobalSettingsFile.h"
#include "timing/ConsoleLinkController.h"

#include <QDir>

// Members are built in the order of their declaration, so the settings, texts, log file and error
// text exist when SplashExchange and Race take them. Database is still null here.
TProgramCore::TProgramCore()
    : SplashExchange(Logger(), [this](const QString& text) { ErrorText = text; })
    , Race(std::make_unique<TRaceController>(Settings, Messages, Database, ErrorText, DebugLogFile, Logger()))
    , Devices(Logger())
{
}

TProgramCore::~TProgramCore()
{
    // The database goes before the store and the texts it was made with.
    ReleaseDatabase();
}

void TProgramCore::ResetTexts()
{
    Messages.reset();
}

void TProgramCore::OpenSettingsStore(std::function<void(const QString& text)> storeFault)
{
    Tools = std::make_unique<TRegTools>();
    TRegTools::SetStoreFaultHandler(std::move(storeFault));
}

void TProgramCore::OpenProgramLog()
{
    // An empty file name means no log has been opened yet; a rerun of the start-up goes on writing
    // to the open file.
    if (DebugLogFile.GetFileName().isEmpty())
        DebugLogFile.Open(KeLog::DefaultFileName());
}

void TProgramCore::FindDocumentsFolder()
{
    CommonDocumentsDir = Tools->GetCommonDocumentsDir();
}

void TProgramCore::LoadSettings(const settings::SettingsEnvironment& environment)
{
    // Kept because Values builds on it long after this call.
    environment_ = environment;
    Settings = settings::loadSettings(*Tools, environment_);
    settings::writeMissingDefaults(*Tools, environment_, Settings);
}

void TProgramCore::ReadGlobalFiles()
{
    const TIniFile ini(globalSettingsFileName(CommonDocumentsDir));
    const GlobalFiles files = readGlobalFiles(ini, KeTools::GetExeDir(), CommonDocumentsDir);
    LanguageFileName = files.LanguageFileName;
    HelpFileName = files.HelpFileName;
    ZipDLLDirectory = files.ZipDLLDirectory;
    SkorvidFileName = files.SkorvidFileName;
    PrintTeamEventResultReportFileName = files.PrintTeamEventResultReportFileName;
    PrintEventResultReportFileName = files.PrintEventResultReportFileName;
    PrintHeatResultReportFileName = files.PrintHeatResultReportFileName;
    Log(QStringLiteral("Global settings file: ") + ini.FileName());
    Log(QStringLiteral("Language file: ") + LanguageFileName);
    Log(QStringLiteral("Help file: ") + HelpFileName);
    Log(QStringLiteral("Zip library folder: ") + ZipDLLDirectory);
    Log(QStringLiteral("Skorvid file: ") + SkorvidFileName);
}

void TProgramCore::ReadExchangeValues()
{
    ScoreboardFileTime = 0.0;
    WinGrodanLastFile = Values().readText(kWinGrodanLastExchangeFile);
}

void TProgramCore::CreateRecords()
{
    for (auto& record : CurrentRecords)
        record = std::make_unique<TRecord>();
}

void TProgramCore::CompleteReportTemplates()
{
    PrintTeamEventResultReportFileName =
        defaultReportTemplate(PrintTeamEventResultReportFileName, Messages[167], CommonDocumentsDir);
    PrintEventResultReportFileName =
        defaultReportTemplate(PrintEventResultReportFileName, Messages[166], CommonDocumentsDir);
    PrintHeatResultReportFileName =
        defaultReportTemplate(PrintHeatResultReportFileName, Messages[188], CommonDocumentsDir);
    Log(QStringLiteral("Report templates: ") + PrintTeamEventResultReportFileName + QStringLiteral(", ")
        + PrintEventResultReportFileName + QStringLiteral(", ") + PrintHeatResultReportFileName);
}

void TProgramCore::CreateDatabase()
{
    // Releasing first means the old object is gone before the new one is constructed; a plain
    // assignment would have both alive for a moment.
    ReleaseDatabase();
    // The two callbacks call Values at the time of use, so they reach the store that is current
    // then, and it must exist.
    Database = std::make_unique<CompetitionDatabase>(
        TUsedDatabaseSetting {
            [this] { return Values().readText(kUsedDatabase); },
            [this](const QString& file) { Values().writeText(kUsedDatabase, file); },
        },
        Messages, Logger());
    Database->onErrorText = [this](const QString& text) { ErrorText = text; };
}

void TProgramCore::ResetSplashExchange()
{
    SplashExchange.Reset();
}

void TProgramCore::PrepareSplashExchangeFiles()
{
    if (!Settings.SplashExchangeDirectory.isEmpty() && Settings.SplashExchangeEnabled) {
        const QString directory = resolveSettingsPath(Settings.SplashExchangeDirectory, CommonDocumentsDir);
        if (!QDir(directory).exists())
            QDir().mkdir(directory);
        Values().readText(kSplashExchangeShareName);
        SplashExchange.SetFolder(directory);
    } else {
        SplashExchange.SetFolder(QString());
    }
}

void TProgramCore::ReleaseRecords()
{
    for (auto& record : CurrentRecords)
        record.reset();
}

void TProgramCore::ReleaseDatabase()
{
    Database.reset();
}

void TProgramCore::ReleaseSettingsStore()
{
    Tools.reset();
}

void TProgramCore::Log(const QString& text)
{
    QString line = text;
    // One trailing CR is removed, so a line ending in two keeps the first.
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    if (ShowLogLine)
        ShowLogLine(line);
    DebugLogFile.Write(line);
}

LogSink TProgramCore::Logger()
{
    // The sink captures the core, so it must not be called after the core is gone. ShowLogLine is
    // looked up on each line, so sinks handed out in the constructor also reach a display attached
    // later.
    return [this](const QString& line) { Log(line); };
}

LogSink TProgramCore::FileLogger()
{
    return [this](const QString& line) { DebugLogFile.Write(line); };
}

settings::SettingValues TProgramCore::Values()
{
    return settings::SettingValues(*Tools, environment_, Settings);
}

std::function<void(const QString& name, const QString& value)> TProgramCore::SettingWriter()
{
    return [this](const QString& name, const QString& value) {
        // The store is tested when a value is written, not when the writer is made, so a writer
        // may be kept across ReleaseSettingsStore and the next OpenSettingsStore.
        if (Tools)
            Values().writeText(name, value);
    };
}
