/*
 * Turns the lines of an event schedule into the events and heats of a TImportMeet, one heat per
 * line. Lines in a row with the same event number make one event: its first line goes through
 * readEvent, and each line that is kept through readHeat. The running event number, heat count and
 * skip flag in ImportHyTekSchedule tie the lines together. A line without an event number ends the
 * import with EImportFileError, with what was read before it still in the meet.
 */
#include "exchange/StartListParsers.h"

#include "exchange/ImportText.h"
#include "foundations/KeTools.h"

namespace {

using importtext::field;
using importtext::say;

int genderOfLetter(const QString& text)
{
    const QString letter = text.toUpper();
    if (letter == QLatin1String("M"))
        return GenderMale;
    if (letter == QLatin1String("F"))
        return GenderFemale;
    if (letter == QLatin1String("X"))
        return GenderAll;
    return GenderUnknown;
}

// The stroke of a stroke letter; StrokeUnknown for any other text.
int strokeOfLetter(const QString& text)
{
    const QString letter = text.toUpper();
    const std::pair<const char*, int> letters[] = {
        {"A", StrokeFree}, {"B", StrokeBack}, {"C", StrokeBreast}, {"D", StrokeFly}, {"E", StrokeMedley},
    };
    for (const auto& [name, stroke] : letters)
        if (letter == QLatin1String(name))
            return stroke;
    return StrokeUnknown;
}

// Swimmers of a relay when the legs field holds no number, or none a relay
// can have: no legs would leave no distance per swimmer, and a count beyond
// any relay swum would only be searched for in vain.
constexpr int kDefaultLegs = 4;
constexpr int kMostLegs = 20;

// The event text goes first, since SetEventText also sets stroke, gender, distance and relay count
// from its words; the fields then have the last word. Gender and distance are replaced in any
// case, the stroke only by a known letter.
void readEvent(TImportEvents& event, const QString& line, int number, double relayDistanceLimit)
{
    const QString text = field(line, 2);
    event.SetEventText(text);
    event.Number = number;
    event.SetNumberText(field(line, 1));
    event.Gender = genderOfLetter(field(line, 4));
    event.Distance = ImportInteger(field(line, 7), 100);
    if (const int stroke = strokeOfLetter(field(line, 8)); stroke != StrokeUnknown)
        event.Stroke = stroke;
    if (field(line, 9).toUpper() == QLatin1String("I")) {
        event.RelayCount = 1;
        return;
    }
    int legs = ImportInteger(field(line, 3), kDefaultLegs);
    if (legs < 1 || legs > kMostLegs)
        legs = kDefaultLegs;
    if (event.Distance > relayDistanceLimit) {
        // A relay longer than the pool names its legs: "4X50" in a 200 event.
        const QString upper = text.toUpper();
        int found = 0;
        // With a distance of 200, four legs and "4X50" in the text, j = 2 looks for "2X100", 3 for
        // "3X66" and 4 for "4X50", which gives 4 legs of 50. When nothing is found, four legs are
        // taken whatever the legs field held.
        for (int j = 2; j <= legs && found == 0; ++j)
            if (upper.contains(QString::number(j) + QLatin1Char('X') + QString::number(event.Distance / j)))
                found = j;
        legs = found > 0 ? found : kDefaultLegs;
    }
    event.RelayCount = legs;
    // From here on Distance is that of one swimmer, not of the whole relay.
    event.Distance /= legs;
}

void readHeat(TImportHeats& heat, const QString& line, int position)
{
    const QString round = field(line, 10).left(1).toUpper();
    if (round == QLatin1String("F")) {
        heat.Name = QStringLiteral("Final");
        heat.FinalLetter = QStringLiteral("A");
        heat.NumberText = QStringLiteral("1");
    } else if (round == QLatin1String("S")) {
        heat.Name = QStringLiteral("Semi-final");
        heat.FinalLetter = QStringLiteral("B");
        heat.NumberText = QStringLiteral("1");
    } else {
        // NumberText stays "0": the writer numbers the heat by its position.
        heat.Name = QStringLiteral("Heat ") + QString::number(position) + QLatin1Char(' ') + round;
        heat.FinalLetter.clear();
    }
}

} // namespace

void ImportHyTekSchedule(TImportMeet& meet, const QStringList& lines, double relayDistanceLimit, const LogSink& log)
{
    meet.Clear();
    meet.EventCount = 0;
    int previous = 0;
    int heats = 0;
    bool skippingEvent = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines.at(n);
        if (line.trimmed().isEmpty())
            continue;
        const QString number = field(line, 1);
        if (number.trimmed().isEmpty())
            throw EImportFileError(QStringLiteral("Line %1 of the event schedule has no event number: %2")
                                       .arg(n + 1)
                                       .arg(line));
        const int c = ImportEventNumber(number);
        // Zero is passed over and is also the start value of previous, so the first number that
        // gets past here always opens an event and EventCount - 1 below is never -1.
        if (c == 0)
            continue;
        if (c != previous) {
            // Set for a skipped event too, so its other heat lines are dropped without a second
            // message.
            previous = c;
            skippingEvent = meet.EventCount >= TImportMeet::MaxEvents;
            if (skippingEvent) {
                say(log, QStringLiteral("Hy-Tek schedule: event %1 skipped, the import holds %2 events")
                             .arg(number)
                             .arg(TImportMeet::MaxEvents));
                continue;
            }
            readEvent(meet.Event(meet.EventCount), line, c, relayDistanceLimit);
            ++meet.EventCount;
            heats = 0;
        } else if (skippingEvent) {
            continue;
        }
        TImportEvents& event = meet.Event(meet.EventCount - 1);
        if (heats >= TImportEvents::MaxHeats) {
            say(log, QStringLiteral("Hy-Tek schedule: heat %1 of event %2 skipped, an event holds %3 heats")
                         .arg(heats + 1)
                         .arg(number)
                         .arg(TImportEvents::MaxHeats));
            // Counting goes on past the limit so that the next message names the next heat;
            // HeatCount stays at the limit.
            ++heats;
            continue;
        }
        ++heats;
        event.HeatCount = heats;
        readHeat(event.Heat(heats - 1), line, heats);
    }
}
