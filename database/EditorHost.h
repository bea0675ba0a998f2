#pragma once

#include "foundations/ControllerState.h"

#include <QString>

class TSqlRunner;

// What the data editors use of the main window: its connection, language
// file, race state, log, shared query and command, texts, and the creation of
// new levels. The main window installs its own when it creates its database;
// until then the editors see a host with no connection, no language file, no
// store and no window behind it, and do without.
class TEditorHost {
public:
    virtual ~TEditorHost() = default;

    virtual QString ConnectionName() const = 0;
    virtual QString LanguageFileName() const = 0;
    virtual TControllerState ControllerState() const = 0;
    virtual void Log(const QString& line) = 0;
    // The window's shared query and command; null without a database.
    virtual TSqlRunner* Sql() = 0;
    // An entry of the main window's text table; empty when there is none.
    virtual QString Text(int index) const = 0;
    virtual void InsertNewMeet() = 0;
    virtual void InsertNewSession() = 0;
    virtual void InsertNewHeat() = 0;
    // The main window's heat table: pending changes dropped, and re-read
    // after heats were added behind it (staying on its heat).
    virtual void CancelMainHeat() = 0;
    virtual void HeatsAdded() = 0;
    // The warning sound.
    virtual void WarningBeep() = 0;
    // Race control's store of a new time: lane row, touch number, time of
    // day, channel, side, trigger and status. False when nothing stores
    // times, so the time went nowhere.
    virtual bool SaveTimeInDatabase(int LaneID, int RelayNr, int DayTime, char Channel, char Side, char Invers,
                                    char Status) = 0;

    bool HeatRunning() const { return ControllerState() == TControllerState::RunningHeat; }
    void WriteLog(const QString& line) { Log(line); }
    // A text of the window, or `fallback` while it has none.
    QString TextOr(int index, const QString& fallback) const
    {
        const QString text = Text(index);
        return text.isEmpty() ? fallback : text;
    }
    // The word a new heat's name starts with, before its number.
    QString HeatWord() const { return TextOr(190, QStringLiteral("Heat")); }
};

// The installed host, or the empty one when none is.
TEditorHost& EditorHost();
// Makes `host` the editors' host; null puts the empty one back. The caller
// keeps ownership and uninstalls before the host goes.
void InstallEditorHost(TEditorHost* host);
