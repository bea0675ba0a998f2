#pragma once

#include "foundations/TimeValue.h"
#include "foundations/LaneStatus.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// One lane of the pool as the heat printout reads it, taken once when the
// printout starts.
struct TK7Lane {
    int lane = 0;
    bool enabled = false;
    int place = 0;
    LaneStatus status = LaneStatus::None;
    int laneId = 0;            // the lane's row in table Lanes
    QString totalTimeText;     // the total time as the lane panel shows it
    TTimeValue touchpadTime = -1; // day time of the last touch's touch pad, -1 none
    TTimeValue manualTime = -1;   // day time of the last touch from the manual buttons, -1 none
};

struct TK7Heat {
    int eventNr = 0;
    QString heatNumber;
    bool finished = false;
    int touches = 0;
    TTimeValue startTime = -1; // day time of the start
    // The lanes of the pool in lane order.
    QList<TK7Lane> lanes;
};

struct TK7Settings {
    int numberOfLanes = 10;
    int precisionTouchpads = 2;
    int precisionManualButtons = 2;
    char timeSeparator = ':';
    char decimalSeparator = '.';
};

// The texts of the printout in the operator's language.
struct TK7Texts {
    QString interim = QStringLiteral("interim for:");
    QString result = QStringLiteral("Result for:");
    QString header = QStringLiteral("Rank|Lane| Time");
    QString disqualified = QStringLiteral("Disqualified:");
    QString didNotFinish = QStringLiteral("Did not finish:");
    QString didNotStart = QStringLiteral("Did not start:");
    QString laneWord = QStringLiteral("Lane:");
    QString backup = QStringLiteral(" B-up: ");
    QString noBackup = QStringLiteral(" no Backup");
};

// How many stored touch-pad rows of the lane have this day time (1 or more:
// the shown time is the unchanged touch-pad time).
using TK7TouchpadRows = std::function<int(int laneId, TTimeValue dayTime)>;

// The printer lines of the heat's ranking, each a complete console line: the
// title, the places with a backup line per lane, the lists of disqualified,
// not finished and not started lanes, and the paper feed.
QList<QByteArray> K7HeatLines(const TK7Heat& heat, const TK7Settings& settings, const TK7Texts& texts,
                              const TK7TouchpadRows& touchpadRows);
