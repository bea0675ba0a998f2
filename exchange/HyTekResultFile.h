#pragma once

#include "foundations/LaneStatus.h"
#include "foundations/Runs.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>

// The result of one heat for the Hy-Tek meet manager's generic file sharing:
// its file name and its lines, from the run store and a snapshot of what the
// main window shows. Every time after the header is in seconds with two
// decimals, cut (not rounded), with '.' whatever the operator's locale.
namespace HyTekResultFile {

inline constexpr int FirstCounter = 1;
inline constexpr int LastCounter = 9999;

// One lane as its panel shows it at the time of the export. A lane with a
// status shows switched off but is written with its times all the same.
struct TLaneState {
    bool enabled = false;
    LaneStatus status = LaneStatus::None;
    int place = 0;  // -1 placeholder, 0 none
};

// Everything the file needs besides the run store.
struct THeat {
    std::array<TLaneState, RunLaneCount> lanes{};
    int sessionNumber = 0;  // Sessions.SessionNumber
    QString final;          // Heat.Final: "A", "B" or anything else
    QString timingName;     // Meet.TimingName
    int relayCount = 1;     // Event.RelayCount; below 1 counts as 1
    QString version;        // the program's version text
    int countLanesFrom = 1;
    int numberOfLanes = 8;
    int precisionTouchpads = 2;
    int timingWindowStartBlocks = 0;  // 1/10000 s
    int format = 0;                   // 0 "Standard", 1 "Format version 2"
};

// 'F' for an "A" final, 'S' for a "B" final, 'P' for any other heat.
QChar RoundLetter(const QString& final);

// Session, event part, heat, round letter, counter in four digits and the
// extension: "001-012-03F0001.gen"; a lettered event takes its letter in
// place of the second "-" ("001-012A03F0001.gen"). A format of 2 or more
// gives ".ge2".
QString FileName(const TRuns& runs, const THeat& heat, int counter);

// The header line and format x 2 + 10 lane lines from CountLanesFrom on,
// without line ends. "Format version 2" gives every lane line four reaction
// fields, as its readers count them.
QStringList Lines(const TRuns& runs, const THeat& heat, int counter);

} // namespace HyTekResultFile
