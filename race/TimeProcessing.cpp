// The main window's time processing: one time record from any source becomes
// the run store's entry, the lane panel's time and one stored row of Times.
// The rules are TTimeRecordRules'; this file wires them to the window.
#include "boards/BoardHub.h"
#include "database/CompetitionDatabase.h"
#include "foundations/KeFunctions.h"
#include "platform/AppException.h"
#include "platform/MessageBoxService.h"
#include "race/LaneRefresh.h"
#include "race/LaneUnit.h"
#include "race/TimeRecordRules.h"
#include "race/TimeStore.h"
#include "shell/Unit1.h"

#include <QTimer>

#include <algorithm>

// Without an open database or a loaded event the defaults come back: no stroke, one swimmer,
// distance 0. The rules can still run on that, but they then see neither a release start nor a
// relay.
TRaceEvent TForm1::CurrentRaceEvent() const
{
    TRaceEvent event;
    if (!Database || !Database->isOpen())
        return event;
    const platform::DataSet& events = Database->EventADOTable;
    if (!events.isActive() || events.isEmpty())
        return event;
    event.Stroke = events.field(QStringLiteral("Stroke")).asString();
    event.RelayCount = events.field(QStringLiteral("RelayCount")).asInteger();
    event.Distance = events.field(QStringLiteral("Distance")).asFloat();
    return event;
}

// The result says whether a row was stored, not whether the record had an effect. The run store
// and the lane panel are changed before the storing, so a heat goes on without a database even
// though this returns false.
bool TForm1::ProcessTimes(int Lane, int Channel, char Source, int Touchnumber, int Valid, int Time)
{
    try {
        TTimeRecord record { Lane, Channel, Source, Touchnumber, Valid, Time };
        // Has to come first, as the lane number is used as an index right below and again inside
        // the rules.
        if (!IsPlausibleRecord(record)) {
            DebugLog(ProtocolErrorLine(record));
            return false;
        }
        TLane* panel = LanePanels[static_cast<size_t>(record.Lane)];
        if (!panel) {
            DebugLog(RecordFieldsLine(QStringLiteral("Time received before the lane panels exist: "), record));
            return false;
        }

        TTimeRecordRules rules(Runs, Settings, [this](const QString& line) { DebugLog(line); });
        // Must precede the touch number and the status: it may set Valid to 1, and both are worked
        // out from that flag.
        const char trigger = TTimeRecordRules::ApplyDefaults(record);
        const TRaceEvent event = CurrentRaceEvent();
        rules.DeriveTouchNumber(record, *panel, event);

        int laneId = panel->GetLaneID();
        char channel = TimeCode::Undetermined;
        switch (RecordKindOf(record)) {
        case TRecordKind::ExternalStart:
        case TRecordKind::InternalStart:
        case TRecordKind::CorrectedStart:
            if (!StartRecord(record, laneId, channel))
                return false;
            break;
        default: {
            // May rewrite the touch number and clear the valid flag, so everything below has to
            // read the record after this call. A start block time derived as touch 1, for example,
            // is stored with RelayNr 0.
            const TLaneRecordOutcome outcome = rules.ApplyLaneRecord(record, *panel, event, false);
            if (outcome.CameraMarker) Cameras->TouchMarked({Runs.EventNr, Runs.HeatNr, record.Time, record.Touchnumber, record.Source, record.Lane, Runs.Touches});
            channel = outcome.ChannelCode;
            // Runs before the new row is inserted, because that row has the same lane and touch
            // and would be made invalid along with the old ones. Inverse rows keep their status.
            if (outcome.InvalidateOlderRows)
                SendSQLCmd(QStringLiteral("UPDATE Times SET Status='I' WHERE LaneID=? AND Status='V' AND RelayNr=? "
                                          "AND (Channel='T' OR Channel='C') AND Invers='N'"),
                           { laneId, record.Touchnumber });
            break;
        }
        }

        // Storing
        const char side = TimeCode::SideOf(record.Source);
        // Taken only after the rules have run, so a time they refused still gets a row, with the
        // status of an invalid one.
        const char status = TimeCode::StatusOf(record.Valid);
        if (status == TimeCode::Valid
            && (channel == TimeCode::ChannelExternalStart || channel == TimeCode::ChannelInternalStart))
            ValidStartFollowUp();
        // One known code is enough for a row; the time is given up here only if both are
        // undetermined.
        if (side == TimeCode::Undetermined && channel == TimeCode::Undetermined) {
            DebugLog(RecordFieldsLine(QStringLiteral("Unknown new Time: "), record));
            return false;
        }
        const bool stored = SaveTimeInDatabase(laneId, record.Touchnumber, record.Time, channel, side, trigger, status);
        DebugLog(RecordFieldsLine(QStringLiteral("Add new Time: "), record));
        // A failed storing does not end the processing: panel, boards and the end of the heat
        // follow the run store, not the table.
        if (!stored)
            ReportTimeNotStored(record, laneId);

        if (record.Valid == 1)
            UpdateLane(record.Lane);

        // Corrected times change places on the boards at once.
        if (Runs.StartTime != NoRunTime && record.Source == 'C' && record.Touchnumber >= 1
            && (record.Valid == 1 || !panel->GetLaneEnabled()))
            Boards->CorrectedTime({ BoardLaneOf(record.Lane, *panel, Runs.Touches), record.Touchnumber });

        // The end of the heat once every lane has all its touches, a little
        // later so that the manual buttons of the last touch still arrive.
        if (!Runs.Finished && Settings.EndHeatAutomatic && AllLanesFinished() && record.Source != 's'
            && record.Source != 't' && EndHeatBClickDelayTimer && !EndHeatBClickDelayTimer->isActive()) {
            // A setting of 20000 gives an interval of 2000 ms, and a negative one gives 0. Records
            // arriving while the timer runs do not restart it, so the delay counts from the record
            // that started it.
            EndHeatBClickDelayTimer->setInterval(std::max(0, Settings.MaxDiffTouchpadManual / 10));
            EndHeatBClickDelayTimer->start();
        }
        return stored;
    } catch (const std::exception& error) {
        ErrorText = unknownErrorText(QStringLiteral("TForm1::ProcessTimes")) + QLatin1Char(' ')
            + QString::fromLocal8Bit(error.what());
    } catch (...) {
        ErrorText = unknownErrorText(QStringLiteral("TForm1::ProcessTimes"));
    }
    // Reached only from the two handlers. Whatever the rules wrote to the run store before the
    // exception stays there.
    DebugLog(ErrorText);
    ShowMessageBox(ErrorText, QString(), platform::MB_OK);
    return false;
}

