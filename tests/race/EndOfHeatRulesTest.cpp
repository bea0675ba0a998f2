/*
 * Checks the decisions made around the end of a heat as plain functions of their inputs, with no
 * window, console or database. The first tests cover lane statuses, stopping the race, the printer
 * route and what follows the end. The live places need a rig that joins stored touch times to fake
 * lanes, because a ranking draws on both. A last test covers how lane positions become board
 * addresses.
 */
#include "boards/LaneBoardAddress.h"
#include "race/EndOfHeatRules.h"
#include "race/LivePlaces.h"
#include "tests/support/FakeRaceLane.h"

#include "RuleHeatStart.h"

#include <gtest/gtest.h>

TEST(EndOfHeatStatus, UnfinishedEnabledLanesGetDnsOrDnfAndOthersKeepTheirs)
{
    struct Case {
        const char* lane;
        LaneStatus status;
        bool enabled;
        int touches;
        // An empty result means that the lane keeps the status it has.
        std::optional<LaneStatus> result;
    };
    // With 4 touches due, 0 gives DNS, 1 to 3 give DNF and 4 give no change. An earlier DNS or DNF
    // is judged afresh by the touch count, while DSQ and a lane switched off are left alone.
    const Case cases[] = {
        { "no touch of 4", LaneStatus::None, true, 0, LaneStatus::DNS },
        { "2 of 4", LaneStatus::None, true, 2, LaneStatus::DNF },
        { "disqualified with 2 of 4", LaneStatus::DSQ, true, 2, std::nullopt },
        { "switched off", LaneStatus::None, false, 0, std::nullopt },
        { "all touches", LaneStatus::None, true, 4, std::nullopt },
        { "DNS that touched since", LaneStatus::DNS, true, 1, LaneStatus::DNF },
        { "DNF judged again", LaneStatus::DNF, true, 3, LaneStatus::DNF },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndOfHeatStatus(c.status, c.enabled, c.touches, 4), c.result) << c.lane;
    // An event without touches has nobody that did not start.
    EXPECT_EQ(EndOfHeatStatus(LaneStatus::None, true, 0, 0), std::nullopt);
}

TEST(EndOfHeatRules, RaceStopAndPrinterRoute)
{
    using S = TControllerState;
    EXPECT_EQ(DecideRaceStop(true, S::RunningHeat, false, false), TRaceStop::StopAndWait);
    EXPECT_EQ(DecideRaceStop(true, S::ReadyForStart, false, false), TRaceStop::StopAndWait);
    // The stopped state outranks the two last flags, which are both true here.
    EXPECT_EQ(DecideRaceStop(true, S::RaceStopped, true, true), TRaceStop::AlreadyStopped);
    // Without the first flag, either of the last two is enough to stop here; with neither, the
    // race is left as it is.
    EXPECT_EQ(DecideRaceStop(false, S::RunningHeat, true, false), TRaceStop::StopHere);
    EXPECT_EQ(DecideRaceStop(false, S::RunningHeat, false, true), TRaceStop::StopHere);
    EXPECT_EQ(DecideRaceStop(false, S::RunningHeat, false, false), TRaceStop::LeaveAsIs);

    // All inputs are true, so this pins the order of preference: the console comes before the hand
    // timer.
    EXPECT_EQ(PrinterRoute(true, true, true, true), TPrinterRoute::Console);
    EXPECT_EQ(PrinterRoute(false, true, false, true), TPrinterRoute::HandTimer);
    EXPECT_EQ(PrinterRoute(false, false, false, true), TPrinterRoute::None);  // a port of its own is set
    EXPECT_EQ(PrinterRoute(false, true, true, true), TPrinterRoute::None);    // a port is open, not operational
    EXPECT_EQ(PrinterRoute(false, true, false, false), TPrinterRoute::None);
}

