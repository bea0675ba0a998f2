/*
 * Translates between the codes stored in the database and positions in fixed lists of texts. Each
 * constant below is one such list, followed by the position shown for an empty value and the one
 * shown for an unknown value. Both numbers count from 0 within their own list, so inserting,
 * removing or moving an entry means checking them again. A language file replaces texts by
 * position, so the order matters there too.
 */
#include "database/CodeVocabularies.h"

// The two positions are taken as given and not checked against the list; -1 means that nothing is
// selected.
CodeVocabulary::CodeVocabulary(std::initializer_list<CodeEntry> entries, int notSetEntry, int fallbackEntry)
    : entries_(entries), notSet_(notSetEntry), fallback_(fallbackEntry)
{
}

QStringList CodeVocabulary::texts() const
{
    QStringList result;
    for (const CodeEntry& entry : entries_)
        result.append(entry.text);
    return result;
}

int CodeVocabulary::entryOf(const QVariant& stored) const
{
    // NULL and the empty text become the same value here, so both lead to the "not set" entry.
    const QString value = stored.isNull() ? QString() : stored.toString();
    if (value.isEmpty())
        return notSet_;
    for (int i = 0; i < count(); ++i)
        if (!entries_[static_cast<std::size_t>(i)].code.isEmpty() && entries_[static_cast<std::size_t>(i)].code == value)
            return i;
    // With CurrencyTypeCode an empty value gives 0, "RELAY" gives 3, and "relay" matches no code
    // and gives the fallback 4.
    return fallback_;
}

QVariant CodeVocabulary::codeOf(int entry) const
{
    // The range is tested before at(), which throws for a position outside the list. A list
    // without a selection passes -1 and so stores NULL.
    if (entry < 0 || entry >= count() || at(entry).code.isEmpty())
        return QVariant();
    return at(entry).code;
}

// Position 11 is "OPEN", so NULL is shown as open water, and choosing that entry stores "OPEN" and
// not NULL.
const CodeVocabulary CourseCode(
    {
        {"SCM12", "12.5 m"},
        {"SCM16", "16 m"},
        {"SCM20", "20 m"},
        {"SCY20", "20 yard"},
        {"SCM", "25 m"},
        {"SCY", "25 yard"},
        {"SCY27", "27 yard"},
        {"SCM33", "33.3 m"},
        {"SCY33", "33.3 yard"},
        {"SCY36", "36 yard"},
        {"LCM", "50 m"},
        {"OPEN", "Open water"},
    },
    11, 11);

const CodeVocabulary PoolTypeCode(
    {
        {"INDOOR", "Indoor"},
        {"OUTDOOR", "Outdoor"},
        {"LAKE", "Lake"},
        {"OCEAN", "Ocean"},
    },
    3, 3);

const CodeVocabulary StrokeCode(
    {
        {"APNEA", "apnea (fin swimming)"},
        {"BACK", "backstroke"},
        {"BREAST", "breaststroke"},
        {"FLY", "fly or butterfly"},
        {"FREE", "freestyle"},
        {"IMMERSION", "immersion (fin swimming)"},
        {"MEDLEY", "individual and relay medley"},
        {"SURFACE", "surface (fin swimming)"},
        {"BIFINS", "Bi-fins"},
        {"UNKNOWN", "unknown: special event"},
    },
    9, 9);

// Position 3 is "X" here but "A" in AgeGroupGenderCode, so a position from one gender list must
// not be used with another.
const CodeVocabulary EventGenderCode(
    {
        {"A", "all"},
        {"M", "male"},
        {"F", "female"},
        {"X", "mixed"},
    },
    3, 3);

const CodeVocabulary AgeGroupGenderCode(
    {
        {"M", "male"},
        {"F", "female"},
        {"X", "mixed"},
        {"A", "all"},
    },
    3, 3);

const CodeVocabulary CompetitorGenderCode(
    {
        {"M", "male"},
        {"F", "female"},
        {"N", "non binary"},
        {"U", "unknown"},
    },
    3, 3);

const CodeVocabulary RelayTeamGenderCode(
    {
        {"M", "male"},
        {"F", "female"},
        {"X", "mixed"},
        {"U", "unknown"},
    },
    3, 3);

const CodeVocabulary RoundCode(
    {
        {"TIM", "event with timed finals"},
        {"FHT", "Fastest heats of an event with timed finals"},
        {"FIN", "Final"},
        {"SEM", "Semi final"},
        {"QUA", "Quarter final"},
        {"PRE", "prelim"},
        {"SOP", "Swim-off after prelims"},
        {"SOS", "Swim-off after semi-finals"},
        {"SOQ", "Swim-off after quarterfinals"},
        {"TIMETRIAL", "Time trial event"},
    },
    9, 9);

// With -1 for both positions an empty or unknown value selects nothing, and codeOf(-1) gives NULL
// again.
const CodeVocabulary TechniqueCode(
    {
        {"DIVE", "swimming under water"},
        {"GLIDE", "gliding only"},
        {"KICK", "kick only"},
        {"PULL", "pull only"},
        {"START", "start only"},
        {"TURN", "turn only"},
    },
    -1, -1);

const CodeVocabulary TimingTypeCode(
    {
        {"AUTOMATIC", "automatic timing system"},
        {"MANUAL3", "manual with 3 buttons"},
        {"MANUAL1", "manual with 1 button"},
    },
    -1, -1);

// The first entry has no code: it is shown for NULL and stores NULL. An unknown code shows
// position 4, "Team".
const CodeVocabulary CurrencyTypeCode(
    {
        {"", "unknown"},
        {"CLUB", "Club"},
        {"ATHLETE", "Athlete"},
        {"RELAY", "Relay"},
        {"TEAM", "Team"},
    },
    0, 4);

// An empty value shows "YEAR" at position 0, an unknown one "LUX" at position 4.
const CodeVocabulary AgeDateTypeCode(
    {
        {"YEAR", "Year only"},
        {"DATE", "Exact date"},
        {"POR", "Portuguese age calculation"},
        {"CAN.FNQ", "Canadian age calculation"},
        {"LUX", "Luxembourg age calculation"},
    },
    0, 4);

const CodeVocabulary AgeCalculateCode(
    {
        {"SINGLE", "Single"},
        {"TOTAL", "Total"},
    },
    0, 1);

const CodeVocabulary AgeGroupTypeCode(
    {
        {"FINA", "FINA rules"},
        {"MASTERS", "Master rules"},
    },
    0, 1);

// The numbers index the main window's text table, not one of the lists above, and the comparison
// is case significant: "m" gives -1.
int GenderTextIndex(const QString& genderCode)
{
    if (genderCode == QLatin1String("A"))
        return 116;
    if (genderCode == QLatin1String("M"))
        return 114;
    if (genderCode == QLatin1String("F"))
        return 113;
    if (genderCode == QLatin1String("X"))
        return 115;
    return -1;
}
