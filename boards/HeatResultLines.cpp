/*
 * Turns a finished heat's places, lanes and run times into text lines for the lane boards and
 * decides which of them are shown. ResultMode picks the mode and ShownRows the number of
 * finishers, using the divisor from RunTimeDivisor to judge ties. The remaining functions each
 * build one line from their arguments alone; nothing is kept between calls.
 */
#include "boards/HeatResultLines.h"

#include "foundations/KeTools.h"
#include "timing/ConsoleCommands.h"

namespace HeatResultLines {

namespace {

bool longTime(TTimeValue runTime)
{
    return runTime >= kTenMinutes;
}

// The time with the blanks before it: two and seven characters below ten
// minutes, one and eight from then on.
QByteArray spacedTime(TTimeValue runTime, bool secondsMode)
{
    // Both forms fill nine characters, so whatever follows the time stays in the same column.
    if (longTime(runTime))
        return ' ' + KeTools::FormatTimeMode(runTime, 2, 8, ':', '.', false, secondsMode);
    return "  " + KeTools::FormatTimeMode(runTime, 2, 7, ':', '.', true, secondsMode);
}

QByteArray blankFilled(int value, int width)
{
    return KeTools::IntToStrFill(value, width, 0);
}

// Works on the amount without its sign: 12 gives 2, 10 gives 0.
QByteArray lastDigit(int number)
{
    return KeTools::IntToStrFill((number < 0 ? -number : number) % 10, 1, '0');
}

} // namespace

int RunTimeDivisor(int precisionTouchpads)
{
    // One factor of ten for each decimal missing from four: precision 2 gives 100, and 4 or more
    // leaves 1.
    int divisor = 1;
    for (int i = precisionTouchpads; i < 4; ++i)
        divisor *= 10;
    return divisor;
}

int ResultMode(int displayMode, bool showRankingAfterHeat, bool heatFinished)
{
    // Mode 0 becomes 1 and mode 2 becomes 3; the other modes come back unchanged.
    const bool laneOrdered = displayMode == 0 || displayMode == 2;
    return laneOrdered && showRankingAfterHeat && heatFinished ? displayMode + 1 : displayMode;
}

int ShownRows(std::span<const TTimeValue> runTimes, bool onlyFirst3, bool laneOrdered, int divisor)
{
    const int rows = static_cast<int>(runTimes.size());
    if (!onlyFirst3 || rows <= 3)
        return rows;
    // The early return guarantees a fourth time here. Division cuts rather than rounds: with
    // divisor 100, 612345 and 612399 both give 6123 and tie, while 612400 gives 6124 and does not.
    if (laneOrdered && divisor > 0 && runTimes[2] / divisor == runTimes[3] / divisor)
        return 4;
    return 3;
}

QByteArray Header(int eventNr, int heatNr)
{
    return ConsoleCommands::BoardLine(' ', QByteArray(10, ' ') + blankFilled(eventNr, 2) + "    "
                                               + blankFilled(heatNr, 2));
}

QByteArray LaneOrderedRow(char address, int place, TTimeValue runTime, bool eightDigits, bool secondsMode)
{
    // From place 10 on the tens digit stands before the time and the last digit after it: place 12
    // is 1, time, 2. Both forms are 20 characters long; without eightDigits only the 2 is shown.
    if (eightDigits && place >= 10)
        return ConsoleCommands::BoardLine(address, "   C     1" + spacedTime(runTime, secondsMode)
                                                       + lastDigit(place));
    return ConsoleCommands::BoardLine(address, "   C    " + blankFilled(place % 10, 2)
                                                   + spacedTime(runTime, secondsMode) + ' ');
}

QByteArray RankOrderedRow(char address, int place, int lane, TTimeValue runTime, bool eightDigits, bool secondsMode)
{
    // The place only chooses the form; the digit after the time belongs to the lane.
    if (eightDigits && place >= 10)
        return ConsoleCommands::BoardLine(address, "   C     1" + spacedTime(runTime, secondsMode)
                                                       + lastDigit(lane));
    return ConsoleCommands::BoardLine(address, "   C     " + lastDigit(lane) + spacedTime(runTime, secondsMode)
                                                   + ' ');
}

QByteArray WinnerLine(int mode, int lane, TTimeValue runTime, bool secondsMode)
{
    const QByteArray time = spacedTime(runTime, secondsMode);
    // Modes 4 and 6 have room for the lane's last digit only, so lane 10 shows as 0; modes 5 and 7
    // give the lane two characters.
    switch (mode) {
    case 4:
        return ConsoleCommands::BoardLine(' ', "  C     1" + time + lastDigit(lane));
    case 5:
        // "DTG  1C" and the time eight characters on.
        return ConsoleCommands::BoardLine(' ', " 1C      " + time + ' ' + blankFilled(lane, 2));
    case 6:
        return ConsoleCommands::BoardLine('A', "   C     1" + time + lastDigit(lane));
    case 7:
        return ConsoleCommands::BoardLine('A', "   C    " + blankFilled(lane, 2) + time);
    default:
        return {};
    }
}

} // namespace HeatResultLines
