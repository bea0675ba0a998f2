#pragma once

#include "foundations/TimeValue.h"
#include "foundations/LaneStatus.h"

#include <QList>
#include <QString>
#include <QStringList>

class TVEXL;

// What the network text boards show: the two list boards (26x8, 26x5) the
// competitors, ranked while the race is stopped and lane by lane otherwise;
// the three small boards (16x2, 21x2, 26x2) the event and the heat. While a
// heat runs the running time takes the last eight characters of a line.

// The board types.
enum TVexlType { Vexl26x8 = 1, Vexl16x2 = 2, Vexl26x5 = 3, Vexl21x2 = 4, Vexl26x2 = 5 };

// One lane as its panel shows it.
struct TVexlLane {
    int lane = 0;
    bool enabled = false;
    int place = 0;
    LaneStatus status = LaneStatus::None;
    TTimeValue totalTime = 0;
    int touches = 0;
    QString name;
    QString clubNation;
    // The total time as the panel shows it.
    QString timeText;
};

// The current event and heat; nothing is written while the event table is closed.
struct TVexlEvent {
    bool open = false;
    int eventNr = 0;
    int heatNr = 0;
    QString eventName;
    QString gender;  // as stored: 'F', 'M', 'X', 'A' or anything else
};

// The main window's texts the boards use (the language file replaces them).
struct TVexlTexts {
    QString female = QStringLiteral("female");
    QString male = QStringLiteral("male");
    QString mixed = QStringLiteral("mixed");
    QString all = QStringLiteral("all");
    QString event = QStringLiteral("Ev");
};

// The gender as the boards spell it: by its first character, F female, M male,
// X mixed, A all; any other value as stored.
QString VexlGenderText(const QString& gender, const TVexlTexts& texts);
// The last three characters of a club/nation text of at least three; three blanks otherwise.
QString VexlNation(const QString& clubNation);
// "DSQ", "DNF", "DNS"; three blanks for none.
QString VexlStatusText(LaneStatus status);

// A list board's lines: `lanes` are the lanes of its lines in order (line i
// shows lane "Count Lanes from" + i). withNation: the 26x8 board always, the
// 26x5 board when it shows nations (then a lane whose club/nation text is
// shorter than three has a wider name instead).
QStringList VexlListLines(const QList<TVexlLane>& lanes, bool stopped, bool alwaysNation, bool showNation);
// A small board's two lines.
QStringList VexlEventLines(int displayType, const TVexlEvent& event, const TVexlTexts& texts);

// The line with its last characters replaced by `ending`: the first
// columns - length(ending) characters (blank-padded), then the ending.
QString VexlLineEnding(const QString& line, int columns, const QString& ending);

// Writes the lines of every enabled board (types as above) from the lanes
// and the event; each board reads `lanes` from its first line on. An index
// outside a board's lines throws.
void UpdateVexlBoard(TVEXL& board, const QList<TVexlLane>& lanes, bool stopped, const TVexlEvent& event,
                     const TVexlTexts& texts);

// While the heat runs: the list boards show each lane's time while it is
// fresh (within "Display time" of the run time) or final, else the running
// time on line 0; the small boards show the running time on line 1.
void ShowVexlRunningTime(TVEXL& board, const QList<TVexlLane>& lanes, TTimeValue runTime, const QString& runTimeText,
                         int displayTime, int eventTouches);
// Ready for a start: the small boards end line 1 with a zero time, the list
// boards end line 0 with event and heat ("   5/2  ").
void ShowVexlReady(TVEXL& board, int eventNr, int heatNr, QChar decimalSeparator);
