/*
 * Checks how KeTools writes and reads times, reads the clock and calculates with times of day, as
 * one table of cases run under a point locale and a comma locale. Time values count
 * ten-thousandths of a second, so 12345 is 1.2345 s and a day is 864000000. Each case turns its
 * input into bytes through its own function, and the single test compares these with the expected
 * text. Separators and clock are shared state: the fixture sets the separators around each run,
 * and the clock cases put up a fixed clock and withdraw it themselves.
 */
#include "foundations/KeTools.h"

#include "platform/ClockService.h"
#include "platform/LocaleService.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace {

// Its magnitude, 2147483648, has no positive counterpart in the type, so code that simply negates
// it overflows. The formatter cases expect it as -59:39:08.3648, one unit beyond the largest
// value's 59:39:08.3647.
constexpr TTimeValue kMostNegative = std::numeric_limits<TTimeValue>::min();

// One case of the time texts and the day arithmetic. The input goes to run;
// a "local" case uses the operator's decimal separator, so under the comma
// locale its input and expected text are written with "," in place of ".".
// expectedComma, when given, replaces the expected text under the comma locale.
struct TimeCase {
    const char* label;
    bool local;
    // Left empty where run has its values built in and ignores its argument.
    QByteArray input;
    // Returns bytes whatever the checked function returns, so texts, numbers and a caught
    // exception can all stand in one table.
    std::function<QByteArray(const QByteArray&)> run;
    QByteArray expected;
    // Empty means "not given", so a case cannot use this field to expect an empty text under the
    // comma locale.
    QByteArray expectedComma = {};
};

// Takes 64 bits so that any time value passes through unchanged before it becomes decimal text.
QByteArray num(qint64 value)
{
    return QByteArray::number(value);
}

// Fixes ":" and "." as separators, so these cases must give the same text under both locales. The
// arguments are captured by value because the returned function runs after this one has ended.
auto formatTime(TTimeValue value, int precision, int width, bool leadingZeros)
{
    return [=](const QByteArray&) { return KeTools::FormatTime(value, precision, width, ':', '.', leadingZeros); };
}

// The user parser takes its separators from the locale, which is why most of its cases are marked
// local. The result is compared as a count of units: "34.5" gives 345000.
auto parseTime()
{
    return [](const QByteArray& text) { return num(KeTools::ParseTime(text)); };
}

// Its cases are not marked local: the input keeps its point under the comma locale and must still
// be understood.
auto parseDeviceTime()
{
    return [](const QByteArray& text) { return num(KeTools::ParseDeviceTime(text)); };
}

auto parseDayTime()
{
    return [](const QByteArray& text) -> QByteArray {
        // A refused text becomes an ordinary expected value, so "24:00" can stand in the table
        // beside the accepted times. Another exception type would still fail the test.
        try {
            // The blank before the milliseconds keeps a point out of the expected text, which the
            // comma run would otherwise replace: "8:30:15.5" gives "08:30:15 500" under both
            // locales.
            return KeTools::ParseDayTime(QString::fromLatin1(text)).toString(QStringLiteral("HH:mm:ss zzz")).toLatin1();
        } catch (const EConvertError&) {
            return "EConvertError";
        }
    };
}

// Runs fn with the clock standing at the given time of day.
template <typename Fn>
auto atClock(const char* time, Fn fn)
{
    // Only the pointer to the time text is captured, so callers must pass a text that outlives the
    // table, such as a literal.
    return [=](const QByteArray&) {
        // The date matters only to a case that moves the clock on; the stopwatch case continues on
        // 16 March.
        platform::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime::fromString(QLatin1String(time), "HH:mm:ss.zzz")));
        platform::setClockService(&clock);
        // fn must run while the clock is registered. It gets the clock itself as well, so that it
        // can move the time between two calls.
        const QByteArray result = num(fn(clock));
        // The clock is a local object, so its pointer is withdrawn before the object goes out of
        // scope.
        platform::setClockService(nullptr);
        return result;
    };
}