TEST(EndOfHeatRules, WhatFollowsTheEndOfTheHeat)
{
    using S = TControllerState;
    TAfterEndOfHeatInputs silentConsole;
    silentConsole.consoleOperational = true;
    // The heat still counts as running although its end is being handled, which is what makes
    // forceStopped come out true below.
    silentConsole.state = S::RunningHeat;
    silentConsole.splashSendStatusAutomatic = true;
    silentConsole.jumpToNextHeat = true;
    silentConsole.endHeatAutomatic = true;
    silentConsole.showRankingAfterHeat = silentConsole.sendResultIfFinished = true;
    TAfterEndOfHeat next = DecideAfterEndOfHeat(silentConsole);
    EXPECT_FALSE(next.announceToSplash);  // the console's notice announces it
    EXPECT_TRUE(next.forceStopped);
    EXPECT_TRUE(next.jumpToNextHeat);
    EXPECT_FALSE(next.rankingToLaneBoards);  // never with the jump
    EXPECT_FALSE(next.clearBoards);

    TAfterEndOfHeatInputs manualEnd = silentConsole;
    // One field differs from the case before, so the changes below are due to it alone: the heat
    // is not forced to stop, and the wanted jump is reported as refused.
    manualEnd.endHeatAutomatic = false;
    next = DecideAfterEndOfHeat(manualEnd);
    EXPECT_FALSE(next.forceStopped);
    EXPECT_FALSE(next.jumpToNextHeat);
    EXPECT_TRUE(next.jumpRefused);

    // No console is operational here and no jump is asked for, so the end is announced from this
    // side and the ranking may go to the lane boards.
    TAfterEndOfHeatInputs simulator;
    simulator.state = S::RaceStopped;
    simulator.splashSendStatusAutomatic = true;
    simulator.hyTekAutoResult = true;
    simulator.printAfterEndHeat = true;
    simulator.showRankingAfterHeat = simulator.sendResultIfFinished = true;
    simulator.displayMode = 2;
    next = DecideAfterEndOfHeat(simulator);
    EXPECT_TRUE(next.announceToSplash);
    EXPECT_TRUE(next.hyTekResultFile);
    EXPECT_EQ(next.print, THeatPrint::Report);
    EXPECT_TRUE(next.clearBoards);
    EXPECT_TRUE(next.rankingToLaneBoards);

    // Switching both flags on changes two results: the print moves from the report to the
    // console's printer, and the ranking stays off the boards. Clearing the boards is unaffected
    // and depends on the display mode, as the step from 2 to 1 shows.
    simulator.useK7ForPrint = true;
    simulator.avoidLumarDayTimeActive = true;
    next = DecideAfterEndOfHeat(simulator);
    EXPECT_EQ(next.print, THeatPrint::ConsolePrinter);
    EXPECT_TRUE(next.clearBoards);
    EXPECT_FALSE(next.rankingToLaneBoards);
    simulator.displayMode = 1;
    EXPECT_FALSE(DecideAfterEndOfHeat(simulator).clearBoards);
}

// --- live places -------------------------------------------------------------------

namespace {

using testsupport::FakeRaceLane;

// The lanes array points into fakes of the same object, so a copy of the rig would still refer to
// the original's lanes.
struct PlacesRig {
    TRuns runs;
    std::array<FakeRaceLane, RunLaneCount> fakes {};
    TRaceLanes lanes {};
    PlacesRig()
    {
        runs.StartTime = T0;
        runs.Touches = 4;
        for (int l = 0; l < RunLaneCount; ++l)
            lanes[l] = &fakes[l];
        // Lanes start switched off, and swim() enables the ones a test uses, so the rest cannot
        // take a place.
        for (FakeRaceLane& fake : fakes)
            fake.enabled = false;
    }
    // The lane swims and has touched `times.size()` times, at these run times.
    void swim(int lane, std::initializer_list<TTimeValue> runTimes)
    {
        fakes[lane].enabled = true;
        int touch = 0;
        // Touches are numbered from 1 and stored as time of day, hence T0 + t. NoRunTime is stored
        // unshifted, since adding T0 would turn the marker into an ordinary time.
        for (TTimeValue t : runTimes)
            TRunLane::SetTouch(runs.Lanes[lane].TouchpadTime, ++touch, t == NoRunTime ? t : T0 + t);
        runs.Lanes[lane].TouchCount = touch;
    }
};

} // namespace

