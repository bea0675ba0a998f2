/*
 * Holds an imported meet in memory and reads numbers, names, strokes and genders out of the texts
 * of import files. The schedule and start list parsers start with Clear, reach entries through
 * Event and Heat, which make them on demand, and let the Set methods take the texts apart.
 * EventCount and HeatCount are kept by the caller, not by that growth. The meet also carries
 * database tables, which it names and links when built and closes when destroyed.
 */
#include "exchange/ImportModel.h"

#include "database/MeetLevelLinks.h"
#include "exchange/ImportText.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace {

using importtext::containsAny;

// " 12" reads as 12, "12 " is refused. On false, value may have been changed: toInt gives 0 for
// text it cannot read or that does not fit an int.
bool readInteger(const QString& text, int& value)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at) == QLatin1Char(' '))
        ++at;
    const QStringView rest = QStringView(text).mid(at);
    // Only a sign and digits: no blank after the number, none after the sign.
    if (rest.isEmpty() || rest.contains(QLatin1Char(' ')))
        return false;
    bool ok = false;
    value = rest.toInt(&ok, 10);
    return ok;
}

} // namespace

int ImportInteger(const QString& text, int fallback)
{
    int value = 0;
    return readInteger(text, value) ? value : fallback;
}

// A plain integer is returned as it is and empty text gives 0; otherwise the last character is
// coded into a negative number. "12A" becomes -(1200 + 65) = -1265, which splitEventNumber takes
// apart again for the result file. With no integer before the letter the number counts as 0, so
// "A" gives -65.
int ImportEventNumber(const QString& text)
{
    int value = 0;
    if (readInteger(text, value))
        return value;
    if (text.isEmpty())
        return 0;
    const QChar letter = text.back();
    const qint64 number = ImportInteger(text.chopped(1), 0);
    // Reckoned in 64 bits, as 100 times an int can overflow one: "30000000A" comes to -3000000065
    // and ends as -65.
    const qint64 coded = -(100 * number + letter.unicode());
    // Digits too many for the code count as no integer.
    if (coded < std::numeric_limits<int>::min() || coded > std::numeric_limits<int>::max())
        return -letter.unicode();
    return static_cast<int>(coded);
}

// --- lanes -------------------------------------------------------------------

QString TImportLanes::SetFullName(const QString& text)
{
    // The cut is at the first blank: "Sea Lions Club" gives "Sea" and "Lions Club". Text without a
    // blank goes whole into LastName.
    FullName = text;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    FirstName = blank < 0 ? QString() : text.left(blank);
    LastName = blank < 0 ? text : text.mid(blank + 1);
    return FullName;
}

// FullName is put together again here and in SetLastName, so the two can be called in either
// order. While one name is empty, the blank still stands at the edge of FullName.
QString TImportLanes::SetFirstName(const QString& text)
{
    FirstName = text;
    FullName = FirstName + QLatin1Char(' ') + LastName;
    return FirstName;
}

QString TImportLanes::SetLastName(const QString& text)
{
    LastName = text;
    FullName = FirstName + QLatin1Char(' ') + LastName;
    return LastName;
}

// --- heats -------------------------------------------------------------------

void TImportHeats::Reset()
{
    Name.clear();
    NumberText = QStringLiteral("0");
    FinalLetter.clear();
}

// --- events ------------------------------------------------------------------

TImportHeats& TImportEvents::Heat(int index)
{
    if (index < 0 || index >= MaxHeats)
        throw std::out_of_range("heat index beyond the import model's heats");
    // Grows up to the index asked for, so heats need not be made in order.
    if (static_cast<std::size_t>(index) >= heats_.size())
        heats_.resize(static_cast<std::size_t>(index) + 1);
    return heats_[static_cast<std::size_t>(index)];
}

const TImportHeats& TImportEvents::Heat(int index) const
{
    if (index < 0 || index >= MaxHeats)
        throw std::out_of_range("heat index beyond the import model's heats");
    // A const object cannot grow, so an index in range that was never filled reads as one shared
    // heat with default values.
    static const TImportHeats untouched;
    return static_cast<std::size_t>(index) < heats_.size() ? heats_[static_cast<std::size_t>(index)] : untouched;
}

void TImportEvents::Reset()
{
    Name.clear();
    NumberText.clear();
    HeatCount = 0;
    Stroke = StrokeUnknown;
    Gender = GenderUnknown;
    RelayCount = 1;
    Distance = 100;
    TextRelayCount = 0;
    TextDistance = 0;
    Number = 1;
}