void TForm1::ReportTimeNotStored(const TTimeRecord& record, int laneId)
{
    if (!Database || !Database->isOpen()) {
        // Once per heat: every time of a heat without a database is lost alike.
        if (TimeNotStoredHeatID == Runs.HeatID)
            return;
        TimeNotStoredHeatID = Runs.HeatID;
        DebugLog(RecordFieldsLine(QStringLiteral("time not stored, no database connection: "), record));
        return;
    }
    // With an open database each lost time is logged, since the cause may differ from one lane or
    // row to the next.
    DebugLog(RecordFieldsLine(QStringLiteral("time not stored: LaneID=%1 ").arg(laneId), record));
}

bool TForm1::SaveTimeInDatabase(int LaneID, int RelayNr, int DayTime, char Channel, char Side, char Invers,
                                char Status)
{
    if (!Database || !Database->isOpen())
        return false;
    if (LaneID == 0) {
        DebugLog(QStringLiteral("SaveTimeInDatabase: Wrong Prameter: LaneID=0"));
        return false;
    }
    const TTimeRow row { LaneID, RelayNr, DayTime, Channel, Side, Invers, Status };
    // A standard exception from the insert is shown here and turned into false, so that
    // ProcessTimes can still update the panel and the boards for this time.
    try {
        return InsertTimeRow(*Database, row);
    } catch (const std::exception& error) {
        ErrorText = standardErrorText(error, QStringLiteral("SaveTimeInDatabase")) + QStringLiteral(" \nCommand: ")
            + TimeRowInsertStatement;
    }
    DebugLog(ErrorText);
    ShowMessageBox(ErrorText, QString(), platform::MB_OK);
    return false;
}
