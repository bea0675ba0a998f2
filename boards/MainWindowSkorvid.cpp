/*
 * Loads the Skorvid display library, tells it where to send, chooses its layout and feeds it the
 * current heat, records, competitors and times. Loading goes through LoadSkorvid, and the
 * functions that send data return quietly while SkorvidInUse() is false. SkorvidLayout remembers
 * the last layout given to the library, so the layout functions can tell whether a change is
 * needed. SendAllToSkorvid gathers the heat from the database and lets the message loop run
 * between lanes, so state it relies on is either copied first or checked again.
 */
#include "shell/Unit1.h"

#include "boards/DisplayOutputs.h"
#include "boards/SkorvidLayout.h"
#include "boards/SkorvidLibrary.h"
#include "database/HeatLoadQueries.h"
#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "platform/MessageBoxService.h"
#include "race/LaneUnit.h"
#include "timing/ConsoleLink.h"
#include "settings/SettingValues.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <QTimer>

namespace {

// A TIME column as a time of day in 1/10000 s; 0 when empty.
int timeOfDay(const platform::FieldValue& value)
{
    // Milliseconds times 10 give the unit: 10:30:00 is 37,800,000 ms and becomes 378,000,000. The
    // last millisecond of a day gives 863,999,990, which still fits an int.
    const QTime time = value.asTime();
    return time.isValid() ? time.msecsSinceStartOfDay() * 10 : 0;
}

// Clears a flag when the scope ends, however it ends.
class TFlagScope {
public:
    // The flag is held by reference, so it must outlive this object.
    explicit TFlagScope(bool& flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    ~TFlagScope() { flag_ = false; }
    // A copy would clear the flag when it ended, while the first object still counts on it being
    // set.
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

bool TForm1::SkorvidInUse() const
{
    // The pointer is tested before IsLoaded() is called on it, so this may be asked at any time,
    // also before the first load or after a release.
    return UseSkorvid && SkorvidLibrary && SkorvidLibrary->IsLoaded();
}

// Tries the new library in a local object first. On success it takes the place of the old one; on
// failure the old one is dropped too, and SkorvidLoadError holds the reason. UseSkorvid is left to
// the caller, which sets it from the result.
bool TForm1::LoadSkorvid(const QString& FileName)
{
    // A name without a folder belongs to the program folder; the library is
    // only ever loaded by its absolute path.
    const QString path = QFileInfo(FileName).isRelative() && !FileName.isEmpty()
        ? QDir(KeTools::GetExeDir()).filePath(FileName)
        : FileName;
    auto library = std::make_unique<TSkorvidLibrary>();
    if (!library->Load(path)) {
        // The reason must be read here, because the local library object is gone once the function
        // returns.
        SkorvidLoadError = library->FailReason();
        SkorvidLibrary.reset();
        return false;
    }
    SkorvidLoadError.clear();
    SkorvidLibrary = std::move(library);
    return true;
}

void TForm1::ReleaseSkorvid()
{
    // Cleared before the unload, so SkorvidInUse() is already false while the library goes away.
    UseSkorvid = false;
    if (SkorvidLibrary) {
        SkorvidLibrary->Unload();
        SkorvidLibrary.reset();
    }
}

// Starts from "off" and "no layout", so a setting of 0 leaves both that way. A failed load is
// logged and shown to the operator, whereas SwitchSkorvid only leaves the reason in
// SkorvidLoadError.
void TForm1::StartSkorvid()
{
    UseSkorvid = false;
    SkorvidLayout = SkorvidLayoutNone;
    settings::SettingValues values(*Tools, {}, Settings);
    if (values.readInteger(kUseSkorvid) == 0)
        return;
    UseSkorvid = LoadSkorvid(SkorvidFileName);
    if (UseSkorvid) {
        // Works only after UseSkorvid has been set above, since SendSkorvidDestination returns at
        // once while SkorvidInUse() is false.
        SendSkorvidDestination();
        SkorvidLibrary->SetNewLayout(SkorvidLayoutInit);
        SkorvidLayout = SkorvidLayoutInit;
        return;
    }
    const QString text = QStringLiteral("Failed to load Skorvid:") + SkorvidFileName + QStringLiteral(" Reason: ")
        + SkorvidLoadError;
    DebugLog(text);
    platform::messageBoxService().show(text, QStringLiteral("Failed to load Skorvid"), platform::MB_OK);
}

void TForm1::SendSkorvidDestination()
{
    if (!SkorvidInUse())
        return;
    settings::SettingValues values(*Tools, {}, Settings);
    if (values.readInteger(kSkorvidBroadcast) != 0) {
        SkorvidLibrary->SetIPBroadcastNetwork();
    } else {
        // An address that is empty or only blanks is logged as a warning and still handed to SetIP
        // as it was read.
        const QString address = values.readText(kSkorvidIP);
        if (address.trimmed().isEmpty())
            DebugLog(QStringLiteral("Warning: \"Skorvid IP\" is empty: the display data goes to 255.255.255.255"));
        SkorvidLibrary->SetIP(address);
    }
    SkorvidLibrary->SetIPPort(values.readInteger(kSkorvidPort));
    // The order of the five delays matters: the third is the reaction time's and the fifth the
    // lane time's own setting, while the other three share the display time.
    SkorvidDelays = {Settings.DisplayTime, Settings.DisplayTime, values.readInteger(kSkorvidDelayTimeForReactionTime),
                     Settings.DisplayTime, values.readInteger(kSkorvidDelayTimeForLaneTime)};
    SkorvidLibrary->SetSettings(SkorvidDelays);
}

// Loads or releases only when the wanted state differs from the present one; a second "on" does
// not load the library again.
void TForm1::SwitchSkorvid(bool On)
{
    if (!On && SkorvidInUse()) {
        ReleaseSkorvid();
    } else if (On && !SkorvidInUse()) {
        UseSkorvid = LoadSkorvid(SkorvidFileName);
        if (UseSkorvid) {
            SkorvidLibrary->SetNewLayout(SkorvidLayoutInit);
            SkorvidLayout = SkorvidLayoutInit;
        }
    }
    // Runs in every case. After switching off it does nothing, and with the library already on it
    // passes changed address, port and delay settings along.
    SendSkorvidDestination();
}

void TForm1::SkorvidCompetitorTime(int Lane, int Kind, int Time, int Rank, int Lap, float Points)
{
    if (!SkorvidInUse())
        return;
    // Without a database the distance and the relay count are 0, and the time is still sent.
    const platform::DataSet* events = Database ? &Database->EventADOTable : nullptr;
    const double distance = events ? events->fieldOrEmpty("Distance").asFloat() : 0.0;
    const int relayCount = events ? events->fieldOrEmpty("RelayCount").asInteger() : 0;
    SkorvidLibrary->CompetitorTime(Lane, Kind, Time, Rank, Lap,
                                   SkorvidPoints(distance, relayCount, Lap, Runs.Touches, Time, Kind, Points));
}

void TForm1::UpdateSkorvidLayout()
{
    if (!SkorvidInUse())
        return;
    TSkorvidLayoutState state;
    state.consoleOperational = ConsoleLink->Operational();
    state.raceRunning = ControllerState == TControllerState::RunningHeat;
    // Without a database the heat counts as not finished.
    state.heatFinished = Database && Database->HeatADOTable.fieldOrEmpty("Finished").asBoolean();
    state.displayMode = Settings.DisplayMode;
    state.showRankingAfterFinish = Settings.ShowRankingAfterHeatFinished;
    const int layout = ChooseSkorvidLayout(state);
    // The library hears only of real changes; choosing the same layout again sends nothing.
    if (layout != SkorvidLayout) {
        SkorvidLibrary->SetNewLayout(layout);
        SkorvidLayout = layout;
    }
}

void TForm1::StartLaneOrientedLayout()
{
    // A waiting time of 0 or less, or a missing timer, switches at once.
    if (Settings.TimeToWaitForLaneLayout <= 0 || !LayoutDelayTimer)
        SwitchToLaneOrientedLayout();
    else
        LayoutDelayTimer->start();
}

void TForm1::SwitchToLaneOrientedLayout()
{
    // Stopped first, so a delayed switch still waiting does not come after this one.
    if (LayoutDelayTimer)
        LayoutDelayTimer->stop();
    if (SkorvidInUse() && SkorvidLayout != SkorvidLayoutLaneOriented) {
        SkorvidLibrary->SetNewLayout(SkorvidLayoutLaneOriented);
        // Noted before the heat is sent, because sending runs the message loop: a call coming in
        // meanwhile finds the layout already switched and does not send it twice.
        SkorvidLayout = SkorvidLayoutLaneOriented;
        SendAllToSkorvid();
    }
}

// Sends the whole heat even when the layout stays the same, unlike the switch to the lane-oriented
// layout.
void TForm1::SwitchToStandardLayout()
{
    if (!SkorvidInUse())
        return;
    UpdateSkorvidLayout();
    SendAllToSkorvid();
}

void TForm1::SwitchToStandardLayoutTimerTimer(QObject* Sender)
{
    Q_UNUSED(Sender);
    SwitchToStandardLayout();
    SwitchToStandardLayoutTimer->stop();
}

void TForm1::SendHeatToSkorvid(const TDisplayHeat& heat, bool withRecords)
{
    if (!SkorvidInUse())
        return;
    SkorvidLibrary->SetMeeting(heat.meetName, heat.meetCity, heat.meetNation, heat.meetDate);
    SkorvidLibrary->SetSession(heat.sessionNumber, heat.sessionName);
    SkorvidLibrary->SetEventData(heat.eventNr, heat.swimStyleName, heat.eventStart);
    if (withRecords)
        SendRecordsToSkorvid();
    SkorvidLibrary->SetHeat(heat.heatNumber, heat.heatName, heat.heatFinal, heat.heatStart, heat.distance, 0.0f,
                            heat.touches);
}

void TForm1::SendCompetitorToSkorvid(int Lane, const TDisplayCompetitor& competitor)
{
    if (!SkorvidInUse())
        return;
    std::array<QString, 11> texts;
    // Copies as many texts as both sides have: with 8 given, places 8 to 10 stay empty, and texts
    // beyond the eleventh are left out.
    for (size_t i = 0; i < texts.size() && i < static_cast<size_t>(competitor.texts.size()); ++i)
        texts[i] = competitor.texts[static_cast<qsizetype>(i)];
    SkorvidLibrary->SetCompetitor(Lane, texts, competitor.date);
}

void TForm1::SendRecordsToSkorvid()
{
    if (!SkorvidInUse())
        return;
    for (size_t slot = 0; slot < CurrentRecords.size(); ++slot) {
        const TRecord* record = CurrentRecords[slot].get();
        // An empty slot is skipped without moving the others up: with slot 1 empty, the record in
        // slot 2 is still sent as number 2.
        if (!record)
            continue;
        SkorvidLibrary->SetRecordData(static_cast<int>(slot), record->RecordListType, record->RecordListName,
                                      PackedDate(record->MeetDate.date()), record->AthleteLastName,
                                      record->AthleteFirstName, record->AthleteNation, record->ClubName,
                                      record->RecordTime);
    }
}

// The whole current heat to the display library. The message loop runs
// between the lanes, so a heat change or a timer could call this again while
// it sends: such a call is dropped, and the heat being sent stays whole.
void TForm1::SendAllToSkorvid()
{
    // Without an open database there is no heat to send.
    if (!SkorvidInUse() || !Database || !Database->isOpen() || sendingAllToSkorvid_)
        return;
    // Set only after the check above has passed, so a dropped call cannot clear the flag of the
    // call that is still sending.
    const TFlagScope sending(sendingAllToSkorvid_);

    const CompetitionDatabase& db = *Database;
    TDisplayHeat heat;
    heat.meetName = db.MeetADOTable.fieldOrEmpty("Name").asString();
    heat.meetCity = db.MeetADOTable.fieldOrEmpty("City").asString();
    heat.meetNation = db.MeetADOTable.fieldOrEmpty("Nation").asString();
    heat.meetDate = PackedDate(db.MeetADOTable.fieldOrEmpty("EntryDate").asDate());
    heat.sessionNumber = db.SessionADOTable.fieldOrEmpty("SessionNumber").asInteger();
    heat.sessionName = db.SessionADOTable.fieldOrEmpty("SessionName").asString();
    heat.eventNr = QString::number(db.EventADOTable.fieldOrEmpty("EventNr").asInteger());
    heat.swimStyleName = db.EventADOTable.fieldOrEmpty("SwimStyleName").asString();
    heat.eventStart = timeOfDay(db.EventADOTable.fieldOrEmpty("DayTime"));
    heat.heatNumber = db.HeatADOTable.fieldOrEmpty("HeatNumber").asInteger();
    heat.heatName = db.HeatADOTable.fieldOrEmpty("Name").asString();
    heat.heatFinal = db.HeatADOTable.fieldOrEmpty("Final").asString();
    heat.heatStart = timeOfDay(db.HeatADOTable.fieldOrEmpty("DayTime"));
    // The fraction is cut off, not rounded.
    heat.distance = static_cast<int>(db.EventADOTable.fieldOrEmpty("Distance").asFloat());
    heat.touches = Runs.Touches;
    const bool relay = db.EventADOTable.fieldOrEmpty("RelayCount").asInteger() >= 2;
    // Copied before the message loop runs, so every lane is read for the same heat even if
    // Runs.HeatID changes meanwhile.
    const int heatId = Runs.HeatID;

    SendHeatToSkorvid(heat, true);
    QCoreApplication::processEvents();

    const int first = Settings.CountLanesFrom;
    // Counting from 0 with 10 lanes gives 0 to 9, counting from 1 with 8 lanes gives 1 to 8. Both
    // limits are fixed before the loop.
    const int last = Settings.CountLanesFrom + Settings.NumberOfLanes - 1;
    // The library and the database are checked again for each lane, because events handled in
    // between may have released or closed them.
    for (int lane = first; lane <= last && SkorvidInUse() && Database && Database->isOpen(); ++lane) {
        std::array<QString, 11> texts;
        int birthday = 0;
        bool send = true;
        if (relay) {
            // LanePanels is indexed by the lane number itself. A number outside it gives no panel,
            // and the lane is then sent with empty texts.
            const TLane* panel = lane >= 0 && lane < static_cast<int>(LanePanels.size())
                ? LanePanels[static_cast<size_t>(lane)]
                : nullptr;
            const QString name = panel ? panel->GetCompetitorName() : QString();
            texts[0] = name;                                      // first name
            texts[4] = panel ? panel->GetClubNation() : QString(); // nation
            texts[5] = name;                                      // team name
            texts[8] = name;                                      // relay name
        } else {
            // The values are read below by position, so the order of the columns must match: 0 is
            // the first name, 5 the birthday, 8 the club.
            const platform::RowSet rows = SendSQLQry(
                QStringLiteral("SELECT Competitors.FirstName, Competitors.NamePrefix, Competitors.MiddleName, "
                               "Competitors.LastName, Competitors.License, Competitors.Birthday, "
                               "Competitors.Gender, Competitors.Nation, Competitors.Club FROM Competitors "
                               "INNER JOIN Lanes ON Competitors.ID = Lanes.CompetitorID "
                               "WHERE (Lanes.HeatID=? AND Lanes.LaneNr=?);"),
                {heatId, lane});
            if (rows.isEmpty()) {
                // No competitor on this lane: nothing is sent for it, unlike an empty relay lane.
                send = false;
            } else {
                const QString firstName = rows.value(0, 0).asString();
                const QString prefix = rows.value(0, 1).asString();
                const QString middle = rows.value(0, 2).asString();
                // The blank is added only when a prefix or middle name follows, so a plain first
                // name gets none at its end.
                texts[0] = prefix.isEmpty() && middle.isEmpty() ? firstName
                                                                : firstName + QLatin1Char(' ') + prefix + middle;
                texts[1] = rows.value(0, 3).asString();
                texts[2] = rows.value(0, 4).asString();
                birthday = PackedDate(rows.value(0, 5).asDate());
                texts[3] = rows.value(0, 6).asString();
                texts[4] = rows.value(0, 7).asString();
                texts[7] = rows.value(0, 8).asString();
            }
        }
        if (send)
            SkorvidLibrary->SetCompetitor(lane, texts, birthday);
        // Keeps the window responsive during a long heat; the re-entry flag and the checks in the
        // loop condition exist because of this call.
        QCoreApplication::processEvents();
    }
}
