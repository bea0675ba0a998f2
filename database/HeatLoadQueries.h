#pragma once

#include "database/SqlRunner.h"
#include "foundations/LaneStatus.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// A date for the display library: year x 65536 + month x 256 + day; 0 when none.
int PackedDate(const QDate& date);

// One lane row of a heat.
struct TLaneRow {
    int id = 0;  // 0: the heat has no row for the lane
    bool enabled = false;
    bool statusIsNull = true;
    QString status;
};

// What a lane panel shows of its competitor or relay team.
struct TLaneEntry {
    QString name;  // the panel's name text
    QString club;  // the panel's club text
    bool found = false;  // a competitor or relay team is entered
    // For the display library
    QString firstName;  // the name without the last name: first name, then prefix and middle name
    QString lastName;
    QString license;
    QDate birthday;
    QString gender;
    QString nation;
    QString clubName;
};

class THeatLoadQueries {
public:
    explicit THeatLoadQueries(TSqlRunner& sql);

    TLaneRow LaneRow(int heatId, int laneNumber);
    TLaneRow LaneRowById(int laneId);

    // The competitor of an individual lane. Without one every field is empty,
    // so the name reads " " and the club ", ".
    TLaneEntry Competitor(int heatId, int laneNumber);

    // The relay team of a relay lane: its name, and as club text the members'
    // nations (or, when the first has none, their last names) joined by ", ".
    TLaneEntry RelayTeam(int heatId, int laneNumber);

    // Valid, non-inverse times of the heat other than start blocks.
    int ValidTimeCount(int heatId);

    // Day time of the heat's valid, non-inverse start (channel I or E, side R); -1 none.
    int StartTime(int heatId);

private:
    TSqlRunner& sql_;
};
