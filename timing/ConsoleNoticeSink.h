#pragma once

#include "foundations/ControllerState.h"

#include <functional>

class QString;
class TRuns;
struct TTimeRecord;

// What the console link hands to race control: the console's reports that
// change the race, and the operator's decisions in the handshake about the
// times the console or the current heat holds. Each call is named by what the
// console reported or the operator decided; race control decides what it
// means for the run, the lane panels, the database and the boards. Every call
// comes from the console link, on the GUI thread.
class TConsoleNoticeSink {
public:
    // A question to the operator while the link waits for the answer: true on Yes.
    using Question = std::function<bool(const QString& text, const QString& caption)>;

    virtual ~TConsoleNoticeSink() = default;

    // --- what the link reads of the race -------------------------------------------
    virtual TControllerState RaceState() const = 0;
    // The run of the current heat: event and heat number, touches, finished.
    virtual const TRuns& CurrentRun() const = 0;
    // A competition database is open: only then does the handshake ask about
    // stored times and send the race information.
    virtual bool CompetitionOpen() const = 0;

    // --- the console's notices ---------------------------------------------------------
    // "TIM": a time record (or one of the simulator's); false when time
    // processing refused it.
    virtual bool TimeReported(const TTimeRecord& record) = 0;
    // Time records that arrived together are reported between Begin and End
    // (pairs nest): race control may store them in one go at the End.
    virtual void BeginTimeRecords() {}
    virtual void EndTimeRecords() {}
    // "AST": the console started the race the program asked it to start.
    virtual void StartConfirmed() = 0;
    // "SS" + letter: the console's race state, whether it changed or not.
    virtual void RaceStateReported(TControllerState state) = 0;
    // "ANS": the console counts other touches per lane than the run (0 to 400).
    virtual void TouchesReported(int touches) = 0;
    // "LNR": the heat number the console counts (1 to 9999).
    virtual void HeatNumberReported(int heatNumber) = 0;
    // "SBA": the touch count of one shown lane; false when no lane panel takes it.
    virtual bool LaneTouchesReported(int lane, int touches) = 0;
    // "INI": the console went back to heat 1 of event 1. Valid times are made
    // invalid only when the operator says Yes.
    virtual void ConsoleResetToFirstHeat(const Question& ask) = 0;
    // Settings echoes: the precisions the console took.
    virtual void PrecisionsReported(int touchpads, int manualButtons, int startBlock) = 0;
    // A bus report: HVX on the start bus and on the turn bus, and the lane
    // count it put into the settings (0: the count stays).
    virtual void BusesReported(bool startBus, bool turnBus, int lanes) = 0;
    // The console's held times are recalled and no bus report tells its
    // buses: the touches per lane are a guess until the next bus report.
    virtual void BusesUnknown() = 0;

    // --- the operator's decisions in the handshake ------------------------------------
    // The console runs a race and holds its times: the operator recalls them
    // (the heat's valid stored times give way to what the console sends) ...
    virtual void StoredTimesRecalled() = 0;
    // ... or refuses them (the console was told to stop its race); the
    // heat as this program stored it stays.
    virtual void StoredTimesRefused() = 0;
    // The current heat holds valid times, and the operator had them deleted.
    virtual bool HeatHasValidTimes() const = 0;
    virtual void HeatTimesDeleted() = 0;
    // The race information is due: the current heat to every device that
    // shows or records it.
    virtual void RaceInformationDue() = 0;
};
