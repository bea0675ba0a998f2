/*
 * Builds the text of each kind of lane board line and hands it with its address to
 * ConsoleCommands::BoardLine for framing. The functions only return bytes; sending is the caller's
 * part. The texts are laid out by column, so blanks in the literals count.
 */
#include "boards/LaneBoardLines.h"

#include "foundations/KeTools.h"
#include "timing/ConsoleCommands.h"

namespace LaneBoardLines {

namespace {

constexpr int kBoardWidth = 22;

QByteArray statusWord(LaneStatus status)
{
    switch (status) {
    case LaneStatus::DSQ:
        return "D SQ.";
    case LaneStatus::DNF:
        return "D NF.";
    case LaneStatus::DNS:
        return "D NS.";
    case LaneStatus::None:
        break;
    }
    // Five blanks, as wide as the status words, keep the columns behind them in place.
    return "     ";
}

char lastDigit(int number)
{
    // Lane 12 gives '2'; the sign is dropped first, so the remainder is never negative.
    return static_cast<char>('0' + (number < 0 ? -number : number) % 10);
}

} // namespace

QByteArray ClearAll()
{
    return ConsoleCommands::BoardLine('L', QByteArray(kBoardWidth, ' '));
}

QByteArray BlankRunningTimeBoard()
{
    return ConsoleCommands::BoardLine(' ', {});
}

QByteArray BlankBoard(char address)
{
    return ConsoleCommands::BoardLine(address, " ");
}

QByteArray StatusLine(char address, LaneStatus status)
{
    return ConsoleCommands::BoardLine(address, "   C        " + statusWord(status) + "  ");
}

QByteArray RankedStatusLine(char address, LaneStatus status, int lane, bool eightDigits)
{
    // Lane 10 gets '1' before the word and '0' behind it, which fills all 22 characters.
    if (eightDigits && lane > 9)
        return ConsoleCommands::BoardLine(address, "   C     1  " + statusWord(status) + "    " + lastDigit(lane));
    return ConsoleCommands::BoardLine(address, "   C     " + QByteArray(1, lastDigit(lane)) + "  " + statusWord(status)
                                                   + "  ");
}

QByteArray StartDifference(char address, TTimeValue difference)
{
    return ConsoleCommands::BoardLine(address,
                                      "   C          " + KeTools::FormatTime(difference, 2, 5, ':', '.', false));
}

} // namespace LaneBoardLines
