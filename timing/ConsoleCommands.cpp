/*
 * Turns numbers and texts into the byte lines of the console protocol. The functions keep no state
 * and send nothing: a caller gets the finished line, or a list of lines, and passes it on. Numbers
 * mostly go through digits(), which fixes their width, and operator or heat texts through a
 * Windows-1252 conversion that blanks control characters, because a CR inside a text would end the
 * line early. Fixed widths matter throughout, since many fields follow each other without a
 * separator.
 */
#include "timing/ConsoleCommands.h"

#include "foundations/KeTools.h"
#include "platform/CodePages.h"

#include <QLoggingCategory>

#include <cstdlib>

Q_LOGGING_CATEGORY(lcConsoleCommands, "tarvelon.console")

namespace ConsoleCommands {

namespace {

const char CR = '\r';

// A number in its field: zero-padded, and cut to its last digits (as the
// console reads it) with a warning when it is longer.
QByteArray digits(int value, int width)
{
    // For example, digits(7, 3) gives "007", while digits(12345, 4) gives "2345" and a warning.
    const QByteArray text = QByteArray::number(value);
    if (text.size() > width)
        qCWarning(lcConsoleCommands).noquote()
            << QStringLiteral("Console number %1 cut to %2 digits").arg(value).arg(width);
    return text.rightJustified(width, '0').right(width);
}

QByteArray command(const char* name, const QByteArray& fields)
{
    return QByteArray(name) + fields + CR;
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
    // The flag is inverted on the wire: switching lane 3 off gives "SLM031".
    return "SLM" + digits(laneNumber, 2) + (enabled ? '0' : '1') + CR;
}

QByteArray StartDifference(int laneNumber, int touchCount, int difference)
{
    return "DTVM" + digits(laneNumber, 2) + digits(touchCount, 3) + "  " + KeTools::FormatTimeLocal(difference, 4, 13)
           + CR;
}

QByteArray Delay(char which, int hundredths)
{
    // The QByteArray around "DT" is needed: a plain literal plus a char would move the pointer
    // instead of appending.
    return QByteArray("DT") + which + digits(hundredths, 3) + CR;
}

QByteArray TriggerDirection(char which, int direction)
{
    return QByteArray("TR") + which + digits(direction, 1) + CR;
}

QByteArray BusConfiguration(int finishBus, int turnBus)
{
    return "ZRIS" + digits(finishBus, 1) + 'W' + digits(turnBus, 1) + CR;
}

QByteArray BusConfigurationFor(bool countLanesFromOne, bool finishBusOnFirstLane, bool turnBusOnFirstLane)
{
    // Lanes from 0, the finish bus on the first lane and the turn bus not: 2 + 0 and 2 + 1 give
    // "ZRIS2W3".
    const int base = countLanesFromOne ? 0 : 2;
    return BusConfiguration(base + (finishBusOnFirstLane ? 0 : 1), base + (turnBusOnFirstLane ? 0 : 1));
}

QByteArray BlockTime(char which, int seconds)
{
    return QByteArray("BM") + which + digits(seconds, 2) + CR;
}

QByteArray IntermissionBusMode(bool on)
{
    return on ? QByteArrayLiteral("SBMS1W1\r") : QByteArrayLiteral("SBMS0W0\r");
}

QByteArray ChannelErrorTime(int seconds)
{
    return command("TDA", digits(seconds, 2));
}

QByteArray StartSoundLength(int hundredths)
{
    return command("TLS", digits(hundredths, 3));
}

QByteArray HeadsetSignalLength(int hundredths)
{
    return command("TKH", digits(hundredths, 3));
}

QByteArray StartSignalFrequency(int hertz)
{
    return command("FLS", digits(hertz, 4));
}

QByteArray Precision(char which, int digit)
{
    // The caller has already taken one off: three decimals are passed as 2.
    return QByteArray("SP") + which + digits(digit, 1) + CR;
}

QByteArray BoardDisplayTime(int seconds)
{
    return command("WTS", digits(seconds, 2));
}

QByteArray BoardSettings(int baud, int mode, int seconds, int digitCount, int reactionTime)
{
    // The reaction time may go unpadded because it is the last field and shifts nothing behind it.
    // Baud 9600, mode 1, 5 seconds, 2 digits and reaction time 1 give "SGM0960010521". The baud
    // field holds five digits, so 115200 would be cut to "15200" with a warning.
    return command("SGM", digits(baud, 5) + digits(mode, 1) + digits(seconds, 2) + digits(digitCount, 1)
                              + QByteArray::number(reactionTime));
}

QByteArray BoardBrightness(int brightness)
{
    return command("DTGK    ", digits(brightness, 1));
}

QByteArray VideoSettings(int baud, int mode, int seconds)
{
    return command("SVM", digits(baud, 5) + digits(mode, 1) + digits(seconds, 2));
}

QByteArray BeeperMode(int mode)
{
    return command("BUZ", QByteArray::number(mode));
}

QByteArray PrinterSettings(int baud, int handshake, int raceTime)
{
    return command("SDM", digits(baud, 5) + digits(handshake, 1) + digits(raceTime, 1));
}

QByteArray DeviceTime(int dayTime)
{
    // The separators are passed explicitly so that the line does not follow the PC's locale,
    // unlike the one in StartDifference.
    return KeTools::FormatTime(dayTime, 4, 13, ':', '.', true);
}

QByteArray SyncToPc(int dayTime)
{
    return command("SYNA", DeviceTime(dayTime));
}

QByteArray SyncManual(int dayTime)
{
    return command("SYNM", DeviceTime(dayTime));
}

QByteArray RaceEvent(int eventNumber)
{
    return command("BEW", digits(eventNumber, 4));
}

QByteArray RaceHeat(int heatNumber)
{
    return command("LNR", digits(heatNumber, 4));
}

QByteArray RaceTouches(int touches)
{
    return command("ANS", digits(touches, 3));
}

QByteArray StartRace()
{
    return QByteArrayLiteral("AST\r");
}

QByteArray InsertTime(int laneNumber, int channel, char source, int touchNumber, int dayTime)
{
    // The '1' between touch number and time is the same in each line. Lane 3, channel 1, source
    // 'S' and touch 2 give "IDT031S0021", followed by the 13-character time.
    return command("IDT", digits(laneNumber, 2) + digits(channel, 1) + source + digits(touchNumber, 3) + '1'
                              + DeviceTime(dayTime));
}

QByteArray EraseBlockTime(int laneNumber)
{
    return command("EBT", digits(laneNumber, 2));
}

QByteArray LaneTouches(int laneNumber, int touches)
{
    return command("SBA", digits(laneNumber, 2) + digits(touches, 3));
}

QByteArray Beeps()
{
    return QByteArrayLiteral("FSB\r");
}

QByteArray FirmwareRequest()
{
    return QByteArrayLiteral("BWF\r");
}

QByteArray PrinterPower(bool on)
{
    return on ? QByteArrayLiteral("PHS1\r") : QByteArrayLiteral("PHS0\r");
}

QByteArray PrinterLine(const QByteArray& text)
{
    return command("DTP", text);
}

QByteArray PrinterTextLine(const QString& text)
{
    QByteArray bytes = platform::toWindows1252(text);
    // The cast matters where char is signed: a byte such as 0xE4 would be negative there, hence
    // below 0x20, and accented letters would turn into blanks.
    for (char& byte : bytes)
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
            byte = ' ';
    return PrinterLine(bytes);
}

QByteArray PrinterRule()
{
    return PrinterLine(QByteArray(23, '-'));
}

bool IsPrinterLine(const QByteArray& line)
{
    // This also holds for StartDifferencePrint, which writes its "DTP" itself instead of going
    // through PrinterLine.
    return line.startsWith("DTP");
}

QByteArray BoardLine(char address, const QByteArray& text)
{
    // The text goes out unchanged, so the caller must keep it free of CR.
    return QByteArray("DTG") + address + text + CR;
}

QByteArray VideoLaneBlank(int laneNumber)
{
    return "DTV" + QByteArray::number(laneNumber) + "://" + CR;
}

QByteArray BoardsOn(bool on)
{
    return on ? QByteArrayLiteral("DIS1\r") : QByteArrayLiteral("DIS0\r");
}

QByteArray DayTimeOff()
{
    return QByteArrayLiteral("DAYOFF\r");
}

QByteArray DayTimeOn(char address)
{
    return QByteArray("DAY") + address + "ON" + CR;
}

QByteArray FreeText(const QByteArray& text)
{
    return text + CR;
}

QByteArray OstrabRegister(int reg, int value)
{
    // The hex escape ends at 'W' because that is no hex digit; a digit or a letter from A to F in
    // its place would be read as part of the escape.
    return "DTG\x1bW00" + QByteArray::number(reg) + KeTools::IntToStrWidth(value, 2, true) + CR;
}

QList<QByteArray> OstrabDateTime(int dayTime, const QDate& date)
{
    // The time counts 1/10000 s. 13:05:09 is 471090000: 47109 seconds leave 9, 785 minutes leave
    // 5, and the hours are 13. The hours are not reduced, so the time must lie below 24 hours. Qt
    // numbers Sunday 7, which % 7 turns into 0.
    return {OstrabRegister(0, dayTime / 10000 % 60),   OstrabRegister(1, dayTime / 600000 % 60),
            OstrabRegister(2, dayTime / 36000000),     OstrabRegister(3, date.dayOfWeek() % 7),
            OstrabRegister(4, date.day()),             OstrabRegister(5, date.month()),
            OstrabRegister(6, date.year() % 100)};
}

QByteArray TeamPoints(int address, int home, int guest)
{
    // Blank, three digits, blank, three digits make eight characters, the width TeamPointsBlank
    // overwrites. Address 0 is 'A' here, whereas EventInformation counts its boards from 1.
    return BoardLine(static_cast<char>('A' + address), ' ' + digits(home, 3) + ' ' + digits(guest, 3));
}

QByteArray TeamPointsBlank(int address)
{
    return BoardLine(static_cast<char>('A' + address), QByteArray(8, ' '));
}

QByteArray StartDifferencePrint(int laneNumber, bool turnEnd, int difference)
{
    // Both kind texts have the same length, so the difference starts in the same column for either
    // end.
    return "DTP" + digits(laneNumber, 2) + (turnEnd ? " SBt          " : " SBs          ")
        + KeTools::FormatTimeDiffMode(difference, 2, 5, ':', '.', false, false) + CR;
}

QString LogText(const QByteArray& line)
{
    QByteArray text = line;
    // One closing CR is dropped; the pair built by InitBoth keeps the CR between its two commands.
    if (text.endsWith('\r'))
        text.chop(1);
    return QString::fromLatin1(text);
}

namespace {

// A text of a device line: Windows-1252, control characters as blanks.
QByteArray lineText(const QString& text)
{
    QByteArray bytes = platform::toWindows1252(text);
    // The same replacement as in PrinterTextLine, but without the "DTP", so that several texts can
    // be joined into one line.
    for (char& byte : bytes)
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
            byte = ' ';
    return bytes;
}

QByteArray videoLine(const QByteArray& text)
{
    constexpr int kVideoLineLength = 64;
    // The limit counts the CR: 70 bytes of text become 63 and the CR. Windows-1252 has one byte
    // per character, so the cut never splits one.
    return text.left(kVideoLineLength - 1) + CR;
}

} // namespace

QByteArray VideoHeatHeader(int eventNumber, int heatNumber, const QString& swimStyle, const QString& ageGroup)
{
    return videoLine("DTVID" + QByteArray::number(std::abs(eventNumber)) + '/' + QByteArray::number(heatNumber) + '/'
                     + lineText(swimStyle) + '/' + lineText(ageGroup));
}

QByteArray VideoLaneNames(int laneNumber, const QString& name, const QString& nation, const QString& club)
{
    return videoLine("DTV" + QByteArray::number(laneNumber) + ':' + lineText(name) + '/' + lineText(nation) + '/'
                     + lineText(club));
}

QByteArray VideoLaneName(int laneNumber, const QString& name)
{
    // The two slashes stand for an empty nation and club, giving the line the same fields as in
    // VideoLaneNames.
    return videoLine("DTV" + QByteArray::number(laneNumber) + ':' + lineText(name) + "//");
}

QList<QByteArray> PrinterHeatHeader(int eventNumber, const QString& heatNumber, const QString& swimStyle,
                                    int touches, const QString& touchesText)
{
    // Padding never cuts here: event 12 gets six blanks in front, and a number longer than eight
    // characters stays whole.
    return {
        PrinterLine("ID:" + QByteArray::number(eventNumber).rightJustified(8, ' ') + '/' + lineText(heatNumber)),
        PrinterLine(lineText(swimStyle)),
        PrinterLine("T:" + digits(touches, 2) + ':' + lineText(touchesText)),
        PrinterLine(" "),
    };
}

QByteArray HandTimerBib(int eventNumber, int heatNumber)
{
    // The sign must go before padding, as it would take up one of the two places. Event -7, heat 3
    // gives "#0703"; event 112 keeps only "12", with a warning.
    return command("#", digits(std::abs(eventNumber), 2) + digits(heatNumber, 2));
}

QByteArray EventInformation(int eventNumber, int heatNumber, int nextEvent, int nextHeat, bool oldLayout,
                            int address)
{
    // Gives exactly three characters and, unlike digits(), cuts without a warning. The fixed
    // positions written below for the old layout rely on that width.
    const auto field = [oldLayout](int value) {
        return QByteArray::number(value).rightJustified(3, oldLayout ? '0' : ' ').right(3);
    };
    const QByteArray event = field(std::abs(eventNumber));
    const QByteArray heat = field(heatNumber);
    // Ten characters, with a gap after each first digit: zero-filled event 12, heat 3 gives "0 12
    // 0 03".
    const QByteArray current = event.left(1) + ' ' + event.mid(1) + "  " + heat.left(1) + ' ' + heat.mid(1);
    QByteArray line("DTG");
    // Zero counts as a next event or heat; a negative value in either leaves both fields blank.
    if (nextEvent >= 0 && nextHeat >= 0)
        line += QByteArray::number(nextEvent).rightJustified(3, ' ').right(3) + QByteArray(6, ' ') + current
                + QByteArray::number(nextHeat % 100).rightJustified(3, ' ') + ' ' + CR;
    else
        line += QByteArray(9, ' ') + current + QByteArray(3, ' ') + CR;
    // Rewrites the line by position: zeros over the next event, a comma in the heat's gap at 19,
    // and an end at 24 bytes, which drops the next heat. Event 12, heat 3 gives "DTG000      0 12
    // 0,03 " and the CR.
    if (oldLayout) {
        line.replace(3, 3, "000");
        line[19] = ',';
        line[22] = ' ';
        line[23] = CR;
        line.truncate(24);
    }
    // Inserted last, because the letter moves everything behind "DTG" by one and the positions
    // above would no longer fit. Address 1 gives 65, 'A'; 0 or less adds no letter.
    if (address > 0)
        line.insert(3, static_cast<char>(64 + address));
    return line;
}

} // namespace ConsoleCommands
