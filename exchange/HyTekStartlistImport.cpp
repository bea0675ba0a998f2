#include "exchange/StartListParsers.h"

#include "exchange/ImportText.h"
#include "foundations/KeTools.h"

using importtext::containsAny;
using importtext::field;
using importtext::say;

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
            TImportLanes& entry = heat->Lanes[static_cast<std::size_t>(position)];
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
            // The database row's distance and relay count are kept.
            event.Distance = 0;
            event.RelayCount = 0;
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
