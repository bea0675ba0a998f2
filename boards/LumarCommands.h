#pragma once

#include "boards/BoardEvents.h"
#include "boards/HeatResultQuery.h"

#include <QByteArray>
#include <QString>

#include <array>

class TARES;
class TCOLORADO;
class TConsoleLink;
class TRaceLane;
class TRuns;
class TSerialBoard;
class TSqlRunner;
struct TSettings;

// The command of the intermission control, named after its radio button.
enum class TLumarCommand { None, ClearLumar, SendText, ShowDayTime, ShowResult };

// What the lane-board commands reach around them. The main window answers;
// tests answer with fakes.
class TLumarOutputs {
public:
    virtual ~TLumarOutputs() = default;

    virtual TConsoleLink& Console() = 0;
    virtual bool ConsolePortOpen() const = 0;
    // The competition database; null while none is open.
    virtual TSqlRunner* Database() = 0;
    // Every display output blank.
    virtual void ClearDisplayBoards() = 0;
    // The status lines of every lane of the heat that has one.
    virtual void SendLaneStatusesOfHeat(int heatId) = 0;
    // The serial boards; null where there is none.
    virtual TARES* Calypso() = 0;
    virtual TCOLORADO* Colorado() = 0;
    // A lane panel by lane number; null where there is none.
    virtual const TRaceLane* Lane(int laneNumber) const = 0;
    // The race state is stopped.
    virtual bool RaceStopped() const = 0;
    // "Deactivate display board" is checked.
    virtual bool BoardOutputDeactivated() const = 0;

    // The display library.
    virtual bool SkorvidLoaded() const = 0;
    virtual void UpdateSkorvidLayout() = 0;
    virtual int CurrentSkorvidLayout() const = 0;
    virtual void SendHeatToSkorvid(const TDisplayHeat& heat) = 0;
    virtual void SendCompetitorToSkorvid(int index, const TDisplayCompetitor& competitor) = 0;
    virtual void SkorvidCompetitorTime(int lane, int kind, int time, int rank, int lap, float points) = 0;

    // The intermission control: open, and its "Show only first 3", which
    // stores every change of its check.
    virtual bool IntermissionOpen() const = 0;
    virtual bool OnlyFirst3Checked() const = 0;
    virtual void UncheckOnlyFirst3() = 0;

    virtual void Log(const QString& line) = 0;
};

// The commands of the intermission control on the lane boards behind the
// console, mirrored to the Calypso and the Colorado board and fed to the
// display software: blank everything, a custom text, the day time, a heat's
// ranked result. The heat result is also what the boards show after a heat
// and after every later change of its result, and what keeps them off the
// day time while the race is stopped. Every result is read anew from the
// database; nothing is kept between calls.
class TLumarCommands {
public:
    // The display library's kind of a lane's time.
    static constexpr int kLaneTimeKind = 6;

    TLumarCommands(TLumarOutputs& outputs, const TSettings& settings, const TRuns& runs);

    // One command. address: the board's address character (custom text, day
    // time); heatId: the heat of a result; clearFirst: blank the outputs
    // first; text: the custom text line.
    void ICChangeLumarControlEvent(TLumarCommand command, char address, int heatId, bool clearFirst,
                                   const QByteArray& text);

    // The current heat's whole result again, whatever "Show only first 3" says.
    void ShowHeatResultOnLumar();
    // The board hub's heat result: after the end of the heat as the
    // intermission control's options say, after a change in full.
    void HeatRanked(const THeatRanked& event);
    // One tick of the timer that keeps the boards off the day time while the
    // race is stopped: the heat's whole result again ("Show only first 3"
    // unchecked for good), or the event and heat with the console's time of
    // day on board 'J'.
    void AvoidLumarDayTimeOnRaceStopedTimer();

    // The start of an intermission: false (and nothing sent) without an
    // operational console link; otherwise the console's intermission bus mode is on.
    bool BeginIntermission();
    // The end: the day time off, every output blank, the bus mode off.
    void EndIntermission();

private:
    struct TResultOptions {
        bool onlyFirst3 = false;        // the intermission shows only the first 3
        bool onlyFirst3Checked = false; // the box, whether or not the intermission is open
    };

    void clearOutputs();
    // The Calypso and the Colorado board, in that order; null where there is none.
    std::array<TSerialBoard*, 2> serialBoards();
    void setSerialDayTime(bool on);
    void sendText(char address, const QByteArray& text);
    void showDayTime(char address);
    void showResult(int heatId, const TResultOptions& options);
    void laneOrdered(const HeatResultQuery::THeatResult& result, int heatId, const TResultOptions& options);
    void rankOrdered(const HeatResultQuery::THeatResult& result, int heatId, const TResultOptions& options);
    void winner(const HeatResultQuery::THeatResult& result, int mode);
    void statusLanesToDisplay(int heatId, int relayCount);

    // The display software's record of a lane, sent with the index; false
    // when the lane has no entry for the event.
    enum class TLookupStep { LaneFinisher, LaneWithoutResult, RankFinisher, RankWithStatus };
    bool sendEntry(const HeatResultQuery::TResultLane& entry, int relayCount, int index, TLookupStep step);
    TTimeValue statusTime(int lane) const;
    TResultOptions optionsNow() const;

    TLumarOutputs& outputs_;
    const TSettings& settings_;
    const TRuns& runs_;
    bool showAll_ = false;
};