// Builds the table anew at each call. Formatter cases cut and never round: 1234567 is 123.4567 s
// and gives "2:03.45" with two decimals. A width that is too small keeps the right end, so
// "1:23.45" in width 4 becomes "3.45". Precision -1 shows just the decimals needed: 50000 gives
// "5" and 5 gives "0.0005". In the parser cases, digits without a separator count as seconds and
// only the last two are kept, so "1234" gives 340000.
std::vector<TimeCase> timeCases()
{
    // Results beyond the type saturate: 59:59:59.9999 would be 2159999999 and becomes 2147483647.
    // Day arithmetic wraps at 864000000 instead: 100000 - 863900000 + 864000000 is 200000, and
    // twice 2147483647 less four days is 838967294, which needs a sum wider than 32 bits.
    // CutTimeDiff cuts downward, so -40 at two decimals becomes -100, while FormatTimeDiff shows
    // the same difference as " 0.00". The next minute skips one from second 31 on: 12:00:30.990
    // gives 12:01, 12:00:31 gives 12:02.
    return {
        // The formatter: cut digits, fields only as far as the value or width reach.
        {"2:03.45", false, {}, formatTime(1234567, 2, 0, false), "2:03.45"},
        {"width 12 with zeros", false, {}, formatTime(12345, 3, 12, true), "00:00:01.234"},
        {"width 12 without zeros", false, {}, formatTime(12345, 3, 12, false), "       1.234"},
        {"width 10 one decimal", false, {}, formatTime(834500, 1, 10, false), "    1:23.4"},
        {"cut on the left", false, {}, formatTime(834500, 2, 4, false), "3.45"},
        {"negative no width", false, {}, formatTime(-12345, 2, 0, false), "-1.23"},
        {"negative sign in first position", false, {}, formatTime(-12345, 2, 6, false), "- 1.23"},
        {"negative without room for the sign", false, {}, formatTime(-12345, 2, 4, false), "1.23"},
        {"auto 0", false, {}, formatTime(0, -1, 0, false), "0"},
        {"auto 5", false, {}, formatTime(5, -1, 0, false), "0.0005"},
        {"auto 5 s", false, {}, formatTime(50000, -1, 0, false), "5"},
        {"auto minute", false, {}, formatTime(600000, -1, 0, false), "1:00"},
        {"auto hour", false, {}, formatTime(36000000, -1, 0, false), "1:00:00"},
        {"auto end of day", false, {}, formatTime(863999999, -1, 0, false), "23:59:59.9999"},
        {"auto largest", false, {}, formatTime(2147483647, -1, 0, false), "59:39:08.3647"},
        {"auto most negative", false, {}, formatTime(kMostNegative, -1, 0, false), "-59:39:08.3648"},
        {"auto 0 width 5", false, {}, formatTime(0, -1, 5, false), "    0"},
        {"0 with precision 2", false, {}, formatTime(0, 2, 0, false), "0.00"},
        {"leading zeros without width", false, {}, formatTime(99999, 2, 0, true), "9.99"},
        {"tens of hours not reduced", false, {}, formatTime(900000000, 0, 0, false), "25:00:00"},
        {"separators given", false, {}, [](const QByteArray&) { return KeTools::FormatTime(1234567, 2, 0, '.', ',', false); }, "2.03,45"},

        // The operator's separators.
        {"local form", true, {}, [](const QByteArray&) { return KeTools::FormatTimeLocal(1234567, 2, 0); }, "2:03.45"},

        // Signed differences.
        {"diff below the unit", true, {}, [](const QByteArray&) { return KeTools::FormatTimeDiff(-40, 2, 0); }, " 0.00"},
        {"diff positive", true, {}, [](const QByteArray&) { return KeTools::FormatTimeDiff(12345, 2, 0); }, "+1.23"},
        {"diff width 8", true, {}, [](const QByteArray&) { return KeTools::FormatTimeDiff(-12345, 2, 8); }, "   -1.23"},
        {"diff whole seconds", true, {}, [](const QByteArray&) { return KeTools::FormatTimeDiff(-10000, 0, 0); }, "-1"},
        {"diff most negative", true, {}, [](const QByteArray&) { return KeTools::FormatTimeDiff(kMostNegative, -1, 0); }, "-59:39:08.3648"},
        {"diff mode seconds", false, {}, [](const QByteArray&) { return KeTools::FormatTimeDiffMode(-12345, 2, 8, ':', '.', true, true); }, "-0001.23"},
        {"diff mode clock form", false, {}, [](const QByteArray&) { return KeTools::FormatTimeDiffMode(834500, 1, 0, ':', '.', false, false); }, "+1:23.4"},

        // Seconds mode.
        {"seconds cut", false, {}, [](const QByteArray&) { return KeTools::FormatTimeMode(10567, 2, 0, ':', '.', false, true); }, "1.05"},
        {"seconds of an hour", false, {}, [](const QByteArray&) { return KeTools::FormatTimeMode(36000000, 0, 0, ':', '.', false, true); }, "3600"},
        {"seconds zero fill", false, {}, [](const QByteArray&) { return KeTools::FormatTimeMode(12345, 2, 8, ':', '.', true, true); }, "00001.23"},
        {"seconds without fill", false, {}, [](const QByteArray&) { return KeTools::FormatTimeMode(12345, 2, 8, ':', '.', false, true); }, "1.23"},
        {"seconds auto precision", false, {}, [](const QByteArray&) { return KeTools::FormatTimeMode(12345, -1, 0, ':', '.', false, true); }, "Wrong Precision"},
        {"seconds wrong precision cut", false, {}, [](const QByteArray&) { return KeTools::FormatTimeMode(12345, 5, 5, ':', '.', true, true); }, "ision"},
        {"mode off is the formatter", false, {}, [](const QByteArray&) { return KeTools::FormatTimeMode(12345, 3, 12, ':', '.', true, false); }, "00:00:01.234"},

        // The user parser.
        {"h:mm:ss.f", true, "1:02:03.5", parseTime(), "37235000"},
        {"mm:ss.f", true, "12:34.5", parseTime(), "7545000"},
        {"m:ss.f", true, "2:34.5", parseTime(), "1545000"},
        {"ss.f", true, "34.5", parseTime(), "345000"},
        {"s.f", true, "4.5", parseTime(), "45000"},
        {"leading decimal", true, ".5", parseTime(), "50000"},
        {"mm:ss", true, "12:34", parseTime(), "7540000"},
        {"integer keeps two digits", true, "1234", parseTime(), "340000"},
        {"single digit", true, "5", parseTime(), "50000"},
        {"long fraction cut", true, "1.123456", parseTime(), "11234"},
        {"short fraction", true, "1.05", parseTime(), "10500"},
        {"negative", true, "-1:00", parseTime(), "-600000"},
        {"letters", true, "abc", parseTime(), "0"},
        {"letter inside", true, "12a34.5", parseTime(), "345000"},
        {"surrounding blanks", true, " 1:02:03.4567 ", parseTime(), "37234567"},
        {"hours above 59", true, "99:00:00", parseTime(), "2147483647"},
        {"negative hours above 59", true, "-99:00:00", parseTime(), "-2147483647"},
        {"beyond the type saturates", true, "59:59:59.9999", parseTime(), "2147483647"},
        {"negative beyond the type saturates at the negative mark", true, "-59:99:99.9999", parseTime(), "-2147483647"},
        {"device negative beyond the type", false, "-59:99:99.9999", parseDeviceTime(), "-2147483647"},
        {"fixed positions", true, "1:2:3", parseTime(), "0"},
        {"separator only", true, ":", parseTime(), "0"},
        {"comma decimal", false, "1,5", parseTime(), "0", "15000"},

        // The device parser knows only ":" and ".".
        {"device h:mm:ss.f", false, "1:02:03.5", parseDeviceTime(), "37235000"},
        {"device comma", false, "1,5", parseDeviceTime(), "0"},
        {"device console day time", false, "12:34:56.7890", parseDeviceTime(), "452967890"},

        // Day times of imported files.
        {"day h:mm", true, "8:30", parseDayTime(), "08:30:00 000"},
        {"day h:mm:ss.f", true, "8:30:15.5", parseDayTime(), "08:30:15 500"},
        {"day fraction cut to ms", true, "8:30:15.1234", parseDayTime(), "08:30:15 123"},
        {"day minutes only", true, "45", parseDayTime(), "00:45:00 000"},
        {"day 90 minutes", true, "90", parseDayTime(), "EConvertError"},
        {"day hour 24", true, "24:00", parseDayTime(), "EConvertError"},
        {"day PM", false, "8:30 PM", parseDayTime(), "20:30:00 000"},

        // Clock, stopwatch and next minute.
        {"clock in hundredths", false, {}, atClock("12:34:56.789", [](auto&) { return KeTools::GetDayTime(); }), "452967800"},
        {"next minute at :30.99", false, {}, atClock("12:00:30.990", [](auto&) { return KeTools::GetNextMinute(); }), "432600000"},
        {"next minute at :31", false, {}, atClock("12:00:31.000", [](auto&) { return KeTools::GetNextMinute(); }), "433200000"},
        {"next minute wraps at midnight", false, {}, atClock("23:58:31.000", [](auto&) { return KeTools::GetNextMinute(); }), "0"},
        {"next minute after midnight", false, {}, atClock("23:59:45.000", [](auto&) { return KeTools::GetNextMinute(); }), "600000"},
        {"stopwatch across midnight", false, {}, atClock("23:59:59.990", [](platform::FixedClock& clock) {
             // The start is kept in this object, so both stopwatch calls must go to the same one.
             KeTools tools;
             tools.StartStopwatch();
             // From 23:59:59.990 to 00:00:00.040 on the next date are 50 ms, which is 500 units; a
             // plain difference of the two times of day would be negative.
             clock.set(QDateTime(QDate(2024, 3, 16), QTime(0, 0, 0, 40)));
             return tools.GetStopwatch();
         }), "500"},

        // Cut differences and day arithmetic.
        {"cut negative down", false, {}, [](const QByteArray&) { return num(KeTools::CutTimeDiff(0, 40, 2)); }, "-100"},
        {"cut positive", false, {}, [](const QByteArray&) { return num(KeTools::CutTimeDiff(12345, 0, 2)); }, "12300"},
        {"cut exact", false, {}, [](const QByteArray&) { return num(KeTools::CutTimeDiff(0, 12300, 2)); }, "-12300"},
        {"cut precision 4", false, {}, [](const QByteArray&) { return num(KeTools::CutTimeDiff(0, 40, 4)); }, "-40"},
        {"cut automatic", false, {}, [](const QByteArray&) { return num(KeTools::CutTimeDiff(0, 40, -1)); }, "-40"},
        {"cut beyond the type", false, {}, [](const QByteArray&) { return num(KeTools::CutTimeDiff(2147483647, -10000, 0)); }, "2147483647"},
        {"diff across midnight", false, {}, [](const QByteArray&) { return num(KeTools::DayTimeDiff(100000, 863900000)); }, "200000"},
        {"diff same day", false, {}, [](const QByteArray&) { return num(KeTools::DayTimeDiff(863900000, 100000)); }, "863800000"},
        {"add back over midnight", false, {}, [](const QByteArray&) { return num(KeTools::DayTimeAdd(100000, -200000)); }, "863900000"},
        {"add over midnight", false, {}, [](const QByteArray&) { return num(KeTools::DayTimeAdd(863900000, 200000)); }, "100000"},
        {"add whole days back", false, {}, [](const QByteArray&) { return num(KeTools::DayTimeAdd(0, -864000000)); }, "0"},
        {"add without overflow", false, {}, [](const QByteArray&) { return num(KeTools::DayTimeAdd(2147483647, 2147483647)); }, "838967294"},
        {"diff without overflow", false, {}, [](const QByteArray&) { return num(KeTools::DayTimeDiff(2147483647, kMostNegative)); }, "838967295"},
    };
}

