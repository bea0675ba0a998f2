#pragma once

#include "exchange/SplashExchange.h"
#include "foundations/KeLog.h"
#include "foundations/RegTools.h"
#include "language/LanguageChoice.h"
#include "platform/DeviceList.h"
#include "platform/LogSink.h"
#include "race/RaceController.h"
#include "foundations/Record.h"
#include "settings/SettingValues.h"
#include "settings/Settings.h"
#include "foundations/MainTexts.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class CompetitionDatabase;
class TBoardHub;
class TConsoleLinkController;

// What lives as long as the program, apart from its windows: the settings
// store and the settings record, the text table, the program log and the last
// error text, the values of the global settings file, the competition
// database, the current records and the state the exchanges keep between
// their runs. shell::RunProgram makes one core and hands it to the main
// window, whose start-up builds it step by step through the calls below; the
// windows and the plain classes get their part of it as parameters.
//
// The steps are safe to run again: a change of language runs the start-up
// once more on the same core, and each step first releases what it made the
// time before. No step shows a box or touches a widget; the window reports
// what a step throws.
//
// The core holds no widget, so the parts that later take their state out of
// the main window (the console link controller, the run store, the race
// controller and the board hub) join it here, beside the database.
class TProgramCore final : public language::TLanguageChoice {
public:
    TProgramCore();
    ~TProgramCore() override;
    TProgramCore(const TProgramCore&) = delete;
    TProgramCore& operator=(const TProgramCore&) = delete;

    // --- the steps of the first start-up stage, in their order ---------------
    // The text table back to its built-in English texts.
    void ResetTexts();
    // A new settings store; a store file that cannot be used is reported
    // through storeFault (once, with the file and the reason).
    void OpenSettingsStore(std::function<void(const QString& text)> storeFault);
    // The program log in the temp folder, unless it is open already.
    void OpenProgramLog();
    // The common documents folder, which holds the global settings file.
    void FindDocumentsFolder();
    // The settings record from the store; a missing value is written back
    // with its default. The environment supplies the defaults that follow the
    // machine and the main window, also to later reads by name (Values).
    void LoadSettings(const settings::SettingsEnvironment& environment);
    // The [Files] section of the global settings file: language file, help
    // file, zip library folder, display library and report templates.
    void ReadGlobalFiles();
    // The exchanges' last values: the WinGrodan file chosen last; the watched
    // Hy-Tek start list counts as not seen yet.
    void ReadExchangeValues();
    // The three current records, empty.
    void CreateRecords();
    // Report templates still unnamed take the text table's default names in
    // the Reports folder (after the language file, which may rename them).
    void CompleteReportTemplates();
    // The competition database object with its tables, not yet open.
    void CreateDatabase();
    // The Splash exchange's line lists and version line, empty.
    void ResetSplashExchange();
    // The Splash exchange's folder (created when missing) and its two file
    // names, while the exchange is on; otherwise no file names. Throws what
    // the folder's creation throws.
    void PrepareSplashExchangeFiles();

    // --- and their release on close ------------------------------------------
    void ReleaseRecords();
    void ReleaseDatabase();
    void ReleaseSettingsStore();

    // --- the program log ----------------------------------------------------------
    // One line of the program log: to the log file and to ShowLogLine (the
    // debug window's memo). A trailing CR is dropped.
    void Log(const QString& text);
    // The log as plain classes take it.
    LogSink Logger();
    // The log file alone, for lines the debug window does not show.
    LogSink FileLogger();
    // Where a log line is shown besides the file; the main window points it at
    // the debug window.
    std::function<void(const QString& line)> ShowLogLine;

    // Single settings values by name, with the environment of LoadSettings.
    // The store must exist.
    settings::SettingValues Values();
    // Stores one settings value by name as plain classes take it; nothing
    // while there is no store.
    std::function<void(const QString& name, const QString& value)> SettingWriter();

    // The language file the windows load their texts from.
    QString ChosenLanguageFile() const override { return LanguageFileName; }

    // --- what the core holds ----------------------------------------------------------
    // The settings store; null until OpenSettingsStore and after ReleaseSettingsStore.
    std::unique_ptr<TRegTools> Tools;
    TSettings Settings;
    TMainTexts Messages;
    // The program log file (every log line) and the text of the last caught exception.
    KeLog DebugLogFile;
    QString ErrorText;
    QString CommonDocumentsDir;

    // The global settings file's values.
    QString LanguageFileName;
    QString HelpFileName;
    QString ZipDLLDirectory;
    QString SkorvidFileName;
    QString PrintTeamEventResultReportFileName;
    QString PrintEventResultReportFileName;
    QString PrintHeatResultReportFileName;

    // The competition database; null until CreateDatabase and after ReleaseDatabase.
    std::unique_ptr<CompetitionDatabase> Database;
    // The current records of the event for the three record lists.
    std::array<std::unique_ptr<TRecord>, 3> CurrentRecords;

    // The exchanges: the WinGrodan file chosen last, the date of the watched
    // Hy-Tek start list when it was last offered (0: not seen yet), and the
    // Splash exchange's files and state.
    QString WinGrodanLastFile;
    double ScoreboardFileTime = 0.0;
    TSplashExchange SplashExchange;

    // Race control with the run store of the heat being timed; the main
    // window attaches its view while it lives.
    std::unique_ptr<TRaceController> Race;
    // The link to the timing console and the board hub with its drivers. They
    // see the main window, which makes them (the link through its device in
    // the start-up, the hub with its drivers when the window is made) and
    // releases them when it goes; null meanwhile.
    std::unique_ptr<TConsoleLinkController> Link;
    std::unique_ptr<TBoardHub> Boards;
    // Every device (platform/Device.h) in the order of its turns; the start-up
    // creates and opens them, the close closes and releases them. The main
    // window lists them when it is made, since they work for it and for the
    // link and the hub, and empties the list when it goes.
    TDeviceList Devices;

private:
    settings::SettingsEnvironment environment_;
};
