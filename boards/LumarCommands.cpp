/*
 * Turns intermission commands, ranked heats and timer ticks into console lines, calls on the
 * serial boards and records for the display software. Results from these sources pass through
 * ICChangeLumarControlEvent to showResult, which reads the heat from the database and picks a
 * lane-ordered, rank-ordered or winner layout. The flag showAll_ is raised for the length of a
 * call when a full result is wanted, and optionsNow reads it. Steps for the display software are
 * skipped while SkorvidLoaded is false.
 */
#include "boards/LumarCommands.h"

#include "boards/CalypsoBoard.h"
#include "boards/ColoradoBoard.h"
#include "boards/HeatResultLines.h"
#include "boards/IntermissionRules.h"
#include "boards/LaneBoardAddress.h"
#include "boards/StatusLaneNames.h"
#include "foundations/KeTools.h"
#include "foundations/RaceLane.h"
#include "foundations/Runs.h"
#include "settings/Settings.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLink.h"

#include <QScopedValueRollback>

#include <cstdlib>

using HeatResultQuery::TResultLane;
using HeatResultQuery::THeatResult;

namespace {

// A line that carries its own address character and CR after "DTG".
QByteArray boardText(const QByteArray& text)
{
    if (text.isEmpty())
        return ConsoleCommands::BoardLine(' ', {});
    // The first byte becomes the address and one trailing CR is dropped: "A12\r" gives address 'A'
    // and body "12".
    const QByteArray body = text.endsWith('\r') ? text.mid(1, text.size() - 2) : text.mid(1);
    return ConsoleCommands::BoardLine(text.at(0), body);
}

// Sent where a lane has no competitor or the record can't be found, so the display software still
// gets a record for that index.
TDisplayCompetitor emptyRecord()
{
    TDisplayCompetitor record;
    for (int i = 0; i < 11; ++i)
        record.texts << QString();
    return record;
}

} // namespace

TLumarCommands::TLumarCommands(TLumarOutputs& outputs, const TSettings& settings, const TRuns& runs)
    : outputs_(outputs)
    , settings_(settings)
    , runs_(runs)
{
}

// onlyFirst3 needs both the checked box and an open intermission. With the box checked and the
// control closed the pair is {false, true}: the finishers are not cut to three, but rankOrdered
// still leaves out the lanes with a status.
TLumarCommands::TResultOptions TLumarCommands::optionsNow() const
{
    if (showAll_)
        return {};
    const bool checked = outputs_.OnlyFirst3Checked();
    return {checked && outputs_.IntermissionOpen(), checked};
}

// Blanking hangs on clearFirst and runs before the switch, so ClearLumar has no work of its own
// there: sent with clearFirst false it changes nothing.
void TLumarCommands::ICChangeLumarControlEvent(TLumarCommand command, char address, int heatId, bool clearFirst,
                                               const QByteArray& text)
{
    if (clearFirst)
        clearOutputs();
    switch (command) {
    case TLumarCommand::SendText:
        sendText(address, text);
        break;
    case TLumarCommand::ShowDayTime:
        showDayTime(address);
        break;
    case TLumarCommand::ShowResult:
        showResult(heatId, optionsNow());
        break;
    case TLumarCommand::ClearLumar:
    case TLumarCommand::None:
        break;
    }
}

void TLumarCommands::ShowHeatResultOnLumar()
{
    // The guard restores the old showAll_ on leaving, so later commands follow the intermission
    // control's options again.
    const QScopedValueRollback<bool> all(showAll_, true);
    ICChangeLumarControlEvent(TLumarCommand::ShowResult, 0, runs_.HeatID, false, "0");
}

void TLumarCommands::HeatRanked(const THeatRanked& event)
{
    const QScopedValueRollback<bool> all(showAll_, !event.endOfHeat);
    ICChangeLumarControlEvent(TLumarCommand::ShowResult, 0, event.heatId, false, "0");
}

