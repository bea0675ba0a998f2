#pragma once

#include "platform/DataSet.h"

// The tables of a meet's levels, from the meet down to the lanes of a heat.
struct TMeetLevelTables {
    platform::DataSet& meet;
    platform::DataSet& sessions;
    platform::DataSet& events;
    platform::DataSet& heats;
    platform::DataSet& lanes;
};

// Each level holds the rows of the current row above it: the meet's sessions,
// the session's events, the event's heats and the heat's lanes.
inline void LinkMeetLevels(const TMeetLevelTables& levels)
{
    levels.sessions.setMaster(&levels.meet, QStringLiteral("ID"), QStringLiteral("MeetID"));
    levels.events.setMaster(&levels.sessions, QStringLiteral("ID"), QStringLiteral("SessionID"));
    levels.heats.setMaster(&levels.events, QStringLiteral("ID"), QStringLiteral("EventID"));
    levels.lanes.setMaster(&levels.heats, QStringLiteral("ID"), QStringLiteral("HeatID"));
}
