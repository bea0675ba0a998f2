/*
 * Turns the way an editor closed into the steps the main window takes, with one function per level
 * and DecideAfterEdit choosing among them. Nothing is read or changed here; the answer depends on
 * the level and the TEditEnd alone. Fields left out of a returned TAfterEdit keep their defaults,
 * so a bare refusal leaves the level's table as it is.
 */
#include "database/navigation/EditorSessionRules.h"

namespace {

TAfterEdit afterMeet(const TEditEnd& end)
{
    if (!end.accepted)
        return { .level = TLevelUpdate::Refresh };
    const bool moved = end.endId != end.startId;
    // Only a move is refused; with the same meet, a running heat does not stop the reload below.
    if (moved && end.heatRunning)
        return { .refusal = MeetRunningRefusal };
    if (moved || end.rowsChanged)
        return { .level = TLevelUpdate::MoveTo, .meetToBoards = true };
    // The same meet: everything below it is loaded again.
    return { .level = TLevelUpdate::Requery, .forgetRow = true, .meetToBoards = true };
}

TAfterEdit afterSession(const TEditEnd& end)
{
    if (!end.accepted)
        return { .level = TLevelUpdate::Refresh };
    if (end.endId != end.startId) {
        if (end.heatRunning)
            return { .refusal = SessionRunningRefusal };
        return { .level = TLevelUpdate::MoveTo };
    }
    TAfterEdit after { .level = TLevelUpdate::Requery, .forgetRow = true };
    // The refusal is added to the result already built, so the session table is still requeried
    // during a running heat and only the lanes are left alone.
    if (end.courseChanged) {
        // The heat is loaded again with the pool length of the new course.
        if (end.heatRunning)
            after.refusal = CourseRunningRefusal;
        else
            after.lanes = TLanesRead::Requery;
    }
    return after;
}

TAfterEdit afterEvent(const TEditEnd& end)
{
    if (end.accepted && end.heatRunning)
        return { .level = TLevelUpdate::Refresh, .refusal = EventRunningRefusal };
    if (end.accepted && end.endId != end.startId)
        return { .level = TLevelUpdate::FindOrMoveTo };
    // A changed id has returned above, so this is the event the editor was opened on; an endId of
    // 0 means there is no row to take up.
    if (end.accepted && end.endId != 0 && end.measureChanged) {
        // Touches and the heat are worked out again.
        return { .level = TLevelUpdate::Refresh, .forgetRow = true, .lanes = TLanesRead::Refresh };
    }
    return { .level = TLevelUpdate::Refresh };
}

TAfterEdit afterHeat(const TEditEnd& end)
{
    // A move during a running heat gives no refusal text here, just the refresh below.
    if (end.accepted && end.endId != end.startId && !end.heatRunning)
        return { .level = TLevelUpdate::MoveTo };
    return { .level = TLevelUpdate::Refresh };
}

} // namespace

TAfterEdit DecideAfterEdit(TNavLevel level, const TEditEnd& end)
{
    switch (level) {
    case TNavLevel::Meet:
        return afterMeet(end);
    case TNavLevel::Session:
        return afterSession(end);
    case TNavLevel::Event:
        return afterEvent(end);
    case TNavLevel::Heat:
        return afterHeat(end);
    }
    // Reached only by a value outside the four levels; the default result changes nothing.
    return {};
}