void TLumarCommands::AvoidLumarDayTimeOnRaceStopedTimer()
{
    // A tick does nothing unless the race is stopped, the console is reachable, board output is
    // active and no intermission is open; during one, the boards belong to the control.
    TConsoleLink& console = outputs_.Console();
    if (!outputs_.RaceStopped() || !outputs_.ConsolePortOpen() || !console.Operational()
        || outputs_.BoardOutputDeactivated() || outputs_.IntermissionOpen())
        return;
    if (settings_.SendResultIfHeatFinished) {
        // Has to come before the command: showAll_ is not raised here, so optionsNow would still
        // report the box as checked and rankOrdered would drop the lanes with a status.
        outputs_.UncheckOnlyFirst3();
        ICChangeLumarControlEvent(TLumarCommand::ShowResult, 0, runs_.HeatID, false, "0");
        return;
    }
    // boardText splits off the first byte of the formatted line as the address. A negative event
    // number goes out without its sign.
    console.SendConsoleCommand(boardText(KeTools::FormatLumarLine('J', std::abs(runs_.EventNr), 'C',
                                                                  console.ConsoleDayTimeNow(), runs_.HeatNr)));
}

bool TLumarCommands::BeginIntermission()
{
    // After a true result the caller has to call EndIntermission, which turns the bus mode off
    // again.
    if (!outputs_.ConsolePortOpen() || !outputs_.Console().Operational())
        return false;
    outputs_.Console().SendConsoleCommand(ConsoleCommands::IntermissionBusMode(true));
    return true;
}

// Doesn't test the link, so it belongs after a BeginIntermission that returned true. The bus mode
// goes off last, once the day time and the boards have been dealt with.
void TLumarCommands::EndIntermission()
{
    outputs_.Console().SendConsoleCommand(ConsoleCommands::DayTimeOff());
    setSerialDayTime(false);
    outputs_.ClearDisplayBoards();
    outputs_.Console().SendConsoleCommand(ConsoleCommands::IntermissionBusMode(false));
}

void TLumarCommands::clearOutputs()
{
    outputs_.Console().SendConsoleCommand(ConsoleCommands::DayTimeOff());
    outputs_.ClearDisplayBoards();
    setSerialDayTime(false);
}

std::array<TSerialBoard*, 2> TLumarCommands::serialBoards()
{
    return {outputs_.Calypso(), outputs_.Colorado()};
}

void TLumarCommands::setSerialDayTime(bool on)
{
    for (TSerialBoard* board : serialBoards())
        if (board)
            board->SetDayTimeEnabled(on);
}

// The console line takes its address from the first byte of text, while the address argument picks
// the Calypso's lane, so both have to name the same board. The Colorado board gets no custom text.
void TLumarCommands::sendText(char address, const QByteArray& text)
{
    outputs_.Console().SendConsoleCommand(boardText(text));
    if (TARES* calypso = outputs_.Calypso())
        calypso->ShowText(Intermission::CalypsoTextLane(address), ' ', Intermission::NumberOfTextLine(text),
                          Intermission::TimeOfTextLine(text));
}

// The address matters to the console alone; the serial boards just have their day time switched
// on, until clearOutputs or EndIntermission switches it off.
void TLumarCommands::showDayTime(char address)
{
    outputs_.Console().SendConsoleCommand(ConsoleCommands::DayTimeOn(address));
    setSerialDayTime(true);
}