struct LocaleUnderTest {
    // Appears only in failure messages; the test's own name is made from comma.
    const char* name;
    platform::LocaleSeparators separators;
    // Not derived from separators, so the two must be kept in step: it decides whether the test
    // rewrites the points of local cases.
    bool comma;
};

// Runs the whole table once for each locale. The cases read the separators when they run, so
// setting them before the test body is enough.
class TimeTexts : public ::testing::TestWithParam<LocaleUnderTest> {
protected:
    void SetUp() override { platform::setLocaleSeparators(GetParam().separators); }
    // Runs after a failed check too, so the comma does not leak into later tests.
    void TearDown() override { platform::resetLocaleSeparators(); }
};

TEST_P(TimeTexts, EdgeCases)
{
    const bool comma = GetParam().comma;
    for (const TimeCase& c : timeCases()) {
        // The case is const and its texts serve as patterns, so the replacement works on copies.
        QByteArray input = c.input;
        QByteArray expected = c.expected;
        // Only the decimal separator differs between the two locales, so colons stay. "1:02:03.5"
        // goes in as "1:02:03,5", while its expected "37235000" has no point and remains as it is.
        if (comma && c.local) {
            input.replace('.', ',');
            expected.replace('.', ',');
        }
        // Comes after the replacement so that the special text wins. "1,5" gives 0 under the point
        // locale, where the comma is no separator, and 15000 under the comma locale.
        if (comma && !c.expectedComma.isEmpty())
            expected = c.expectedComma;
        // A failed case does not end the loop, so one run reports all failing cases, each with its
        // label and the input really used.
        EXPECT_EQ(c.run(input), expected) << c.label << " [" << GetParam().name << "] input \"" << input.constData()
                                          << "\"";
    }
}

// The test names end in Comma or Point. They must be unique, so a third locale needs another way
// of naming, as comma can tell only two apart.
INSTANTIATE_TEST_SUITE_P(Locales, TimeTexts,
                         ::testing::Values(LocaleUnderTest{"colon and point", {QLatin1Char(':'), QLatin1Char('.')}, false},
                                           LocaleUnderTest{"comma decimal", {QLatin1Char(':'), QLatin1Char(',')}, true}),
                         [](const auto& info) { return info.param.comma ? std::string("Comma") : std::string("Point"); });

} // namespace
