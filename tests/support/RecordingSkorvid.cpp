// A display library for tests: it exports the thirteen functions of the real
// one, sends nothing and records every call as one text line; SetIP answers
// as the real one does. Its version
// text can be changed, and a build without SetSettings stands for a library
// that lacks an export.

#include "skorvid/Destination.h"
#include "skorvid/Skorvid.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Guards version and calls, which the exported functions share. std::mutex is not recursive, so a
// function that already holds it must not call record().
std::mutex mutex;
std::u16string version = u"1, 0, 0, 6";
std::string calls;

// Encodes one UTF-16 unit at a time up to the terminator: one byte below 0x80, two below 0x800 and
// three from there on. A null pointer gives an empty string, just as an empty text does, so a
// caller that must tell the two apart has to test for null first.
std::string utf8(const char16_t* text)
{
    std::string out;
    for (; text && *text; ++text) {
        const char16_t c = *text;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The upper bits go behind the 0xC0 mark and the low six behind 0x80, so 0xE5 becomes
            // 0xC3 0xA5.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Split into four, six and six bits: 0x20AC becomes 0xE2 0x82 0xAC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Keeps a null pointer and an empty text apart in the recorded line: the first shows as "(null)",
// the second as nothing after its separator.
std::string field(const char16_t* text)
{
    return text ? utf8(text) : std::string("(null)");
}

std::string number(long long value)
{
    return std::to_string(value);
}

std::string decimal(float value)
{
    char buffer[32];
    // Fixed at two decimals, so 1.5 is recorded as "1.50"; snprintf cuts a longer text to the 31
    // characters that fit before the terminator.
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

void record(const std::string& name, const std::vector<std::string>& arguments)
{
    // Held until the whole line is written, so that calls from two threads cannot mix their parts.
    // SetIPPort with 2000 leaves "SetIPPort|2000"; a call without arguments leaves just its name.
    std::lock_guard<std::mutex> lock(mutex);
    calls += name;
    for (const std::string& argument : arguments)
        calls += '|' + argument;
    calls += '\n';
}

} // namespace

extern "C" {

// The test's controls: the version text the library reports, and the calls
// recorded since the last clear, one line each, arguments after '|'.
SKORVID_EXPORT void RecordingSkorvidSetVersion(const char16_t* text) noexcept
{
    std::lock_guard<std::mutex> lock(mutex);
    // Keeps a copy, so the caller's text may go away afterwards; null counts as an empty version.
    version = text ? text : u"";
}

SKORVID_EXPORT const char* RecordingSkorvidCalls() noexcept
{
    // Points into the shared string itself. A later recorded call or a clear can change or move
    // that text, so copy it before calling the library again.
    return calls.c_str();
}

SKORVID_EXPORT void RecordingSkorvidClear() noexcept
{
    std::lock_guard<std::mutex> lock(mutex);
    // The version text set by a test stays in force; a clear empties just the record.
    calls.clear();
}

int GetSkorvidVersion(char16_t* buffer) noexcept
{
    // Takes the lock and appends its own line instead of using record(), which would try to lock
    // the same mutex again.
    std::lock_guard<std::mutex> lock(mutex);
    // Holds one unit back for the terminator, so a longer version is cut and the caller's buffer
    // needs at most SkorvidVersionBufferUnits units.
    const std::u16string text = version.substr(0, SkorvidVersionBufferUnits - 1);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
    calls += "GetSkorvidVersion\n";
    // The count includes the terminator: the ten units of "1, 0, 0, 6" answer 11, and an empty
    // version answers 1.
    return static_cast<int>(text.size() + 1);
}

std::uint32_t SetIP(const char16_t* address) noexcept
{
    record("SetIP", {field(address)});
    // A null address is recorded as "(null)" but resolved as an empty text; an address that
    // resolves to nothing answers 0.
    return skorvid::resolveAddress(address ? utf8(address) : std::string()).value_or(0);
}

std::uint32_t SetIPBroadcastNetwork() noexcept
{
    record("SetIPBroadcastNetwork", {});
    return 0;
}

std::uint16_t SetIPPort(std::int32_t port) noexcept
{
    record("SetIPPort", {number(port)});
    return 0;
}

std::int32_t SetNewLayout(std::int32_t layout) noexcept
{
    record("SetNewLayout", {number(layout)});
    return 0;
}

std::int32_t SetMeeting(const char16_t* meetName, const char16_t* city, const char16_t* nation,
                        std::int32_t meetDate) noexcept
{
    record("SetMeeting", {field(meetName), field(city), field(nation), number(meetDate)});
    return 0;
}

std::int32_t SetSession(std::int32_t sessionNumber, const char16_t* sessionName) noexcept
{
    record("SetSession", {number(sessionNumber), field(sessionName)});
    return 0;
}

std::int32_t SetEventData(const char16_t* eventName, const char16_t* discipline, std::int32_t startTime) noexcept
{
    record("SetEventData", {field(eventName), field(discipline), number(startTime)});
    return 0;
}

std::int32_t SetRecordData(std::int32_t slot, const char16_t* recordType, const char16_t* recordName,
                           std::int32_t recordDate, const char16_t* athleteLastName,
                           const char16_t* athleteFirstName, const char16_t* athleteNation,
                           const char16_t* clubName, std::int32_t recordTime) noexcept
{
    record("SetRecordData", {number(slot), field(recordType), field(recordName), number(recordDate),
                             field(athleteLastName), field(athleteFirstName), field(athleteNation),
                             field(clubName), number(recordTime)});
    return 0;
}

std::int32_t SetHeat(std::int32_t heatNumber, const char16_t* heatName, const char16_t* description,
                     std::int32_t startTime, std::int32_t distanceM, float speedMS, std::int32_t laps) noexcept
{
    // The speed goes through decimal() and the other numbers through number(), so a speed of 2
    // reads "2.00" while a lap count of 2 reads "2".
    record("SetHeat", {number(heatNumber), field(heatName), field(description), number(startTime),
                       number(distanceM), decimal(speedMS), number(laps)});
    return 0;
}

std::int32_t SetCompetitor(std::int32_t index, const char16_t* firstName, const char16_t* lastName,
                           const char16_t* code, std::int32_t birthday, const char16_t* gender,
                           const char16_t* nation, const char16_t* teamName, const char16_t* className,
                           const char16_t* clubName, const char16_t* relayName, const char16_t* horseName,
                           const char16_t* sponsor) noexcept
{
    // Thirteen fields in the order of the parameters; a null text still fills its place, so later
    // fields do not shift.
    record("SetCompetitor", {number(index), field(firstName), field(lastName), field(code), number(birthday),
                             field(gender), field(nation), field(teamName), field(className), field(clubName),
                             field(relayName), field(horseName), field(sponsor)});
    return 0;
}

#ifndef RECORDING_SKORVID_WITHOUT_SET_SETTINGS
void SetSettings(std::int32_t finishTime, std::int32_t totalTime, std::int32_t reactionTime,
                 std::int32_t intermediateTime, std::int32_t laneTime) noexcept
{
    record("SetSettings", {number(finishTime), number(totalTime), number(reactionTime), number(intermediateTime),
                           number(laneTime)});
}
#endif

void CompetitorTime(std::int32_t index, std::int32_t kind, std::int32_t time, std::int32_t rank,
                    std::int32_t lap, float points) noexcept
{
    record("CompetitorTime", {number(index), number(kind), number(time), number(rank), number(lap),
                              decimal(points)});
}

} // extern "C"
