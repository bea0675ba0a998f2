#include "timing/ConsoleCommands.h"

#include "foundations/KeTools.h"

namespace ConsoleCommands {

namespace {

const char CR = '\r';

QByteArray digits(int value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0').right(width);
}

} // namespace

QByteArray VersionQuery()
{
    return QByteArrayLiteral("NSF?\r");
}

QByteArray RaceStateQuery()
{
    return QByteArrayLiteral("SST?\r");
}

QByteArray InitZrc()
{
    return QByteArrayLiteral("ZRCINIT\r");
}

QByteArray InitBrq()
{
    return QByteArrayLiteral("BRQINIT\r");
}

QByteArray InitBoth()
{
    return InitBrq() + InitZrc();
}

QByteArray Rec()
{
    return QByteArrayLiteral("REC\r");
}

QByteArray ManualStart()
{
    return QByteArrayLiteral("AST\r");
}

QByteArray ReadyForStart()
{
    return QByteArrayLiteral("SSTR\r");
}

QByteArray StopRace()
{
    return QByteArrayLiteral("SSTS\r");
}

QByteArray LaneMode(int laneNumber, bool enabled)
{
    return "SLM" + digits(laneNumber, 2) + (enabled ? '0' : '1') + CR;
}

QByteArray StartDifference(int laneNumber, int touchCount, int difference)
{
    return "DTVM" + digits(laneNumber, 2) + digits(touchCount, 3) + "  " + KeTools::FormatTimeLocal(difference, 4, 13)
           + CR;
}

} // namespace ConsoleCommands
