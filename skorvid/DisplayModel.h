#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace skorvid {

// A text field of the display model: up to 254 UTF-16 units and a terminator,
// held in place so that storing a text never allocates.
class FixedText {
public:
    static constexpr std::size_t MaxLength = 254;

    // Keeps the text up to MaxLength units, never ending between the halves of
    // a surrogate pair. A null pointer stores an empty text.
    void assign(const char16_t* text) noexcept;
    void assign(std::u16string_view text) noexcept;

    std::u16string_view view() const noexcept { return {m_units.data(), m_length}; }

private:
    std::array<char16_t, MaxLength + 1> m_units{};
    std::size_t m_length = 0;
};

struct DisplayCompetitor {
    FixedText firstName, lastName, code;
    std::int32_t birthday = 0;
    FixedText gender, nation, teamName, className, clubName, relayName, horseName, sponsor;
    std::int32_t finishTime = -1;
    std::int32_t totalTime = -1;
    std::int32_t reactionTime = -1;
    std::int32_t intermediateTime = -1;
    std::int32_t laneTime = -1;
    std::int32_t rank = -1;
    std::int32_t lap = 0;
    float points = 0;
    std::int32_t lastTimeKind = -1;
};

struct DisplayRecord {
    FixedText recordType, recordName;
    std::int32_t recordDate = 0;
    FixedText athleteLastName, athleteFirstName, athleteNation, clubName;
    std::int32_t recordTime = -1;
};

struct DisplayHeat {
    static constexpr std::int32_t CompetitorCount = 1000;

    std::int32_t heatNumber = -1;
    FixedText heatName, description;
    std::int32_t startTime = -1;
    std::int32_t distanceM = -1;
    float speedMS = 0;
    std::int32_t laps = 0;
    std::array<DisplayCompetitor, CompetitorCount> competitors;
};

struct DisplayEvent {
    static constexpr std::int32_t RecordCount = 3;

    FixedText eventName, discipline;
    std::int32_t startTime = -1;
    DisplayHeat heat;
    std::array<DisplayRecord, RecordCount> records;
};

struct DisplaySession {
    std::int32_t sessionNumber = -1;
    FixedText sessionName;
    DisplayEvent event;
};

// The whole display model: one meet with its session, event, three records,
// heat and 1000 competitors. Built once; large, so keep it on the heap.
struct DisplayRoot {
    FixedText meetName, city, nation;
    std::int32_t meetDate = 0;
    // Finish, total, reaction, intermediate and lane time; unset until the
    // host sends its delays.
    std::array<std::int32_t, 5> delays{-1, -1, -1, -1, -1};
    DisplaySession session;
};

}  // namespace skorvid
