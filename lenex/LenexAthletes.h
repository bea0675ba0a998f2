#pragma once

#include "platform/DataSet.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace lenex {

// What a Lenex ATHLETE says about the person; an absent attribute is nothing.
struct TAthleteIdentity {
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QDate> birthday;
};

// Finds the competitor row of a Lenex athlete. An athleteid is unique only
// within the file that gives it, while Competitors holds the athletes of
// every meet, so the id alone decides only within one meet: a competitor is
// the athlete when it belongs to the meet being imported under that id (it
// sits in a lane of the meet or in a relay team of one, or this import wrote
// it), or when it holds that id and the same person (the same last name, the
// same first name when given, and no other birthday). Any other athlete
// gets a row of its own, so that one meet never rewrites another's swimmers.
class TMeetAthletes {
public:
    // Reads which competitors belong to the meet, by their athleteid.
    // Throws EDatabaseError when the database cannot be read.
    void Load(const QSqlDatabase& connection, int meetId);
    // The competitor row of the athlete, 0 when none is that athlete. The
    // competitors are looked up by their athleteid, not read one by one.
    int Find(platform::DataSet& competitors, int lenexId, const TAthleteIdentity& who) const;
    // The meet's competitor with the athleteid, 0 when the meet has none.
    int InMeet(int lenexId) const { return meet_.value(lenexId, 0); }
    // The competitor now holds the meet's athlete with the athleteid.
    void Remember(int lenexId, int competitorId) { meet_.insert(lenexId, competitorId); }

private:
    QHash<int, int> meet_;
};

} // namespace lenex