// Sends nothing without a database or when the result has no start. The null check here also
// covers the methods called below, which dereference Database() without testing it.
void TLumarCommands::showResult(int heatId, const TResultOptions& options)
{
    TSqlRunner* database = outputs_.Database();
    if (!database)
        return;
    const THeatResult result = HeatResultQuery::ReadHeatResult(*database, heatId);
    if (!result.start)
        return;
    if (result.heatFound && settings_.DisplayMode < 4)
        outputs_.Console().SendConsoleCommand(HeatResultLines::Header(result.eventNr, result.heatNr));
    // The layout is updated before the lanes go out, because rankOrdered reads
    // CurrentSkorvidLayout to choose its indexes.
    if (outputs_.SkorvidLoaded()) {
        outputs_.UpdateSkorvidLayout();
        if (const auto heat = HeatResultQuery::DisplayHeatOf(*database, heatId, runs_.Touches))
            outputs_.SendHeatToSkorvid(*heat);
    }

    // The mode drawn can differ from DisplayMode, as it also depends on the ranking setting and on
    // whether the race is finished. The header line above and the status step below go by
    // DisplayMode itself.
    const int mode
        = HeatResultLines::ResultMode(settings_.DisplayMode, settings_.ShowRankingAfterHeatFinished, runs_.Finished);
    switch (mode) {
    case 0:
    case 2:
        laneOrdered(result, heatId, options);
        if (options.onlyFirst3)
            return;
        break;
    case 1:
    case 3:
        rankOrdered(result, heatId, options);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
        winner(result, mode);
        return;
    default:
        return;
    }
    // Tests onlyFirst3 and not the box, so with the control closed the status lines go out even if
    // the box is checked.
    if (settings_.SendStatusToDisplayBoard && settings_.DisplayMode >= 0 && settings_.DisplayMode <= 3
        && !options.onlyFirst3) {
        outputs_.SendLaneStatusesOfHeat(heatId);
        statusLanesToDisplay(heatId, result.relayCount);
    }
}

// Beside the status lines, the display software gets each lane with a
// status: its names and its status, without rank or lap.
void TLumarCommands::statusLanesToDisplay(int heatId, int relayCount)
{
    if (!outputs_.SkorvidLoaded())
        return;
    TSqlRunner& database = *outputs_.Database();
    for (const TResultLane& entry : HeatResultQuery::LanesWithStatus(database, heatId)) {
        if (entry.status == LaneStatus::None)
            continue;
        const StatusLaneNames::TNames names = StatusLaneNames::NamesOf(database, entry, relayCount);
        for (const QString& line : names.log)
            outputs_.Log(line);
        if (names.record)
            outputs_.SendCompetitorToSkorvid(entry.lane, *names.record);
        outputs_.SkorvidCompetitorTime(entry.lane, kLaneTimeKind, StatusLaneNames::StatusTime(entry.status),
                                       StatusLaneNames::kNoRank, StatusLaneNames::kNoLap, 0.0f);
    }
}

namespace {

// The finishers' run times, fastest first: a tie for third place is one at
// the touch pads' precision, across midnight too.
std::vector<TTimeValue> runTimes(const THeatResult& result)
{
    std::vector<TTimeValue> times;
    for (const auto& finisher : result.finishers)
        times.push_back(result.RunTime(finisher));
    return times;
}

} // namespace

