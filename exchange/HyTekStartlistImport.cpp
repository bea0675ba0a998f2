#include "exchange/StartListParsers.h"

#include "exchange/ImportText.h"
#include "foundations/KeTools.h"

#include <QRegularExpression>

using importtext::containsAny;
using importtext::field;
using importtext::say;

namespace {

// The relay leg of a lane line in the longer layout that current meet
// managers write for scoreboards: field 4 holds 0 for the lane's own entry
// (a swimmer, or a relay team) and 1 to 8 for a relay member on its team's
// lane, and every later field stands one place further on
// (";75;2;0;McCall,;Marceline;CLUB;Club name;"; a team without a swimmer on
// a leg gets ";0;4;5;;;;;"). -1 for a line of the plain layout, whose field 4
// is a name.
int relayLegOf(const QString& line)
{
    const QString leg = field(line, 4).trimmed();
    return leg.size() == 1 && leg.at(0) >= QLatin1Char('0') && leg.at(0) <= QLatin1Char('8') ? leg.toInt() : -1;
}

// "McCall," as the longer layout writes a last name.
QString lastNameOf(const QString& line)
{
    QString lastName = field(line, 5);
    if (lastName.endsWith(QLatin1Char(',')))
        lastName.chop(1);
    return lastName;
}

// What the event text tells of an event the database does not hold yet: a
// relay's "4x50" gives four legs of 50; otherwise the last whole number of at
// least 25 is the distance ("Girls 10 & Under 50 Free"), which a relay
// shares among four swimmers.
void readTextDistance(TImportEvents& event, const QString& text, bool relay)
{
    static const QRegularExpression legs(QStringLiteral("\\b([2-9])\\s*[xX]\\s*(\\d+)\\b"));
    if (const QRegularExpressionMatch match = legs.match(text); relay && match.hasMatch()) {
        event.TextRelayCount = match.captured(1).toInt();
        event.TextDistance = match.captured(2).toInt();
        return;
    }
    int distance = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool number = false;
        const int value = word.toInt(&number);
        if (number && value >= 25)
            distance = value;
    }
    event.TextRelayCount = relay ? 4 : 1;
    event.TextDistance = relay ? distance / 4 : distance;
}

} // namespace

void ImportHyTekScoreboardStartlist(TImportMeet& meet, const QStringList& lines, int firstLane, const LogSink& log)
{
    meet.Clear();
    meet.EventCount = 0;
    bool started = false;
    int previous = 0;
    int heats = 0;
    bool relay = false;
    bool skippingEvent = false;
    // The heat the following lane lines belong to; null before the first
    // heat and after one that was skipped.
    TImportHeats* heat = nullptr;

    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines.at(n);
        if (line.trimmed().isEmpty())
            continue;

        if (line.startsWith(QLatin1Char(';'))) {
            const int lane = ImportInteger(field(line, 3), -1);
            if (!heat || lane < firstLane || firstLane >= 2)
                continue;
            const int position = lane - firstLane;
            if (position >= TImportHeats::MaxLanes) {
                say(log, QStringLiteral("Hy-Tek start list: lane %1 skipped, a heat holds %2 lanes: %3")
                             .arg(lane)
                             .arg(TImportHeats::MaxLanes)
                             .arg(line));
                continue;
            }
            const int leg = relayLegOf(line);
            TImportLanes& entry = heat->Lanes[static_cast<std::size_t>(position)];
            // A relay member is a swimmer of the team on the lane; the lane
            // stays the team's.
            if (leg > 0) {
                TImportRelayMember member { leg, field(line, 6), lastNameOf(line), field(line, 8) };
                if (relay && !(member.FirstName.isEmpty() && member.LastName.isEmpty()))
                    entry.Members.push_back(std::move(member));
                continue;
            }
            if (leg == 0) {
                if (relay) {
                    entry.SetFullName(field(line, 5));
                    entry.MembersListed = true;
                    entry.Members.clear();
                } else {
                    entry.SetLastName(lastNameOf(line));
                    entry.SetFirstName(field(line, 6));
                }
                entry.Club = field(line, 8);
                continue;
            }
            if (relay) {
                entry.SetFullName(field(line, 4));
            } else {
                entry.SetLastName(field(line, 4));
                entry.SetFirstName(field(line, 5));
            }
            entry.Club = field(line, 7);
            continue;
        }

        const QString number = field(line, 1);
        if (number.trimmed().isEmpty())
            throw EImportFileError(QStringLiteral("Line %1 of the start list has no event number: %2").arg(n + 1).arg(line));
        const int c = ImportEventNumber(number);
        const QString upper = line.toUpper();
        relay = upper.contains(QLatin1String("RELAY"));
        heat = nullptr;

        // The first heat line always starts an event, whatever its number.
        if (!started || c != previous) {
            started = true;
            previous = c;
            skippingEvent = meet.EventCount >= TImportMeet::MaxEvents;
            if (skippingEvent) {
                say(log, QStringLiteral("Hy-Tek start list: event %1 skipped, the import holds %2 events")
                             .arg(number)
                             .arg(TImportMeet::MaxEvents));
                continue;
            }
            TImportEvents& event = meet.Event(meet.EventCount);
            event.SetScoreboardEventText(field(line, 4));
            event.Number = c;
            event.SetNumberText(field(line, 4));
            // The database row's distance and relay count are kept; the
            // text's serve an event the database does not hold yet.
            event.Distance = 0;
            event.RelayCount = 0;
            readTextDistance(event, field(line, 4), relay);
            event.Gender = containsAny(upper, {"WOMEN", "GIRL", "LADIES", "LADY"}) ? GenderFemale : GenderMale;
            ++meet.EventCount;
            heats = 0;
        } else if (skippingEvent) {
            continue;
        }

        TImportEvents& event = meet.Event(meet.EventCount - 1);
        const int h = ImportInteger(field(line, 2), 0);
        if (heats >= TImportEvents::MaxHeats) {
            say(log, QStringLiteral("Hy-Tek start list: heat %1 of event %2 skipped, an event holds %3 heats")
                         .arg(h)
                         .arg(number)
                         .arg(TImportEvents::MaxHeats));
            continue;
        }
        heat = &event.Heat(heats);
        ++heats;
        event.HeatCount = heats;
        heat->NumberText = QString::number(h);
        const QString round = field(line, 3);
        if (round.toUpper() == QLatin1String("F")) {
            heat->FinalLetter = QStringLiteral("A");
            heat->Name = QStringLiteral("Final ") + QString::number(h);
        } else if (round.toUpper() == QLatin1String("S")) {
            heat->FinalLetter = QStringLiteral("B");
            heat->Name = QStringLiteral("Semi-final ") + QString::number(h);
        } else {
            heat->FinalLetter.clear();
            heat->Name = QStringLiteral("Heat ") + QString::number(h) + QLatin1Char(' ') + round;
        }
    }
}
