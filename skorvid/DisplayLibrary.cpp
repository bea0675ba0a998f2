/*
 * Stores what the host reports in the display model and sends it on as short text lines, one
 * datagram per line. The data setters first write their arguments into m_root, then start a line
 * in the shared m_encoder, append the value, close it with endLine() and hand the bytes to send(),
 * which adds the current m_destination. As there is only one encoder, a line has to be sent before
 * the next one is begun. Setters that send several lines and return a result report the last
 * line's only, so an earlier failure does not show.
 */
#include "skorvid/DisplayLibrary.h"

#include "skorvid/Utf8.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <span>

namespace skorvid {

namespace {

bool validIndex(std::int32_t index)
{
    return index >= 0 && index < DisplayHeat::CompetitorCount;
}

}  // namespace

// The buffer's size is not checked: it must hold the text plus one unit. Both version texts have
// 10 units, so a caller needs 11, which is also the result.
int copyVersionText(std::u16string_view text, char16_t* buffer) noexcept
{
    if (!buffer)
        return 0;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
    return static_cast<int>(text.size() + 1);
}

// The sender is kept by reference and must outlive this object. The model is allocated here, so
// construction can throw, unlike the noexcept methods.
DisplayLibrary::DisplayLibrary(DatagramSender& sender, AddressLister lister)
    : m_sender(sender)
    , m_lister(std::move(lister))
    , m_root(std::make_unique<DisplayRoot>())
    , m_destination(defaultDestination())
{
}

int DisplayLibrary::getSkorvidVersion(char16_t* buffer) const noexcept
{
    // Without a socket the library is of no use; the host refuses a library
    // that has no version.
    return copyVersionText(m_sender.isOpen() ? VersionText : NoVersionText, buffer);
}

std::uint32_t DisplayLibrary::setIP(const char16_t* address) noexcept
{
    std::array<char, LineEncoder::MaxLineBytes> utf8;
    // The array starts uninitialised, so only the first length bytes may be read, and they carry
    // no terminator.
    const std::size_t length = encodeUtf8(readText(address, utf8.size()), utf8);
    // A text that is no address gives no destination, never the broadcast
    // address: broadcasting is SetIPBroadcastNetwork's alone.
    m_destination.address = resolveAddress({utf8.data(), length}).value_or(0);
    return m_destination.address;
}

std::uint32_t DisplayLibrary::setIPBroadcastNetwork() noexcept
{
    // The method is noexcept, so an exception from the lister or the calculation would end the
    // process if it left this block.
    try {
        // This tests whether a list was obtained, not whether it has entries; an empty list is
        // still handed to directedBroadcast. Without a list the destination stays as it is.
        if (const auto addresses = m_lister())
            m_destination.address = htonl(directedBroadcast(*addresses));
    } catch (...) {
        // The interfaces could not be listed: keep the destination as it is.
    }
    return m_destination.address;
}

std::uint16_t DisplayLibrary::setIPPort(std::int32_t port) noexcept
{
    // Only the low 16 bits count: 65562 becomes port 26 and -1 becomes 65535. The value returned
    // is in network byte order too, so 26 reads as 6656 on a little-endian machine.
    m_destination.port = htons(static_cast<std::uint16_t>(port & 0xFFFF));
    return m_destination.port;
}

std::int32_t DisplayLibrary::setNewLayout(std::int32_t layout) noexcept
{
    // Layout lines are fixed texts that bypass the encoder and go out without a closing CR.
    const std::string_view bytes = layoutLine(layout);
    // An unknown layout sends nothing and comes back as the result: 5 returns 5.
    if (bytes.empty())
        return layout;
    return send(bytes);
}

std::int32_t DisplayLibrary::setMeeting(const char16_t* meetName, const char16_t* city,
                                        const char16_t* nation, std::int32_t meetDate) noexcept
{
    DisplayRoot& root = *m_root;
    root.meetName.assign(meetName);
    root.city.assign(city);
    root.nation.assign(nation);
    root.meetDate = meetDate;

    // The text is taken from the model, so it is already cut to 254 units, and the line may cut it
    // further: "Meet TAB MeetName TAB" takes 14 of 254 bytes and the CR one, which leaves 239
    // bytes for the name.
    send(line("Meet", "MeetName").text(root.meetName.view()).endLine());
    send(line("Meet", "City").text(root.city.view()).endLine());
    send(line("Meet", "Nation").text(root.nation.view()).endLine());
    return send(line("Meet", "Date").number(root.meetDate).endLine());
}

// Changes only the session's own two fields. The event, heat and competitors stored beneath it
// keep their values.
std::int32_t DisplayLibrary::setSession(std::int32_t sessionNumber, const char16_t* sessionName) noexcept
{
    DisplaySession& session = m_root->session;
    session.sessionNumber = sessionNumber;
    session.sessionName.assign(sessionName);

    send(line("Session", "SessionNumber").number(session.sessionNumber).endLine());
    return send(line("Session", "SessionName").text(session.sessionName.view()).endLine());
}

// The records and the heat stored under the event are not reset.
std::int32_t DisplayLibrary::setEventData(const char16_t* eventName, const char16_t* discipline,
                                          std::int32_t startTime) noexcept
{
    DisplayEvent& event = m_root->session.event;
    event.eventName.assign(eventName);
    event.discipline.assign(discipline);
    event.startTime = startTime;

    send(line("Event", "EventName").text(event.eventName.view()).endLine());
    send(line("Event", "Discipline").text(event.discipline.view()).endLine());
    return send(line("Event", "StartTime").number(event.startTime).endLine());
}

std::int32_t DisplayLibrary::setRecordData(std::int32_t slot, const char16_t* recordType,
                                           const char16_t* recordName, std::int32_t recordDate,
                                           const char16_t* athleteLastName, const char16_t* athleteFirstName,
                                           const char16_t* athleteNation, const char16_t* clubName,
                                           std::int32_t recordTime) noexcept
{
    if (slot < 0 || slot >= DisplayEvent::RecordCount)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot) - 2u);

    DisplayRecord& record = m_root->session.event.records[slot];
    record.recordType.assign(recordType);
    record.recordName.assign(recordName);
    record.recordDate = recordDate;
    record.athleteLastName.assign(athleteLastName);
    record.athleteFirstName.assign(athleteFirstName);
    record.athleteNation.assign(athleteNation);
    record.clubName.assign(clubName);
    record.recordTime = recordTime;

    send(recordLine(slot, "RecordType").text(record.recordType.view()).endLine());
    send(recordLine(slot, "RecordName").text(record.recordName.view()).endLine());
    send(recordLine(slot, "RecordDate").number(record.recordDate).endLine());
    send(recordLine(slot, "AthleteLastName").text(record.athleteLastName.view()).endLine());
    send(recordLine(slot, "AthleteFirstName").text(record.athleteFirstName.view()).endLine());
    send(recordLine(slot, "AthleteNation").text(record.athleteNation.view()).endLine());
    send(recordLine(slot, "ClubName").text(record.clubName.view()).endLine());
    return send(recordLine(slot, "RecordTime").number(record.recordTime).endLine());
}