void TLumarCommands::laneOrdered(const THeatResult& result, int heatId, const TResultOptions& options)
{
    const int divisor = HeatResultLines::RunTimeDivisor(settings_.PrecisionTouchpads);
    const std::vector<TTimeValue> times = runTimes(result);
    const int shown = HeatResultLines::ShownRows(times, options.onlyFirst3, true, divisor);
    const bool eightDigits = settings_.DisplayDigits == 8;
    const bool skorvid = outputs_.SkorvidLoaded();
    int rank = 0;
    TTimeValue previous = 0;
    for (int i = 1; i <= shown; ++i) {
        const auto& finisher = result.finishers[static_cast<size_t>(i - 1)];
        const int lane = finisher.entry.lane;
        const TTimeValue runTime = result.RunTime(finisher);
        // The address follows the lane, not the place: when lanes count from 1, lane 3 gives index
        // 2; when they count from 0, it gives 3.
        outputs_.Console().SendConsoleCommand(HeatResultLines::LaneOrderedRow(
            LumarAddress(lane - settings_.CountLanesFrom), i, runTime, eightDigits, settings_.TimeInSecondsMode));
        for (TSerialBoard* board : serialBoards()) {
            if (board) {
                board->SetRankOriented(false);
                board->ShowLaneResult(lane, runTime, i, true);
            }
        }
        if (!skorvid)
            continue;
        sendEntry(finisher.entry, result.relayCount, lane, TLookupStep::LaneFinisher);
        // Times equal after the division share a rank, and the next slower one skips ahead. With
        // divisor 10 the times 6012, 6018 and 6025 become 601, 601 and 602 and get the ranks 1, 1
        // and 3.
        if (i == 1 || runTime / divisor != previous / divisor)
            rank = i;
        previous = runTime;
        outputs_.SkorvidCompetitorTime(lane, kLaneTimeKind, runTime, rank, result.maxTouch, 0.0f);
    }
    if (options.onlyFirst3 || !skorvid)
        return;

    // The lanes without a result after the finishers, each with its panel's
    // status as the time.
    TSqlRunner* database = outputs_.Database();
    const int first = settings_.CountLanesFrom;
    const int last = first + settings_.NumberOfLanes - 1;
    // Continues the places: after 5 finishers the first lane gets 6, the next 7. Lanes outside
    // first to last use up no number.
    int counter = shown + 1;
    for (const TResultLane& entry : HeatResultQuery::LanesWithoutResult(*database, heatId)) {
        if (entry.lane < first || entry.lane > last)
            continue;
        // False means that the lane has no entry and nothing was sent for it, so the blank record
        // follows here. The status goes out in both cases.
        if (!sendEntry(entry, result.relayCount, entry.lane, TLookupStep::LaneWithoutResult)) {
            outputs_.Log(QStringLiteral("No Competitor on Lane (ICChangeLumarControlEvent): %1").arg(entry.lane));
            outputs_.SendCompetitorToSkorvid(entry.lane, emptyRecord());
        }
        outputs_.SkorvidCompetitorTime(entry.lane, kLaneTimeKind, statusTime(entry.lane), counter++,
                                       result.maxTouch, 0.0f);
    }
}

void TLumarCommands::rankOrdered(const THeatResult& result, int heatId, const TResultOptions& options)
{
    const std::vector<TTimeValue> times = runTimes(result);
    const int shown = HeatResultLines::ShownRows(times, options.onlyFirst3, false, 1);
    const bool eightDigits = settings_.DisplayDigits == 8;
    const bool skorvid = outputs_.SkorvidLoaded();
    const bool placeAsIndex
        = skorvid && settings_.ShowRankingAfterHeatFinished && runs_.Finished && outputs_.CurrentSkorvidLayout() == 3;
    for (int i = 1; i <= shown; ++i) {
        const auto& finisher = result.finishers[static_cast<size_t>(i - 1)];
        const int lane = finisher.entry.lane;
        const TTimeValue runTime = result.RunTime(finisher);
        outputs_.Console().SendConsoleCommand(HeatResultLines::RankOrderedRow(
            LumarAddress(i - 1), i, lane, runTime, eightDigits, settings_.TimeInSecondsMode));
        for (TSerialBoard* board : serialBoards()) {
            if (board) {
                board->SetRankOriented(true);
                board->ShowResult(i, lane, runs_.Finished, i, runTime);
            }
        }
        if (!skorvid)
            continue;
        // placeAsIndex swaps the two numbers: the winner from lane 4 normally goes out as index 4
        // with rank 1, but then as index 1 with rank 4. Record and time must share the index to
        // belong together.
        const int index = placeAsIndex ? i : lane;
        const int rank = placeAsIndex ? lane : i;
        if (!sendEntry(finisher.entry, result.relayCount, index, TLookupStep::RankFinisher))
            outputs_.SendCompetitorToSkorvid(index, emptyRecord());
        outputs_.SkorvidCompetitorTime(index, kLaneTimeKind, runTime, rank, result.maxTouch, 0.0f);
    }
    // Here the box alone decides, whether or not the intermission is open. With as many finishers
    // as lanes there is no place left to fill.
    if (!skorvid || options.onlyFirst3Checked || shown >= settings_.NumberOfLanes)
        return;

    // The lanes with a status after the finishers.
    int j = 0;
    for (const TResultLane& entry : HeatResultQuery::LanesWithStatus(*outputs_.Database(), heatId)) {
        // Counts before the lookup, so a lane without an entry still uses up a place: after 5
        // finishers, with the second lane skipped, the first and third get 6 and 8.
        ++j;
        if (!sendEntry(entry, result.relayCount, entry.lane, TLookupStep::RankWithStatus))
            continue;
        outputs_.SkorvidCompetitorTime(entry.lane, kLaneTimeKind, statusTime(entry.lane), j + shown,
                                       result.maxTouch, 0.0f);
    }
}

