/*
 * Carries the values accepted in the settings dialog over to the running program. Numbered steps
 * compare chosen with current, tell the host what to change, and at the end make chosen the record
 * and store it. Some steps update current early, so console messages get the untouched copy before
 * instead. A port or pool length refused during a heat is put back in chosen, which keeps it out
 * of both the record and the store.
 */
#include "settings/SettingsApply.h"

#include "database/CourseLength.h"
#include "platform/AppException.h"
#include "settings/SettingsWriter.h"

namespace settings {
namespace {

// Indices of the main window's text table.
constexpr int kSyncInfoText = 87;
constexpr int kSyncInfoCaption = 88;
constexpr int kCourseRefusedText = 108;
constexpr int kCourseRefusedCaption = 109;
constexpr int kPortRefusedText = 172;
constexpr int kPortRefusedCaption = 173;

// Writes the course for the new pool length into the session. The fraction is cut off before the
// lookup, so 33.3 is looked up as 33. The two kinds of exception caught here are reported and go
// no further, which lets the remaining steps of the dialog run.
void changeCourse(SettingsApplyHost& host, float poolLength)
{
    try {
        host.writeSessionCourse(CourseFromPoolLength(static_cast<int>(poolLength)));
    } catch (const AppException& error) {
        host.reportError(error.standardText());
    } catch (const std::exception& error) {
        host.reportError(QStringLiteral("Error changing course length in database ") + QString::fromUtf8(error.what()));
    }
    // The session and its heat are loaded again also after a failure.
    host.reloadSessionAndHeat();
}

} // namespace

// Gives the console precedence when a board is set to the same port. With the console on 3,
// Calypso on 3 and Colorado on 4, Calypso becomes 0 (none) and Colorado stays. If the console is
// on 0, automatic search, a board on 0 just stays 0. Only the record changes; no port is moved
// here.
void freeBoardPortsFromConsole(TSettings& current)
{
    if (current.CalypsoComPort == current.TimingComPort)
        current.CalypsoComPort = 0;
    if (current.ColoradoComPort == current.TimingComPort)
        current.ColoradoComPort = 0;
}

// chosen is changed as well as read: on return it equals current, with refused fields back at
// their old values. The result lists the values that could not be stored and is empty when all
// were.
QStringList applySettingsDialog(SettingsApplyHost& host, TRegTools& store, TSettings& current, TSettings& chosen)
{
    // Taken before the first step, since later steps overwrite fields of current. If step 1
    // changes the lanes from 8 to 10, the lane modes in step 2 are still sent with 8 as the old
    // count.
    const TSettings before = current;
    using Step = ConsoleSettingsStep;

    // 1. Lane count: while the console is operational its bus report sets it.
    if (chosen.NumberOfLanes != current.NumberOfLanes && !host.consoleOperational()) {
        // The two calls below take no lane count, so the record must hold the new one before they
        // run.
        current.NumberOfLanes = chosen.NumberOfLanes;
        host.applyNumberOfLanes();
        host.layOutLanes();
    }
    // 2. Lane layout on the bus.
    if (chosen.CountLanesFrom != current.CountLanesFrom || chosen.FinishBusOnFirstLane != current.FinishBusOnFirstLane
        || chosen.TurnBusOnFirstLane != current.TurnBusOnFirstLane
        || chosen.InversCountingDirection != current.InversCountingDirection) {
        // One changed field is enough to take over all four and send the whole layout. They are
        // set before the host calls, which do not receive them as arguments.
        current.CountLanesFrom = chosen.CountLanesFrom;
        current.FinishBusOnFirstLane = chosen.FinishBusOnFirstLane;
        current.TurnBusOnFirstLane = chosen.TurnBusOnFirstLane;
        current.InversCountingDirection = chosen.InversCountingDirection;
        host.applyNumberOfLanes();
        host.sendBusConfiguration();
        host.sendConsoleSettings(Step::LaneModes, before, chosen);
        host.setCalypsoFirstLane(current.CountLanesFrom);
    }
    // 3. Console port: not while a heat runs.
    if (chosen.TimingComPort != current.TimingComPort) {
        if (!host.heatRunning()) {
            current.TimingComPort = chosen.TimingComPort;
            host.changeConsolePort();
        } else {
            host.showMessage(host.message(kPortRefusedText), host.message(kPortRefusedCaption));
            // Without this, the assignment in step 27 would record, and step 29 store, a port the
            // console was never moved to.
            chosen.TimingComPort = current.TimingComPort;
        }
    }
    // 4. Brightness of the boards.
    if (chosen.DisplayBrightness != current.DisplayBrightness)
        host.sendConsoleSettings(Step::Brightness, before, chosen);
    // 5. Pool length: the session's course follows; not while a heat runs.
    if (chosen.PoolLength != current.PoolLength) {
        if (!host.heatRunning()) {
            // Only the console message depends on the connection. Going from 50 to 25 without a
            // console skips it, but the session still gets its new course.
            if (host.consoleOperational())
                host.sendConsoleSettings(Step::Touches, before, chosen);
            changeCourse(host, chosen.PoolLength);
        } else {
            host.showMessage(host.message(kCourseRefusedText), host.message(kCourseRefusedCaption));
            // Put back for the same reason as the refused port, so that record and session course
            // stay together.
            chosen.PoolLength = current.PoolLength;
        }
    }
    // 6. Board display.
    if (chosen.DisplayMode != current.DisplayMode || chosen.DisplayTime != current.DisplayTime
        || chosen.DisplayDigits != current.DisplayDigits || chosen.DisplayBaudrate != current.DisplayBaudrate
        || chosen.DisplayReactionTime != current.DisplayReactionTime) {
        host.sendConsoleSettings(Step::BoardDisplay, before, chosen);
        current.DisplayMode = chosen.DisplayMode;
        // The second argument is false for modes 0 and 2 and true for the others, such as 1 or 3.
        // The display time goes in as an argument, so current can keep its old one until step 27.
        host.applyBoardDisplay(chosen.DisplayTime, chosen.DisplayMode != 0 && chosen.DisplayMode != 2);
    }
    // 7.
    if (chosen.ShowRankingAfterHeatFinished != current.ShowRankingAfterHeatFinished)
        current.ShowRankingAfterHeatFinished = chosen.ShowRankingAfterHeatFinished;
    // 8., 9. Board ports.
    if (chosen.CalypsoComPort != current.CalypsoComPort) {
        // Choosing 0 is a change like any other: going from 3 to 0 passes 0, no port, to the host.
        current.CalypsoComPort = chosen.CalypsoComPort;
        host.moveCalypsoPort(current.CalypsoComPort);
    }
    if (chosen.ColoradoComPort != current.ColoradoComPort) {
        current.ColoradoComPort = chosen.ColoradoComPort;
        host.moveColoradoPort(current.ColoradoComPort);
    }
    // 10. Block times.
    if (chosen.BlockTimeForStart != current.BlockTimeForStart || chosen.BlockTimeForFinish != current.BlockTimeForFinish)
        host.sendConsoleSettings(Step::BlockTimes, before, chosen);
    // 11. Synchronisation takes effect at the next start.
    if (chosen.SyncTimingWithPC != current.SyncTimingWithPC)
        host.showMessage(host.message(kSyncInfoText), host.message(kSyncInfoCaption));
    // 12., 13. Monitoring, always.
    current.MonitorLapTimes = chosen.MonitorLapTimes;
    current.LapOverTime = chosen.LapOverTime;
    host.setMonitorLapTimes(current.MonitorLapTimes, current.LapOverTime);
    current.MonitorDiffTouchpadManual = chosen.MonitorDiffTouchpadManual;
    // These two fields are only recorded; no host call goes with them.
    current.MaxDiffTouchpadManual = chosen.MaxDiffTouchpadManual;
    // 14. to 16. Precisions.
    if (chosen.PrecisionTouchpads != current.PrecisionTouchpads) {
        host.sendConsoleSettings(Step::PrecisionTouchpads, before, chosen);
        host.setTouchpadPrecision(chosen.PrecisionTouchpads);
    }
    // Each precision has its own test and its own step, so changing just this one from 2 to 3
    // sends nothing for touchpads or start blocks.
    if (chosen.PrecisionManualButtons != current.PrecisionManualButtons) {
        host.sendConsoleSettings(Step::PrecisionManualButtons, before, chosen);
        host.setManualPrecision(chosen.PrecisionManualButtons);
    }
    if (chosen.PrecisionStartblock != current.PrecisionStartblock) {
        host.sendConsoleSettings(Step::PrecisionStartblock, before, chosen);
        host.setStartblockPrecision(chosen.PrecisionStartblock);
    }
    // 17.
    current.UseOldEventinfo = chosen.UseOldEventinfo;
    // 18.
    host.sendConsoleSettings(Step::ChannelSettings, before, chosen);
    // 19., 20.
    if (chosen.EnableSimulator != current.EnableSimulator)
        host.setSimulatorEnabled(chosen.EnableSimulator);
    if (chosen.EnableStartButton != current.EnableStartButton)
        host.setManualStartVisible(chosen.EnableStartButton);
    // 21.
    if (chosen.EventInfoAddress != current.EventInfoAddress) {
        // Must be set before the call below, which is not given the address.
        current.EventInfoAddress = chosen.EventInfoAddress;
        host.sendHeatToDevices();
    }
    // 22.
    host.sendConsoleSettings(Step::DelaysAndBeeper, before, chosen);
    // 23., 24. Team points.
    if (chosen.ShowTeamPointsAddress != current.ShowTeamPointsAddress)
        current.ShowTeamPointsAddress = chosen.ShowTeamPointsAddress;
    if (chosen.ShowTeamPoints != current.ShowTeamPoints) {
        // The address was taken over just above, so a new address and the switch can change
        // together. The blanking message still gets before, which holds the old address: 19, say,
        // when current already has 20.
        current.ShowTeamPoints = chosen.ShowTeamPoints;
        host.showTeamPoints(current.ShowTeamPoints);
        if (!current.ShowTeamPoints && host.consoleOperational())
            host.sendConsoleSettings(Step::TeamPointsBlank, before, chosen);
    }
    // 25., 26.
    if (chosen.TakeManualAutomatic != current.TakeManualAutomatic)
        host.setTakeManualAutomatic(chosen.TakeManualAutomatic);
    // Passed as an argument, so current need not hold the new time yet.
    if (chosen.TakeManualAutomaticTime != current.TakeManualAutomaticTime)
        host.setTakeManualAutomaticTime(chosen.TakeManualAutomaticTime);
    if (chosen.ShowNewRecord != current.ShowNewRecord)
        host.setShowNewRecord(chosen.ShowNewRecord);
    // 27. The dialog's copy, texts included, becomes the record.
    current = chosen;
    // 28.
    host.layOutLanes();
    // 29. Storing; a failed value is named, the others are still written.
    const QStringList failed = storeSettingsDialogFields(store, current);
    // The record and the host already have the new values, and a failed store takes nothing back.
    // The program goes on with them, while the store lacks the values named here.
    if (!failed.isEmpty()) {
        host.reportError(QStringLiteral("The settings could not be stored: %1").arg(failed.join(QStringLiteral(", "))));
    }
    return failed;
}

} // namespace settings