namespace {

struct StrokeWords {
    std::array<const char16_t*, 4> words; // unused places stay null
    int stroke;
};

// The first group with a word in the upper-cased text gives the stroke. The
// spellings with a small umlaut stay for texts upper-cased without it.
const StrokeWords eventTextStrokes[] = {
    {{u"SELKÄUINTI", u"SELKäUINTI", u"BACKSTROKE", u"RYGGSIM"}, StrokeBack},
    {{u"SEKAUINTI", u"MEDLEY"}, StrokeMedley},
    {{u"VAPAAUINTI", u"FREESTYLE"}, StrokeFree},
    {{u"RINTAUINTI", u"BREASTSTROKE", u"BRÖSTSIM", u"BRöSTSIM"}, StrokeBreast},
    {{u"PERHOSUINT", u"BUTTERFLY", u"FJÄRIL", u"FJäRIL"}, StrokeFly},
    {{u"UPOTUS", u"IMMERSION"}, StrokeImmersion},
};

const StrokeWords scoreboardStrokes[] = {
    {{u"BACK"}, StrokeBack},     {{u"MEDLEY"}, StrokeMedley}, {{u"FREE"}, StrokeFree},
    {{u"BREAST"}, StrokeBreast}, {{u"FLY"}, StrokeFly},       {{u"IMMERSION"}, StrokeImmersion},
};

template <std::size_t N>
int strokeOf(const QString& upper, const StrokeWords (&table)[N])
{
    // Unused places are null and must be passed over before fromUtf16. Words are found anywhere in
    // the text, so "BUTTERFLY" matches the scoreboard word "FLY".
    for (const StrokeWords& group : table)
        for (const char16_t* word : group.words)
            if (word && upper.contains(QString::fromUtf16(word)))
                return group.stroke;
    return StrokeUnknown;
}

} // namespace

QString TImportEvents::SetEventText(const QString& text)
{
    Name = text;

    // "4x100m", "200m", "1500m": the "m" stands at position 2 to 6.
    const qsizetype m = text.indexOf(QLatin1Char('m'));
    if (m >= 1 && m <= 5) {
        // "4x100m" has its m at index 5: before is "4X100", the X at index 1 splits off 4 legs,
        // and 100 is left as the distance. A part that is no positive integer leaves its field as
        // it was.
        QString before = text.left(m).toUpper();
        const qsizetype x = before.indexOf(QLatin1Char('X'));
        if (x >= 0) {
            const int relays = ImportInteger(before.left(x), -1);
            if (relays > 0)
                RelayCount = relays;
            before = before.mid(x + 1);
        } else {
            RelayCount = 1;
        }
        const int distance = ImportInteger(before, 0);
        if (distance > 0)
            Distance = distance;
    }

    const QString upper = text.toUpper();
    // Unlike the distance, stroke and gender become unknown when no word is found, so nothing
    // stays from an earlier text.
    Stroke = strokeOf(upper, eventTextStrokes);
    // Female words first: "WOMEN", "WOMAN" and "FEMALE" hold "MEN", "MAN" and "MALE".
    if (containsAny(upper, {"NAISET", "LADIES", "WOMAN", "WOMEN", "FEMALE"}))
        Gender = GenderFemale;
    else if (containsAny(upper, {"MIEHET", "MEN", "MAN", "MALE"}))
        Gender = GenderMale;
    else
        Gender = GenderUnknown;
    return text;
}

QString TImportEvents::SetScoreboardEventText(const QString& text)
{
    Name = text;
    Stroke = strokeOf(text.toUpper(), scoreboardStrokes);
    return text;
}

QString TImportEvents::SetNumberText(const QString& text)
{
    NumberText = text;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        // "Event 12" sets Number to 12; "12A" has no blank and "Event 12A" no integer after it, so
        // both keep the Number set before. The parsers therefore assign Number first.
        const int number = ImportInteger(text.mid(blank + 1), -1);
        if (number >= 0)
            Number = number;
    }
    return text;
}

// --- meet --------------------------------------------------------------------

TImportMeet::TImportMeet()
{
    const std::pair<platform::DataSet*, const char*> tables[] = {
        {&MeetADOTable, "Meet"},   {&SessionADOTable, "Sessions"},       {&EventADOTable, "Event"},
        {&HeatADOTable, "Heat"},   {&LanesADOTable, "Lanes"},            {&CompetitorsADOTable, "Competitors"},
        {&RelayTeamADOTable, "RelayTeam"},
    };
    for (const auto& [table, name] : tables)
        table->setTableName(QString::fromLatin1(name));
    LinkMeetLevels({.meet = MeetADOTable,
                    .sessions = SessionADOTable,
                    .events = EventADOTable,
                    .heats = HeatADOTable,
                    .lanes = LanesADOTable});
}

TImportMeet::~TImportMeet()
{
    // Details first, so that no detail follows a master being closed.
    for (platform::DataSet* table : {&ImportQuery, &LanesADOTable, &HeatADOTable, &EventADOTable, &SessionADOTable,
                                     &MeetADOTable, &CompetitorsADOTable, &RelayTeamADOTable}) {
        // An exception that leaves a destructor ends the program; a try for each table also lets
        // the rest be closed after one fails.
        try {
            table->close();
        } catch (...) {
        }
    }
}

TImportEvents& TImportMeet::Event(int index)
{
    if (index < 0 || index >= MaxEvents)
        throw std::out_of_range("event index beyond the import model's events");
    if (static_cast<std::size_t>(index) >= events_.size())
        events_.resize(static_cast<std::size_t>(index) + 1);
    return events_[static_cast<std::size_t>(index)];
}

const TImportEvents& TImportMeet::Event(int index) const
{
    if (index < 0 || index >= MaxEvents)
        throw std::out_of_range("event index beyond the import model's events");
    static const TImportEvents untouched;
    return static_cast<std::size_t>(index) < events_.size() ? events_[static_cast<std::size_t>(index)] : untouched;
}

void TImportMeet::Clear()
{
    // EventCount and the tables are not touched, so the parsers set EventCount to 0 themselves.
    // Dropping events_ makes later Event calls start from default entries.
    Name.clear();
    City.clear();
    Organizer.clear();
    events_.clear();
}