// Competitors keep their data from the preceding heat, times and ranks included, until
// setCompetitor or competitorTime overwrites them.
std::int32_t DisplayLibrary::setHeat(std::int32_t heatNumber, const char16_t* heatName,
                                     const char16_t* description, std::int32_t startTime,
                                     std::int32_t distanceM, float speedMS, std::int32_t laps) noexcept
{
    DisplayHeat& heat = m_root->session.event.heat;
    heat.heatNumber = heatNumber;
    heat.heatName.assign(heatName);
    heat.description.assign(description);
    heat.startTime = startTime;
    heat.distanceM = distanceM;
    heat.speedMS = speedMS;
    heat.laps = laps;

    send(line("Heat", "HeatNumber").number(heat.heatNumber).endLine());
    send(line("Heat", "HeatName").text(heat.heatName.view()).endLine());
    send(line("Heat", "Description").text(heat.description.view()).endLine());
    send(line("Heat", "StartTime").number(heat.startTime).endLine());
    send(line("Heat", "DistanceM").number(heat.distanceM).endLine());
    // Two decimals at least four characters wide: 1.5 goes out as "1.50".
    send(line("Heat", "SpeedMS").fixed2(heat.speedMS).endLine());
    return send(line("Heat", "Laps").number(heat.laps).endLine());
}