void TLumarCommands::winner(const THeatResult& result, int mode)
{
    // Without a finisher there is no winner to show.
    if (result.finishers.empty())
        return;
    // The finishers come fastest first, so the front one is the winner. Its line goes to the
    // console alone.
    const auto& first = result.finishers.front();
    outputs_.Console().SendConsoleCommand(
        HeatResultLines::WinnerLine(mode, first.entry.lane, result.RunTime(first), settings_.TimeInSecondsMode));
}

// Below a relayCount of 2 the competitor id counts, from 2 on the relay team id; 0 means no entry.
// True means a record was sent, though it is a blank one when the lookup failed, so callers need a
// blank of their own just on false.
bool TLumarCommands::sendEntry(const TResultLane& entry, int relayCount, int index, TLookupStep step)
{
    const bool competitor = entry.competitorId != 0 && relayCount < 2;
    const bool relay = entry.relayTeamId != 0 && relayCount >= 2;
    if (!competitor && !relay)
        return false;
    TSqlRunner& database = *outputs_.Database();
    const QString source = step == TLookupStep::LaneFinisher ? QStringLiteral("1") : QStringLiteral("2");

    if (relay) {
        const auto record = HeatResultQuery::RelayTeamRecord(database, entry.relayTeamId);
        if (!record) {
            outputs_.Log(step == TLookupStep::LaneWithoutResult
                             ? QStringLiteral("No Competitor on Lane (ICChangeLumarControlEvent): %1").arg(entry.lane)
                             : QStringLiteral("Error: Could not locate RelayTeamADOTable (ICChangeLumarControlEvent): %1")
                                   .arg(entry.relayTeamId));
        }
        outputs_.SendCompetitorToSkorvid(index, record.value_or(emptyRecord()));
        return true;
    }

    const auto record = HeatResultQuery::CompetitorRecord(database, entry.competitorId);
    if (!record) {
        if (step == TLookupStep::LaneWithoutResult) {
            outputs_.Log(QStringLiteral("No Competitor on Lane (ICChangeLumarControlEvent): %1").arg(entry.lane));
        } else {
            const QString prefix
                = QStringLiteral("Error: Could not locate CompetitorsADOTable (ICChangeLumarControlEvent %1): ")
                      .arg(source);
            outputs_.Log(prefix + QString::number(entry.competitorId));
            outputs_.Log(prefix + QStringLiteral("1st retry locate failed"));
        }
        outputs_.SendCompetitorToSkorvid(index, emptyRecord());
        return true;
    }
    outputs_.SendCompetitorToSkorvid(index, *record);
    // The record has already gone out; this merely logs one whose first text is literally
    // "FirstName". RankWithStatus is excluded, so the 3 below means RankFinisher.
    if (step != TLookupStep::RankWithStatus && record->texts.value(0) == QLatin1String("FirstName")) {
        const int which = step == TLookupStep::LaneFinisher ? 1 : step == TLookupStep::LaneWithoutResult ? 2 : 3;
        outputs_.Log(QStringLiteral("::ICChangeLumarControlEvent%1 SkorvidSetCompetitor: First name:%2 Last Name:%3")
                         .arg(which)
                         .arg(record->texts.value(0), record->texts.value(1)));
    }
    return true;
}

TTimeValue TLumarCommands::statusTime(int lane) const
{
    // Takes the status the lane panel has now, not the one in the database entry; a missing panel
    // counts as LaneStatus::None.
    const TRaceLane* panel = outputs_.Lane(lane);
    return StatusLaneNames::StatusTime(panel ? panel->GetStatus() : LaneStatus::None);
}
