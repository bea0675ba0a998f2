/*
 * Turns times, held as whole ten-thousandths of a second, into text and back, and calculates with
 * them across midnight. The KeTools methods pick the separators, from the caller, the locale or
 * fixed for device text, and hand over to the file-local helpers that do the work. Differences are
 * formatted as a magnitude, with the sign put in front and the width fitted last. Text becomes a
 * TTimeValue through parseTime, whereas ParseDayTime goes its own way to a QTime and throws on bad
 * input. GetStopwatch measures from the StopwatchStart that StartStopwatch stored, so the start
 * has to come first.
 */
#include "foundations/KeTools.h"

#include "platform/ClockService.h"
#include "platform/CodePages.h"
#include "platform/LocaleService.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// Every computation below runs on 64-bit values; only the result is brought
// back into the 32-bit time type, saturated at its limits.
TTimeValue saturate(int64_t value)
{
    if (value > std::numeric_limits<TTimeValue>::max())
        return std::numeric_limits<TTimeValue>::max();
    if (value < std::numeric_limits<TTimeValue>::min())
        return std::numeric_limits<TTimeValue>::min();
    return static_cast<TTimeValue>(value);
}

// For a positive divisor the result lies in 0 to divisor - 1, also for negative values, where %
// alone would keep the sign: -1 with divisor 10 gives -1 + 10 = 9. The wrap at midnight depends on
// this.
int64_t floorMod(int64_t value, int64_t divisor)
{
    const int64_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

int64_t powerOfTen(int exponent)
{
    int64_t result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

char toAnsiChar(QChar ch)
{
    const QByteArray bytes = platform::toWindows1252(QString(ch));
    return bytes.isEmpty() ? '?' : bytes.at(0);
}

// The value must not be negative, since % would then yield a negative digit and a character below
// '0'. Callers pass magnitudes.
char digitOf(int64_t value)
{
    return static_cast<char>('0' + value % 10);
}

// Builds the text from right to left: units of seconds and the fraction first, then larger fields
// in front until the value and the width are both covered. 754321 with precision 2 and width 0
// starts as "5.43", becomes "15.43", then "1:15.43", and stops because it is below ten minutes.
QByteArray formatTime(int64_t value, int precision, int width, char timeSeparator, char decimalChar,
                      bool leadingZeros)
{
    const int64_t m = value < 0 ? -value : value;
    if (value == 0 && precision < 0 && width < 1)
        return QByteArrayLiteral("0");

    // A negative precision asks for the shortest fraction that loses nothing. 15000 is divisible
    // by 1000 but not by 10000, so it gets one decimal and shows as 1.5.
    if (precision < 0) {
        if (m % 10 != 0)
            precision = 4;
        else if (m % 100 != 0)
            precision = 3;
        else if (m % 1000 != 0)
            precision = 2;
        else if (m % 10000 != 0)
            precision = 1;
        else
            precision = 0;
    }
    // The divisor table below has four entries; a higher precision would read past its end.
    if (precision > 4)
        precision = 4;

    QByteArray text;
    text += digitOf(m / 10000);
    if (precision >= 1) {
        text += decimalChar;
        static const int64_t divisors[] = {1000, 100, 10, 1};
        // Surplus digits are dropped, not rounded: 19999 with one decimal shows 1.9.
        for (int i = 0; i < precision; ++i)
            text += digitOf(m / divisors[i]);
    }

    struct Field {
        int64_t threshold;
        bool isUnits; // units of minutes or hours: a digit and the time separator
    };
    // Each threshold is the smallest magnitude at which that field is no longer zero. The order
    // must match that of the texts in shown, as both are read with the same index, and must ascend
    // for the early exit in the loop to be right.
    static const Field fields[] = {
        {100000, false},   // tens of seconds
        {600000, true},    // units of minutes
        {6000000, false},  // tens of minutes
        {36000000, true},  // units of hours
        {360000000, false} // tens of hours
    };
    const int64_t minutes = (m / 600000) % 60;
    const QByteArray shown[] = {
        QByteArray(1, static_cast<char>('0' + ((m / 10000) % 60) / 10)),
        QByteArray(1, digitOf(minutes)) + timeSeparator,
        QByteArray(1, static_cast<char>('0' + minutes / 10)),
        QByteArray(1, digitOf(m / 36000000)) + timeSeparator,
        QByteArray::number(static_cast<qlonglong>(m / 360000000)),
    };
    for (int i = 0; i < 5; ++i) {
        const Field& field = fields[i];
        if (m < field.threshold && text.size() >= width)
            break;
        // Fields beyond the value are reached just to fill the width. 50000 with precision 0 and
        // width 5 becomes "00:05" with leading zeros and four blanks before the 5 without them. A
        // units field stands for two columns, digit and separator, unless a single column is left.
        if (m >= field.threshold || leadingZeros)
            text.prepend(shown[i]);
        else if (field.isUnits && width - text.size() >= 2)
            text.prepend("  ");
        else
            text.prepend(' ');
    }

    if (width > 0) {
        if (text.size() > width)
            text = text.right(width);
        else if (text.size() < width)
            text.prepend(QByteArray(width - text.size(), ' '));
        // With a fixed width the minus replaces a filler character instead of adding a column, so
        // the text keeps its width: -50000 at width 5 and precision 0 gives a minus, three blanks
        // and the 5.
        if (value < 0 && (text.at(0) == ' ' || text.at(0) == '0'))
            text[0] = '-';
    } else if (value < 0) {
        text.prepend('-');
    }
    return text;
}

// Writes the whole time as seconds without splitting off minutes: -754321 with precision 2 gives
// "-75.43". Unlike formatTime it has no automatic precision; a value outside 0 to 4 returns the
// error text in place of a number.
QByteArray formatSeconds(int64_t value, int precision)
{
    if (precision < 0 || precision > 4)
        return QByteArrayLiteral("Wrong Precision");
    const int64_t m = value < 0 ? -value : value;
    QByteArray text = QByteArray::number(static_cast<qlonglong>(m / 10000));
    if (precision > 0) {
        const int64_t fraction = (m % 10000) / powerOfTen(4 - precision);
        text += '.'; // replaced by the caller's decimal character
        // The zeros in front of the fraction carry its value: 10050 with precision 3 has the
        // fraction 5, which must show as "1.005" and not "1.5".
        text += QByteArray::number(static_cast<qlonglong>(fraction)).rightJustified(precision, '0');
    }
    if (value < 0)
        text.prepend('-');
    return text;
}

QByteArray formatTimeMode(int64_t value, int precision, int width, char timeSeparator, char decimalChar,
                          bool zeroFill, bool secondsMode)
{
    if (!secondsMode)
        return formatTime(value, precision, width, timeSeparator, decimalChar, zeroFill);
    QByteArray text = formatSeconds(value, precision);
    if (precision >= 1 && precision <= 4)
        text.replace('.', decimalChar);
    // Without zeroFill a short text stays short here; for differences fitDiff adds the blanks
    // afterwards.
    if (width > 0) {
        if (text.size() > width)
            text = text.right(width);
        else if (zeroFill)
            text = text.rightJustified(width, '0');
    }
    return text;
}

// Takes the sign of the value as it will be shown, cut toward zero like the digits. -50 at
// precision 2 is cut to 0 and gets a blank, so no minus stands before 0.00. Other precisions show
// all four decimals or the shortest exact form, so nothing is cut for them.
char signOf(int64_t value, int precision)
{
    int64_t cut = value;
    if (precision >= 0 && precision <= 3) {
        const int64_t unit = powerOfTen(4 - precision);
        cut = value / unit * unit;
    }
    return cut < 0 ? '-' : cut > 0 ? '+' : ' ';
}

QByteArray fitDiff(QByteArray text, int width)
{
    if (width > 0) {
        if (text.size() > width)
            text = text.right(width);
        else
            text = text.rightJustified(width, ' ');
    }
    return text;
}

bool isDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// A field's value, 0 when its characters are no number.
int64_t fieldValue(const QByteArray& field)
{
    if (field.isEmpty())
        return 0;
    for (char ch : field)
        if (!isDigit(ch))
            return 0;
    return field.toLongLong();
}

bool isIntegerText(const QByteArray& text)
{
    QByteArray t = text.trimmed();
    if (t.startsWith('+') || t.startsWith('-'))
        t = t.mid(1);
    if (t.isEmpty())
        return false;
    for (char ch : t)
        if (!isDigit(ch))
            return false;
    return true;
}

// The shared parser. timeSeparators: the characters that count as time
// separator; decimal: the decimal separator in force for this text.
TTimeValue parseTime(const QByteArray& input, const QByteArray& timeSeparators, char decimal)
{
    bool hasTimeSeparator = false;
    for (char ch : timeSeparators)
        hasTimeSeparator = hasTimeSeparator || input.contains(ch);
    // A minus anywhere in the text counts, and it has to be looked for before the ends are
    // stripped of non-digits below.
    const bool negative = input.contains('-');
    if (!hasTimeSeparator && !input.contains(decimal) && !negative && !isIntegerText(input))
        return 0;

    QByteArray text = input;
    while (!text.isEmpty() && !isDigit(text.back()))
        text.chop(1);
    while (!text.isEmpty() && !isDigit(text.front()))
        text.remove(0, 1);

    int64_t fraction = 0;
    // The fields are found by counting back from the decimal point, or from just past the end if
    // there is none: seconds at d - 2, minutes at d - 5, hours at d - 8. So each field but the
    // first needs two digits. "1:15.43" has d = 5 and adds up 4300 + 150000 + 600000 = 754300.
    qsizetype d = text.indexOf(decimal) + 1; // 1-based, 0 when absent
    if (d == 0) {
        d = text.size() + 1;
    } else {
        const QByteArray digits = text.mid(d);
        bool allDigits = !digits.isEmpty();
        for (char ch : digits)
            allDigits = allDigits && isDigit(ch);
        if (allDigits) {
            // Scales the digits to ten-thousandths, "5" to 5000 and "43" to 4300; digits after the
            // fourth are dropped.
            const int used = static_cast<int>(qMin<qsizetype>(digits.size(), 4));
            fraction = digits.left(used).toLongLong() * powerOfTen(4 - used);
        }
    }
    // Characters at 1-based positions.
    const auto at = [&](qsizetype from, qsizetype count) { return text.mid(from - 1, count); };

    int64_t result = fraction;
    if (d > 2)
        result += fieldValue(at(d - 2, 2)) * 10000;
    else if (d == 2)
        result += fieldValue(at(1, 1)) * 10000;

    // Asked again for the stripped text, because the stripping may have removed the separator that
    // was found in the input.
    bool textHasTimeSeparator = false;
    for (char ch : timeSeparators)
        textHasTimeSeparator = textHasTimeSeparator || text.contains(ch);
    if (d > 4 && textHasTimeSeparator) {
        if (d > 5)
            result += fieldValue(at(d - 5, 2)) * 600000;
        else
            result += fieldValue(at(1, 1)) * 600000;
        if (d > 7) {
            const int64_t hours = d > 8 ? fieldValue(at(d - 8, 2)) : fieldValue(at(1, 1));
            // 60 hours would be 2160000000, more than a 32-bit time can hold.
            if (hours > 59)
                return negative ? -kTimeOverflow : kTimeOverflow;
            result += hours * 36000000;
        }
    }
    // Beyond the range a time saturates at the overflow mark of its sign.
    return static_cast<TTimeValue>(std::clamp<int64_t>(negative ? -result : result, -kTimeOverflow, kTimeOverflow));
}

// Blanks around the number are ignored and unreadable text counts as 0; numbers out of range are
// left for encodeTime to reject.
int dayTimePart(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QTime encodeTime(int hours, int minutes, int seconds, int milliseconds)
{
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || milliseconds < 0
        || milliseconds > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return QTime(hours, minutes, seconds, milliseconds);
}

} // namespace

QByteArray KeTools::FormatTime(TTimeValue value, int precision, int width, char timeSeparator, char decimalChar,
                               bool leadingZeros)
{
    return formatTime(value, precision, width, timeSeparator, decimalChar, leadingZeros);
}

QByteArray KeTools::FormatTimeLocal(TTimeValue value, int precision, int width)
{
    const platform::LocaleSeparators locale = platform::localeSeparators();
    return formatTime(value, precision, width, toAnsiChar(locale.timeSeparator), toAnsiChar(locale.decimalSeparator),
                      false);
}

QByteArray KeTools::FormatTimeMode(TTimeValue value, int precision, int width, char timeSeparator, char decimalChar,
                                   bool zeroFill, bool secondsMode)
{
    return formatTimeMode(value, precision, width, timeSeparator, decimalChar, zeroFill, secondsMode);
}

QByteArray KeTools::FormatTimeDiff(TTimeValue value, int precision, int width)
{
    const int64_t wide = value;
    // Formatted without a width so that the padding lands in front of the sign: -15000 with
    // precision 1 and width 6 gives two blanks and "-1.5".
    const platform::LocaleSeparators locale = platform::localeSeparators();
    const QByteArray text = signOf(wide, precision)
        + formatTime(wide < 0 ? -wide : wide, precision, 0, toAnsiChar(locale.timeSeparator),
                     toAnsiChar(locale.decimalSeparator), false);
    return fitDiff(text, width);
}

QByteArray KeTools::FormatTimeDiffMode(TTimeValue value, int precision, int width, char timeSeparator,
                                       char decimalChar, bool zeroFill, bool secondsMode)
{
    const int64_t wide = value;
    const QByteArray text = signOf(wide, precision)
        + formatTimeMode(wide < 0 ? -wide : wide, precision, width - 1, timeSeparator, decimalChar, zeroFill,
                         secondsMode);
    return fitDiff(text, width);
}

TTimeValue KeTools::ParseTime(const QByteArray& text)
{
    const platform::LocaleSeparators locale = platform::localeSeparators();
    QByteArray timeSeparators(1, ':');
    const char localTime = toAnsiChar(locale.timeSeparator);
    if (localTime != ':')
        timeSeparators += localTime;
    const char localDecimal = toAnsiChar(locale.decimalSeparator);
    // The point still works under a locale with a decimal comma, as long as the text holds no
    // comma: "12.5" is then read with '.'.
    const char decimal = text.contains(localDecimal) ? localDecimal : '.';
    return parseTime(text, timeSeparators, decimal);
}

// Ignores the locale, so the same device text gives the same time under any regional setting.
TTimeValue KeTools::ParseDeviceTime(const QByteArray& text)
{
    return parseTime(text, QByteArrayLiteral(":"), '.');
}

QTime KeTools::ParseDayTime(const QString& input)
{
    if (input.contains(QLatin1String("AM")) || input.contains(QLatin1String("PM"))) {
        static const char* const formats[] = {"h:mm AP", "h:mm:ss AP", "h:mm:ss.zzz AP", "hAP", "h AP", "h:mmAP",
                                              "h:mm:ssAP"};
        const QString trimmed = input.trimmed();
        for (const char* format : formats) {
            const QTime time = QTime::fromString(trimmed, QLatin1String(format));
            if (time.isValid())
                return time;
        }
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(input));
    }

    const platform::LocaleSeparators locale = platform::localeSeparators();
    QString text = input;
    int milliseconds = 0;
    const qsizetype decimalAt = text.indexOf(locale.decimalSeparator);
    if (locale.decimalSeparator != locale.timeSeparator && decimalAt >= 0) {
        // Filled up on the right because the digits are a fraction: "5" means 500 milliseconds,
        // and "1234" is cut to 123.
        const QString digits = text.mid(decimalAt + 1).leftJustified(3, QLatin1Char('0')).left(3);
        milliseconds = dayTimePart(digits);
        text = text.left(decimalAt);
    }

    const QStringList parts = text.split(locale.timeSeparator);
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    // A single number means minutes, so "15" becomes 00:15:00. With separators the parts are
    // hours, minutes and seconds, and further parts are ignored.
    if (parts.size() == 1) {
        minutes = dayTimePart(parts.at(0));
    } else {
        hours = dayTimePart(parts.at(0));
        minutes = dayTimePart(parts.at(1));
        if (parts.size() > 2)
            seconds = dayTimePart(parts.at(2));
    }
    return encodeTime(hours, minutes, seconds, milliseconds);
}

TTimeValue KeTools::GetDayTime()
{
    const QTime now = platform::clockService().now().time();
    // Milliseconds are cut to hundredths of a second: 987 becomes 98 * 100 = 9800.
    return now.hour() * kTimeHour + now.minute() * kTimeMinute + now.second() * kTimeSecond
        + (now.msec() / 10) * 100;
}

void KeTools::StartStopwatch()
{
    StopwatchStart = GetDayTime();
}

// The wrapped difference keeps a run across midnight right, but a run of a full day or longer
// starts again from 0.
TTimeValue KeTools::GetStopwatch() const
{
    return DayTimeDiff(GetDayTime(), StopwatchStart);
}

TTimeValue KeTools::GetNextMinute()
{
    const QTime now = platform::clockService().now().time();
    // Rounds up to a full minute and skips one when it is too close: 10:15:30 gives 10:16:00,
    // 10:15:31 gives 10:17:00.
    const int64_t next = int64_t(now.hour()) * kTimeHour + int64_t(now.minute()) * kTimeMinute
        + (now.second() <= 30 ? kTimeMinute : 2 * kTimeMinute);
    // From 23:58:31 on the minute lies in the next day.
    return static_cast<TTimeValue>(floorMod(next, kTimeDay));
}

// Cuts downward, not toward zero: with precision 2 a difference of 12345 becomes 12300 and -12345
// becomes -12400. A precision outside 0 to 3 leaves the difference uncut.
TTimeValue KeTools::CutTimeDiff(TTimeValue a, TTimeValue b, int precision)
{
    const int64_t difference = int64_t(a) - int64_t(b);
    if (precision < 0 || precision > 3)
        return saturate(difference);
    const int64_t unit = powerOfTen(4 - precision);
    return saturate(difference - floorMod(difference, unit));
}

// If a is earlier than b, it is taken to lie on the next day: 00:10 minus 23:50 is 20 minutes. The
// result is never negative.
TTimeValue KeTools::DayTimeDiff(TTimeValue a, TTimeValue b)
{
    return static_cast<TTimeValue>(floorMod(int64_t(a) - int64_t(b), kTimeDay));
}

TTimeValue KeTools::DayTimeAdd(TTimeValue a, TTimeValue b)
{
    return static_cast<TTimeValue>(floorMod(int64_t(a) + int64_t(b), kTimeDay));
}
