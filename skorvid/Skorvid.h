#pragma once

// The exports of the display library Skorvid (libSkorvid.so).
//
// The program loads the library at run time and binds these thirteen functions
// by name, in the order of SkorvidExportNames. Every call updates the library's
// display model and sends the changed values at once as UDP text lines to the
// display software. Texts are zero-terminated UTF-16 strings owned by the
// caller and read only during the call; a text keeps at most
// SkorvidMaxTextLength units. Times are in 1/10000 s, dates are packed as
// year * 65536 + month * 256 + day. Where a function sends lines, its result is
// that of the last datagram: the number of bytes sent, or -1.
//
// The library is not thread-safe: call it from one thread only.

#include <cstdint>

#define SKORVID_EXPORT __attribute__((visibility("default")))

extern "C" {

// Copies the library's version text ("1, 0, 0, 6") with its terminator into
// buffer, which must hold at least SkorvidVersionBufferUnits units. When the
// library could not start (no UDP socket), the text is "No Version". Returns
// the number of units written, terminator included.
SKORVID_EXPORT int GetSkorvidVersion(char16_t* buffer) noexcept;

// Sets the destination address from a dotted IPv4 text (one to four parts,
// octal with a leading 0, hexadecimal with 0x) or a host name. A text that is
// neither an address nor a name that resolves leaves no destination: nothing
// is sent until another is set. Returns the new address in network byte
// order, 0 for none.
SKORVID_EXPORT std::uint32_t SetIP(const char16_t* address) noexcept;

// Sets the destination address to the directed broadcast address of the local
// network. Returns the new address in network byte order.
SKORVID_EXPORT std::uint32_t SetIPBroadcastNetwork() noexcept;

// Sets the destination UDP port to the low 16 bits of port. Returns the port in
// network byte order.
SKORVID_EXPORT std::uint16_t SetIPPort(std::int32_t port) noexcept;

// Sends the layout line of layouts 0, 3, 20, 33 and 34; any other value sends
// nothing and is returned as it is.
SKORVID_EXPORT std::int32_t SetNewLayout(std::int32_t layout) noexcept;

SKORVID_EXPORT std::int32_t SetMeeting(const char16_t* meetName, const char16_t* city,
                                       const char16_t* nation, std::int32_t meetDate) noexcept;

SKORVID_EXPORT std::int32_t SetSession(std::int32_t sessionNumber, const char16_t* sessionName) noexcept;

SKORVID_EXPORT std::int32_t SetEventData(const char16_t* eventName, const char16_t* discipline,
                                         std::int32_t startTime) noexcept;

// Slots 0 to 2; any other slot stores and sends nothing and returns slot - 2.
SKORVID_EXPORT std::int32_t SetRecordData(std::int32_t slot, const char16_t* recordType,
                                          const char16_t* recordName, std::int32_t recordDate,
                                          const char16_t* athleteLastName,
                                          const char16_t* athleteFirstName,
                                          const char16_t* athleteNation, const char16_t* clubName,
                                          std::int32_t recordTime) noexcept;

SKORVID_EXPORT std::int32_t SetHeat(std::int32_t heatNumber, const char16_t* heatName,
                                    const char16_t* description, std::int32_t startTime,
                                    std::int32_t distanceM, float speedMS, std::int32_t laps) noexcept;

// Index 0 to 999 (the host passes the lane number); any other index stores and
// sends nothing and returns 0.
SKORVID_EXPORT std::int32_t SetCompetitor(std::int32_t index, const char16_t* firstName,
                                          const char16_t* lastName, const char16_t* code,
                                          std::int32_t birthday, const char16_t* gender,
                                          const char16_t* nation, const char16_t* teamName,
                                          const char16_t* className, const char16_t* clubName,
                                          const char16_t* relayName, const char16_t* horseName,
                                          const char16_t* sponsor) noexcept;

// The display delays; a negative value keeps the stored delay and sends nothing.
SKORVID_EXPORT void SetSettings(std::int32_t finishTime, std::int32_t totalTime,
                                std::int32_t reactionTime, std::int32_t intermediateTime,
                                std::int32_t laneTime) noexcept;

// Time kinds: 0 Ready, 1 RunningTime, 2 FinishTime, 3 TotalTime, 4 ReactionTime,
// 5 IntermediateTime, 6 LaneTime. Another kind sends nothing.
SKORVID_EXPORT void CompetitorTime(std::int32_t index, std::int32_t kind, std::int32_t time,
                                   std::int32_t rank, std::int32_t lap, float points) noexcept;

}  // extern "C"

// The units the caller's version buffer must hold.
inline constexpr int SkorvidVersionBufferUnits = 255;
// The longest text a model field keeps, in UTF-16 units.
inline constexpr int SkorvidMaxTextLength = 254;

// Function-pointer types for binding the exports of a loaded library.
using GetSkorvidVersionFunction = decltype(&GetSkorvidVersion);
using SetIPFunction = decltype(&SetIP);
using SetIPBroadcastNetworkFunction = decltype(&SetIPBroadcastNetwork);
using SetIPPortFunction = decltype(&SetIPPort);
using SetNewLayoutFunction = decltype(&SetNewLayout);
using SetMeetingFunction = decltype(&SetMeeting);
using SetSessionFunction = decltype(&SetSession);
using SetEventDataFunction = decltype(&SetEventData);
using SetRecordDataFunction = decltype(&SetRecordData);
using SetHeatFunction = decltype(&SetHeat);
using SetCompetitorFunction = decltype(&SetCompetitor);
using SetSettingsFunction = decltype(&SetSettings);
using CompetitorTimeFunction = decltype(&CompetitorTime);

// The export names in the order in which the host binds them.
inline constexpr const char* SkorvidExportNames[13] = {
    "GetSkorvidVersion", "SetIP",        "SetIPBroadcastNetwork", "SetIPPort",
    "SetNewLayout",      "SetMeeting",   "SetSession",            "SetEventData",
    "SetRecordData",     "SetHeat",      "SetCompetitor",         "SetSettings",
    "CompetitorTime"};
