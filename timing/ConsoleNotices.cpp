/*
 * Turns one raw console line into a kind with optional log text, and reads numbers out of lines by
 * fixed column. Classify sorts out short lines and bus reports, then branches on the first letter,
 * with helpers for the letters that have many commands. No state is kept between calls, so each
 * line is judged by itself. ParseTimeRecord belongs after Classify has found a TimeRecord, since
 * it checks only the length. Text that is not a number becomes -1, which callers have to expect.
 */
#include "timing/ConsoleNotices.h"

#include "foundations/KeTools.h"

namespace ConsoleNotices {
namespace {

// The character of a 1-based column; 0 beyond the line.
char at(const QByteArray& line, int column)
{
    // Column 3 is index 2. The zero returned beyond the line matches none of the letters in the
    // switches below, so a missing character falls to their default.
    return column >= 1 && column <= line.size() ? line[column - 1] : '\0';
}

Notice notice(Kind kind)
{
    return Notice{kind, {}};
}

Notice logOnly(const char* text, const QByteArray& line)
{
    return Notice{Kind::LogOnly, QString::fromLatin1(text) + QString::fromLatin1(line)};
}

// The text must be a number as a whole: "012" gives 12, while "1x" and an empty text give -1.
int number(const QByteArray& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}

Notice classifyA(const QByteArray& line)
{
    // This compares the complete line with its CR, so "AST" followed by anything else is ignored,
    // whereas "ANS" below is matched by its prefix.
    if (line == "AST\r")
        return notice(Kind::StartConfirmation);
    if (line.startsWith("ANS") && line.size() > 3)
        return notice(Kind::Touches);
    if (line == "AUS\r")
        return logOnly("ToDo: Undocumented Command AUS", line);
    return {};
}

Notice classifyD(const QByteArray& line)
{
    if (!line.startsWith("DT") || line.size() <= 3)
        return {};
    switch (at(line, 3)) {
    case 'M':
    case 'H':
    case 'S':
    case '0':
        return notice(Kind::DelayEcho);
    case 'P':
        return notice(Kind::PrinterEcho);
    // These letters are dropped silently; the default logs letters that are not listed.
    case 'G':
    case 'I':
    case 'N':
    case 'R':
    case 'V':
        return {};
    default:
        return logOnly("Wrong DT Command: ", line);
    }
}

Notice classifyS(const QByteArray& line)
{
    // A shorter "SBA" line falls through to the last switch, where its 'B' gets it logged as a
    // wrong command.
    if (line.startsWith("SBA") && line.size() > 7)
        return notice(Kind::LaneTouches);
    if (line.startsWith("SBM"))
        return notice(Kind::BusModeEcho);
    if (line.startsWith("SDM") || line.startsWith("SGM") || line.startsWith("SVM"))
        return notice(Kind::DeviceSettingsEcho);
    if (line.startsWith("SP")) {
        if (line.startsWith("SPH") || line.startsWith("SPM") || line.startsWith("SPS"))
            return notice(Kind::PrecisionEcho);
        return logOnly("Wrong SP Command: ", line);
    }
    // The letter stands in column 4, after a character that is not examined: "SS1R" is a race
    // state. A three-character "SSR" skips this block and is logged at the end.
    if (line.startsWith("SS") && line.size() > 3) {
        switch (at(line, 4)) {
        case 'L':
        case 'R':
        case 'S':
            return notice(Kind::RaceState);
        default:
            return logOnly("Wrong SSxx Command: ", line);
        }
    }
    // The order matters: "SVM" was taken above, "SVR" has its own text, and the general "SV" test
    // must come last of the three.
    if (line.startsWith("SVR"))
        return logOnly("Wrong Command? SVR ", line);
    if (line.startsWith("SV"))
        return logOnly("Wrong SV Command: ", line);
    if (line.startsWith("SYNA") || line.startsWith("SYNM"))
        return notice(Kind::SyncEcho);
    switch (at(line, 2)) {
    case 'A':
    case 'L':
    case 'W':
        return {};
    default:
        return logOnly("Wrong Sxxx Command: ", line);
    }
}

Notice classifyT(const QByteArray& line)
{
    // Tested before the length check, so a bare "TAW" still counts as a life tick.
    if (line.startsWith("TAW"))
        return notice(Kind::LifeTick);
    // Shorter "T" lines are not examined.
    if (line.size() < 4)
        return {};
    if (line.startsWith("TI")) {
        // The 25 characters are 11 for "TIM" and the short fields, 13 for the time and one for the
        // CR. The last character itself is not compared.
        if (at(line, 3) == 'M' && line.size() == 25 && IsDeviceTimeText(line.mid(11, 13)))
            return notice(Kind::TimeRecord);
        return logOnly("Warning: Wrong or invalid TIM Command: ", line);
    }
    if (at(line, 2) == 'M')
        return {};
    if (line.startsWith("TDA") || line.startsWith("TKH") || line.startsWith("TLS"))
        return notice(Kind::SignalEcho);
    if (line.startsWith("TR")) {
        if (line.startsWith("TRH") || line.startsWith("TRM") || line.startsWith("TRS"))
            return notice(Kind::TriggerEcho);
        return logOnly("Wrong TRx Command: ", line);
    }
    return logOnly("Wrong Txx Command: ", line);
}

bool isBusReport(const QByteArray& line)
{
    return (line.startsWith("ZRC") || line.startsWith("BRQ")) && line.mid(3, 4) == "INIT";
}

} // namespace

Notice Classify(const QByteArray& line)
{
    if (line.size() < 3)
        return {};
    // This must come before the switch, whose 'Z' and 'B' branches would return None for such a
    // line.
    if (isBusReport(line))
        return notice(Kind::BusReport);
    switch (line[0]) {
    case 'A':
        return classifyA(line);
    case 'B':
        if (line.startsWith("BEW"))
            return notice(Kind::RaceInfoEcho);
        if ((line.startsWith("BMA") || line.startsWith("BMS")) && line.size() > 3)
            return notice(Kind::BlockTimeEcho);
        if (line.startsWith("BWF"))
            return notice(Kind::FirmwareReady);
        return {};
    case 'D':
        return classifyD(line);
    case 'F':
        return line.startsWith("FSB") ? notice(Kind::Beeps) : Notice{};
    case 'I':
        if (line.startsWith("IDT"))
            return logOnly("IDT Command: confirmed", line);
        if (line.startsWith("INI"))
            return notice(Kind::ConsoleReset);
        return {};
    case 'L':
        return line.startsWith("LNR") && line.size() > 3 ? notice(Kind::HeatNumber) : Notice{};
    case 'M':
        if (line.startsWith("MDA") && line.size() > 3)
            return notice(Kind::ShortCircuit);
        if (line.startsWith("MSE") && line.size() > 3)
            return notice(Kind::PowerSupply);
        return {};
    case 'N':
        return line.startsWith("NSF") && !line.startsWith("NSF?") ? notice(Kind::VersionAnswer) : Notice{};
    case 'P':
        return line.startsWith("PHS") && line.size() > 2 ? notice(Kind::Printer) : Notice{};
    case 'S':
        return classifyS(line);
    case 'T':
        return classifyT(line);
    case 'W':
        return line.startsWith("WTS") ? notice(Kind::BoardTimeEcho) : Notice{};
    case 'Z':
        // A "ZRIS" line of six characters or fewer is ignored without a log entry.
        return line.startsWith("ZRIS") && line.size() > 6 ? notice(Kind::BusConfigurationEcho) : Notice{};
    default:
        return {};
    }
}

TimeRecordFields ParseTimeRecord(const QByteArray& line)
{
    TimeRecordFields fields;
    // The fields end at character 24, so the CR may be missing. A shorter line returns the
    // defaults, which also keeps the index 6 below within the line.
    if (line.size() < 24)
        return fields;
    // For example, "TIM031A002100:01:02.3400" gives lane 3, channel 1, source 'A', touch number 2,
    // valid 1 and the time text "00:01:02.3400".
    fields.lane = number(line.mid(3, 2));
    fields.channel = number(line.mid(5, 1));
    fields.source = line[6];
    fields.touchNumber = number(line.mid(7, 3));
    fields.valid = number(line.mid(10, 1));
    fields.time = KeTools::ParseDeviceTime(line.mid(11, 13));
    return fields;
}

bool IsDeviceTimeText(const QByteArray& text)
{
    static constexpr char kPattern[] = "dd:dd:dd.dddd";
    if (text.size() != static_cast<qsizetype>(sizeof(kPattern) - 1))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A 'd' in the pattern demands a digit, and other characters must match exactly. Ranges
        // are not checked, so "99:99:99.9999" passes.
        if (kPattern[i] == 'd' ? (c < '0' || c > '9') : c != kPattern[i])
            return false;
    }
    return true;
}

int NumberToEnd(const QByteArray& line, int column)
{
    // With column 4, "LNR12" and its CR give 12. If only the CR follows, the text becomes empty
    // and the result is -1.
    QByteArray text = line.mid(column - 1);
    if (text.endsWith('\r'))
        text.chop(1);
    return number(text);
}

} // namespace ConsoleNotices