TEST(LivePlaces, PrecisionDecidesWhetherCloseTimesTie)
{
    struct Case {
        int precision;
        int second;
    };
    // Read as ten-thousandths of a second, the last touches are 25.0040 and 25.0080. Cut to one or
    // two decimals they are equal and both lanes are first; with three or four they differ. Lane
    // 1's lead at the first touch does not break the tie.
    for (const Case c : { Case { 2, 1 }, Case { 4, 2 }, Case { 3, 2 }, Case { 1, 1 } }) {
        PlacesRig rig;
        rig.swim(1, { 120000, 250040 });
        rig.swim(2, { 121000, 250080 });
        const TLanePlaces places = LivePlaces(rig.runs, rig.lanes, c.precision);
        EXPECT_EQ(places[1], 1) << c.precision;
        EXPECT_EQ(places[2], c.second) << c.precision;
    }
}

TEST(LivePlaces, TouchesFirstSharedPlacesSkipAndUnplacedLanes)
{
    PlacesRig rig;
    rig.swim(1, { 130000, 260000 });
    rig.swim(2, { 120000, 250000, 390000 });  // 3 touches, slower on the clock: first
    rig.swim(3, { 125000, 255000 });
    rig.swim(4, { 126000, 255000 });          // ties lane 3
    rig.swim(5, { 100000, 200000 });          // fastest, but disqualified
    rig.fakes[5].status = LaneStatus::DSQ;
    rig.swim(6, { 100000 });                  // switched off after its touch
    rig.fakes[6].enabled = false;
    rig.swim(7, {});                          // swims, no touch yet
    rig.swim(8, { 110000, NoRunTime });       // a counted touch without its pad time
    // Lane 2 leads on touches. Lanes 3 and 4 share place 2 at 255000, so lane 1 with 260000 gets
    // place 4 and place 3 is not given. Lanes that touched but can't be ranked get the
    // placeholder, while those without a touch stay empty.
    const TLanePlaces places = LivePlaces(rig.runs, rig.lanes, 2);
    EXPECT_EQ(places[2], 1);
    EXPECT_EQ(places[3], 2);
    EXPECT_EQ(places[4], 2);
    EXPECT_EQ(places[1], 4);
    EXPECT_EQ(places[5], PlacePlaceholder);
    EXPECT_EQ(places[6], PlacePlaceholder);
    EXPECT_EQ(places[7], PlaceEmpty);
    EXPECT_EQ(places[8], PlacePlaceholder);
    EXPECT_EQ(places[0], PlaceEmpty);

    // Without a start there are no run times, so lanes that showed the placeholder become empty
    // too.
    rig.runs.StartTime = NoRunTime;
    const TLanePlaces noStart = LivePlaces(rig.runs, rig.lanes, 2);
    EXPECT_TRUE(std::all_of(noStart.begin(), noStart.end(), [](int p) { return p == PlaceEmpty; }));
}

TEST(LivePlaces, RunTimesAcrossMidnight)
{
    PlacesRig rig;
    rig.runs.StartTime = kTimeDay - 10 * kTimeSecond;  // 23:59:50
    rig.fakes[1].enabled = rig.fakes[2].enabled = true;
    // Set directly because swim() counts from T0, not from this start. As a time of day, lane 1's
    // touch is the smaller number, so ranking by the clock would put it first; by run time, lane 2
    // wins with 9 s against 30 s.
    TRunLane::SetTouch(rig.runs.Lanes[1].TouchpadTime, 1, 20 * kTimeSecond);  // 00:00:20, run 30 s
    TRunLane::SetTouch(rig.runs.Lanes[2].TouchpadTime, 1, kTimeDay - 1 * kTimeSecond);  // run 9 s
    rig.runs.Lanes[1].TouchCount = rig.runs.Lanes[2].TouchCount = 1;
    const TLanePlaces places = LivePlaces(rig.runs, rig.lanes, 2);
    EXPECT_EQ(places[2], 1);
    EXPECT_EQ(places[1], 2);
}

TEST(LaneBoardAddress, PositionsSkipTheSettingsAndAllBoardsAddresses)
{
    // Lanes counted from 1: lane 1 'A', lane 10 'J', lane 11 'M'; from 0: lane 10 'M'.
    EXPECT_EQ(LumarAddress(1 - 1), 'A');
    EXPECT_EQ(LumarAddress(10 - 1), 'J');
    // Positions count from 0: 9 gives 'J' and 10 gives 'M', passing over 'K' and 'L'. The caller
    // subtracts the number of its first lane, so lane 10 gets 'J' or 'M' depending on where
    // counting starts.
    EXPECT_EQ(LumarAddress(11 - 1), 'M');
    EXPECT_EQ(LumarAddress(10 - 0), 'M');
}
