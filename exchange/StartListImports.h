#pragma once

#include "database/NavLevel.h"
#include "platform/LogSink.h"

#include <QString>

#include <functional>
#include <memory>

class CompetitionDatabase;
class TImportMeet;
class TMainTexts;
struct TSettings;

// The start lists imported from a file, each with its file dialog and its import window.
enum class TStartListSource {
    WinGrodan,       // the WinGrodan start-list report
    HyTekSchedule,   // the Hy-Tek generic event schedule
    HyTekScoreboard, // the Hy-Tek generic scoreboard start list
};

// What a parser takes from the pool; each import window uses its own part.
struct TStartListPool {
    int firstLane = 1;               // the scoreboard start list's lanes count from it
    double relayDistanceLimit = 0.0; // the schedule's relays longer than it look for their legs
};

// An import window of a start list (TTextImportDialog): the file's text
// shown for the operator to import or cancel.
class TStartListDialog {
public:
    virtual ~TStartListDialog() = default;

    // The file's text into the window, to be parsed with the pool's values.
    virtual void Load(const QString& fileName, const TStartListPool& pool) = 0;
    // Shows the window modally, the parser's notes going to log: the start
    // list read on "Import", null on "Cancel".
    virtual TImportMeet* Offer(const LogSink& log) = 0;
    virtual bool IsShown() const = 0;
};

// What the start-list imports see of the main window.
class TStartListImportView {
public:
    virtual ~TStartListImportView() = default;

    // The file the operator chooses in the source's file dialog, started in
    // folder (empty: the preset file's folder) with the file preset; empty
    // when the dialog is cancelled.
    virtual QString ChooseFile(TStartListSource source, const QString& folder, const QString& preset) = 0;
    // The file the scoreboard start list's file dialog holds now: the one watched.
    virtual QString WatchedScoreboardFile() const = 0;
    // The source's import window; null while there is none.
    virtual TStartListDialog* Dialog(TStartListSource source) = 0;
    // The import menu is on; the window turns it off while a heat runs.
    virtual bool ImportMenuEnabled() const = 0;
    // An error in a message box with OK.
    virtual void ShowError(const QString& text) = 0;
    // The busy cursor on or off.
    virtual void SetBusy(bool busy) = 0;
    // The current event or heat is forgotten, so the navigation takes up the
    // one its list shows when it is read again.
    virtual void ForgetCurrentId(TNavLevel level) = 0;
    // The lane panels load their heat's lanes again at the next change.
    virtual void ForgetLoadedLanes() = 0;
};

// The imports of start lists from files into the meet and session selected
// in the main window: the chosen file shown in its import window and, on
// "Import", written; the main window's event, heat and lane lists read again
// afterwards. The Hy-Tek scoreboard start list is also watched, and each new
// version of it offered once, never while a heat runs.
class TStartListImports {
public:
    struct Parts {
        CompetitionDatabase* database; // null while there is none
        TSettings& settings;
        const TMainTexts& texts;
        // The last error text.
        QString& errorText;
        // The WinGrodan report chosen last, and the date of the watched
        // scoreboard start list when it was last seen (0: not seen yet).
        QString& winGrodanLastFile;
        double& scoreboardFileTime;
        std::unique_ptr<TStartListImportView> view;
        // Stores a settings value by name; empty: nothing is stored.
        std::function<void(const QString& name, const QString& value)> storeSetting;
        // The program log, and its file alone.
        LogSink log;
        LogSink fileLog;
    };

    explicit TStartListImports(Parts parts);

    // The menu imports. The meet keeps its name, city and organizer, except
    // in the WinGrodan import, whose report names them; its file is
    // remembered whether the window was answered with "Import" or "Cancel".
    // The Hy-Tek files are remembered once imported.
    void ImportWinGrodan();
    void ImportHyTekSchedule();
    void ImportHyTekScoreboard();
    // A look at the watched scoreboard start list: a version other than the
    // one seen last is offered. The file found at the first look is the one
    // already there, and is not offered; nothing is offered while the import
    // menu is off or the window is up.
    void LookAtScoreboardFile();

private:
    void importHyTek(TStartListSource source, QString& lastFile, const QString& settingName,
                     const TStartListPool& pool, const QString& logText, const QString& method);
    void write(TImportMeet& model, const QString& method, bool keepMeet);
    void reloadLists(bool meetChanged);
    void log(const QString& line) const;
    void logToFile(const QString& line) const;

    Parts parts_;
};
