#pragma once

#include "skorvid/BroadcastAddress.h"
#include "skorvid/DatagramSender.h"
#include "skorvid/Destination.h"
#include "skorvid/DisplayModel.h"
#include "skorvid/LineEncoder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace skorvid {

// The display library behind its exports: keeps the display model, turns every
// change into lines and sends each line at once through the sender to the
// current destination. One method per export, with the export's arguments and
// result; the exports only forward to the one instance.
// Copies a version text with its terminator into buffer; returns the units
// written, terminator included, or 0 for a null buffer.
int copyVersionText(std::u16string_view text, char16_t* buffer) noexcept;

class DisplayLibrary {
public:
    using AddressLister = std::function<std::optional<std::vector<InterfaceAddress>>()>;

    static constexpr std::u16string_view VersionText = u"1, 0, 0, 6";
    static constexpr std::u16string_view NoVersionText = u"No Version";

    // Builds the model; the destination starts at 127.0.0.1, port 26. The
    // lister gives the machine's interface addresses for the broadcast address.
    DisplayLibrary(DatagramSender& sender, AddressLister lister);

    int getSkorvidVersion(char16_t* buffer) const noexcept;
    std::uint32_t setIP(const char16_t* address) noexcept;
    std::uint32_t setIPBroadcastNetwork() noexcept;
    std::uint16_t setIPPort(std::int32_t port) noexcept;
    std::int32_t setNewLayout(std::int32_t layout) noexcept;
    std::int32_t setMeeting(const char16_t* meetName, const char16_t* city, const char16_t* nation,
                            std::int32_t meetDate) noexcept;
    std::int32_t setSession(std::int32_t sessionNumber, const char16_t* sessionName) noexcept;
    std::int32_t setEventData(const char16_t* eventName, const char16_t* discipline,
                              std::int32_t startTime) noexcept;
    std::int32_t setRecordData(std::int32_t slot, const char16_t* recordType, const char16_t* recordName,
                               std::int32_t recordDate, const char16_t* athleteLastName,
                               const char16_t* athleteFirstName, const char16_t* athleteNation,
                               const char16_t* clubName, std::int32_t recordTime) noexcept;
    std::int32_t setHeat(std::int32_t heatNumber, const char16_t* heatName, const char16_t* description,
                         std::int32_t startTime, std::int32_t distanceM, float speedMS,
                         std::int32_t laps) noexcept;
    std::int32_t setCompetitor(std::int32_t index, const char16_t* firstName, const char16_t* lastName,
                               const char16_t* code, std::int32_t birthday, const char16_t* gender,
                               const char16_t* nation, const char16_t* teamName, const char16_t* className,
                               const char16_t* clubName, const char16_t* relayName,
                               const char16_t* horseName, const char16_t* sponsor) noexcept;
    void setSettings(std::int32_t finishTime, std::int32_t totalTime, std::int32_t reactionTime,
                     std::int32_t intermediateTime, std::int32_t laneTime) noexcept;
    void competitorTime(std::int32_t index, std::int32_t kind, std::int32_t time, std::int32_t rank,
                        std::int32_t lap, float points) noexcept;

    const DisplayRoot& root() const noexcept { return *m_root; }
    const Destination& destination() const noexcept { return m_destination; }

private:
    // Starts a line "object TAB key TAB" and its numbered forms
    // "RecordN TAB key TAB" and "Competitor TAB n TAB key TAB".
    LineEncoder& line(std::string_view object, std::string_view key) noexcept;
    LineEncoder& recordLine(std::int32_t slot, std::string_view key) noexcept;
    LineEncoder& competitorLine(std::int32_t index, std::string_view key) noexcept;
    int send(std::string_view bytes) noexcept;

    DatagramSender& m_sender;
    AddressLister m_lister;
    std::unique_ptr<DisplayRoot> m_root;
    Destination m_destination;
    LineEncoder m_encoder;
};

}  // namespace skorvid