std::int32_t DisplayLibrary::setCompetitor(std::int32_t index, const char16_t* firstName,
                                           const char16_t* lastName, const char16_t* code,
                                           std::int32_t birthday, const char16_t* gender,
                                           const char16_t* nation, const char16_t* teamName,
                                           const char16_t* className, const char16_t* clubName,
                                           const char16_t* relayName, const char16_t* horseName,
                                           const char16_t* sponsor) noexcept
{
    // Unlike a refused record slot, a refused index gives 0. Valid indexes run from 0 to 999.
    if (!validIndex(index))
        return 0;

    DisplayCompetitor& competitor = m_root->session.event.heat.competitors[index];
    // Stores first and then sends from the field, so that the line carries the text as the model
    // holds it.
    const auto sendField = [&](FixedText& field, const char16_t* value, std::string_view key) {
        field.assign(value);
        return send(competitorLine(index, key).text(field.view()).endLine());
    };
    sendField(competitor.firstName, firstName, "FirstName");
    sendField(competitor.lastName, lastName, "LastName");
    sendField(competitor.code, code, "Code");
    competitor.birthday = birthday;
    send(competitorLine(index, "Birthday").number(competitor.birthday).endLine());
    sendField(competitor.gender, gender, "Gender");
    sendField(competitor.nation, nation, "Nation");
    sendField(competitor.teamName, teamName, "TeamName");
    // The key on the wire is "Class", not the field's name.
    sendField(competitor.className, className, "Class");
    sendField(competitor.clubName, clubName, "ClubName");
    sendField(competitor.relayName, relayName, "RelayName");
    sendField(competitor.horseName, horseName, "HorseName");
    return sendField(competitor.sponsor, sponsor, "Sponsor");
}

void DisplayLibrary::setSettings(std::int32_t finishTime, std::int32_t totalTime, std::int32_t reactionTime,
                                 std::int32_t intermediateTime, std::int32_t laneTime) noexcept
{
    // The order of keys, values and the model's delays must stay the same, since one index serves
    // all three.
    static constexpr std::array<std::string_view, 5> keys = {
        "DelayTimeFinishTime", "DelayTimeTotalTime", "DelayTimeReactionTime",
        "DelayTimeIntermediateTime", "DelayTimeLaneTime"};
    const std::array<std::int32_t, 5> values = {finishTime, totalTime, reactionTime, intermediateTime, laneTime};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A negative delay means "leave unchanged": it is neither stored nor sent. Zero is a real
        // value and goes out.
        if (values[i] < 0)
            continue;
        m_root->delays[i] = values[i];
        send(line("Settings", keys[i]).number(values[i]).endLine());
    }
}

void DisplayLibrary::competitorTime(std::int32_t index, std::int32_t kind, std::int32_t time,
                                    std::int32_t rank, std::int32_t lap, float points) noexcept
{
    if (!validIndex(index))
        return;

    DisplayCompetitor& competitor = m_root->session.event.heat.competitors[index];
    // Only kinds 2 to 6 have a field for their time. For others the time itself is not stored, but
    // the kind, rank, lap and points below still are.
    switch (kind) {
    case 2: competitor.finishTime = time; break;
    case 3: competitor.totalTime = time; break;
    case 4: competitor.reactionTime = time; break;
    case 5: competitor.intermediateTime = time; break;
    case 6: competitor.laneTime = time; break;
    default: break;
    }
    competitor.lastTimeKind = kind;
    competitor.rank = rank;
    competitor.lap = lap;
    competitor.points = points;

    const std::string_view kindName = timeKindName(kind);
    // Kinds 0 and 1 have a name and are sent; kind 7, for example, updates the model and stops
    // here.
    if (kindName.empty())
        return;
    // All values share one line, so they arrive together or not at all. Index 4, kind 2, time
    // 6150, rank 1, lap 2 and points 9.5 give "Time TAB 4 TAB FinishTime TAB 6150 TAB Rank TAB 1
    // TAB Lap TAB 2 TAB Points TAB 9.50" and a CR.
    send(m_encoder.begin()
             .ascii("Time\t").number(index)
             .ascii("\t").ascii(kindName)
             .ascii("\t").number(time)
             .ascii("\tRank\t").number(rank)
             .ascii("\tLap\t").number(lap)
             .ascii("\tPoints\t").fixed2(points)
             .endLine());
}

// Starting a line overwrites the buffer that the view from the last endLine() points into.
LineEncoder& DisplayLibrary::line(std::string_view object, std::string_view key) noexcept
{
    return m_encoder.begin().ascii(object).ascii("\t").ascii(key).ascii("\t");
}

LineEncoder& DisplayLibrary::recordLine(std::int32_t slot, std::string_view key) noexcept
{
    // The slot joins the word without a TAB, as in "Record0", whereas a competitor's index is a
    // field of its own.
    return m_encoder.begin().ascii("Record").number(slot).ascii("\t").ascii(key).ascii("\t");
}

LineEncoder& DisplayLibrary::competitorLine(std::int32_t index, std::string_view key) noexcept
{
    return m_encoder.begin().ascii("Competitor\t").number(index).ascii("\t").ascii(key).ascii("\t");
}

int DisplayLibrary::send(std::string_view bytes) noexcept
{
    // The setters have already updated the model by now. Those values stay, but setting an address
    // later does not send them again.
    if (m_destination.address == 0)
        return -1;
    return m_sender.sendTo(m_destination, bytes);
}

}  // namespace skorvid
