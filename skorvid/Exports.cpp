// The library's exports: one application object, set up when the library is
// loaded and torn down when it is unloaded, to which every export forwards.

#include "skorvid/Skorvid.h"

#include "skorvid/DisplayLibrary.h"
#include "skorvid/InterfaceAddresses.h"
#include "skorvid/UdpSender.h"

#include <cstdio>
#include <memory>

namespace {

using skorvid::DisplayLibrary;

// The order of the members matters: the library holds a reference to the sender, so the sender
// must be built before it and destroyed after it.
struct Application {
    skorvid::UdpSender sender;
    DisplayLibrary library{sender, &skorvid::localInterfaceAddresses};
};

// Runs while the library is being loaded, where an escaping exception would end the host process.
// Failure is therefore turned into a null pointer, which every export checks for.
std::unique_ptr<Application> createApplication() noexcept
{
    try {
        auto application = std::make_unique<Application>();
        // The library stays loadable so that the host can ask for its version,
        // which reads "No Version" now; say why once.
        if (!application->sender.isOpen())
            std::fprintf(stderr, "Skorvid: %s\n", application->sender.error().c_str());
        return application;
    } catch (...) {
        std::fputs("Skorvid: not enough memory for the display model\n", stderr);
        return nullptr;
    }
}

// Built once and never replaced, so a failed creation lasts until the library is loaded again. The
// exports take no lock, and those that send lines share one model and one encoder, so their calls
// must not overlap.
const std::unique_ptr<Application> application = createApplication();

}  // namespace

extern "C" {

// "No Version" has two sources: no application object here, or a sender whose socket is not open,
// which the library checks itself. The buffer needs room for 11 units in either case.
int GetSkorvidVersion(char16_t* buffer) noexcept
{
    if (application)
        return application->library.getSkorvidVersion(buffer);
    return skorvid::copyVersionText(DisplayLibrary::NoVersionText, buffer);
}

// Returns 0 both without an application and for a text that gives no address.
std::uint32_t SetIP(const char16_t* address) noexcept
{
    return application ? application->library.setIP(address) : 0;
}

// When the interfaces cannot be listed, the result is the address already in use, so a nonzero
// value does not prove that it is a broadcast address.
std::uint32_t SetIPBroadcastNetwork() noexcept
{
    return application ? application->library.setIPBroadcastNetwork() : 0;
}

// The result is the port in network byte order. It is also 0 when the low 16 bits of the argument
// are 0, as with 65536.
std::uint16_t SetIPPort(std::int32_t port) noexcept
{
    return application ? application->library.setIPPort(port) : 0;
}

// -1 also comes back when no destination is set. A layout without a line returns its own number.
std::int32_t SetNewLayout(std::int32_t layout) noexcept
{
    return application ? application->library.setNewLayout(layout) : -1;
}

std::int32_t SetMeeting(const char16_t* meetName, const char16_t* city, const char16_t* nation,
                        std::int32_t meetDate) noexcept
{
    return application ? application->library.setMeeting(meetName, city, nation, meetDate) : -1;
}

std::int32_t SetSession(std::int32_t sessionNumber, const char16_t* sessionName) noexcept
{
    return application ? application->library.setSession(sessionNumber, sessionName) : -1;
}

std::int32_t SetEventData(const char16_t* eventName, const char16_t* discipline, std::int32_t startTime) noexcept
{
    return application ? application->library.setEventData(eventName, discipline, startTime) : -1;
}

// A refused slot can be told from the -1 used here: it returns slot - 2, and only the valid slots
// 0, 1 and 2 would map to -2, -1 and 0.
std::int32_t SetRecordData(std::int32_t slot, const char16_t* recordType, const char16_t* recordName,
                           std::int32_t recordDate, const char16_t* athleteLastName,
                           const char16_t* athleteFirstName, const char16_t* athleteNation,
                           const char16_t* clubName, std::int32_t recordTime) noexcept
{
    return application ? application->library.setRecordData(slot, recordType, recordName, recordDate,
                                                             athleteLastName, athleteFirstName, athleteNation,
                                                             clubName, recordTime)
                       : -1;
}

std::int32_t SetHeat(std::int32_t heatNumber, const char16_t* heatName, const char16_t* description,
                     std::int32_t startTime, std::int32_t distanceM, float speedMS, std::int32_t laps) noexcept
{
    return application ? application->library.setHeat(heatNumber, heatName, description, startTime, distanceM,
                                                      speedMS, laps)
                       : -1;
}

// Returns 0 for an index outside 0 to 999 and -1 without an application. With a valid index the
// result is that of the last line, the sponsor's.
std::int32_t SetCompetitor(std::int32_t index, const char16_t* firstName, const char16_t* lastName,
                           const char16_t* code, std::int32_t birthday, const char16_t* gender,
                           const char16_t* nation, const char16_t* teamName, const char16_t* className,
                           const char16_t* clubName, const char16_t* relayName, const char16_t* horseName,
                           const char16_t* sponsor) noexcept
{
    return application ? application->library.setCompetitor(index, firstName, lastName, code, birthday, gender,
                                                            nation, teamName, className, clubName, relayName,
                                                            horseName, sponsor)
                       : -1;
}

// With no result to return, the call is dropped silently when there is no application.
void SetSettings(std::int32_t finishTime, std::int32_t totalTime, std::int32_t reactionTime,
                 std::int32_t intermediateTime, std::int32_t laneTime) noexcept
{
    if (application)
        application->library.setSettings(finishTime, totalTime, reactionTime, intermediateTime, laneTime);
}

// Nothing tells the host about an index out of range or a kind that has no line.
void CompetitorTime(std::int32_t index, std::int32_t kind, std::int32_t time, std::int32_t rank,
                    std::int32_t lap, float points) noexcept
{
    if (application)
        application->library.competitorTime(index, kind, time, rank, lap, points);
}

}  // extern "C"
