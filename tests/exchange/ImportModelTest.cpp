/*
 * Checks how the import model turns texts from start lists into event, heat and lane values. The
 * setters under test store the text they are given and derive other fields from it, and a field
 * the text says nothing about may either keep its value or become unknown. For that reason the
 * tests preset fields to telling values before calling a setter. The last test covers the life of
 * the records: initial values, resets, clearing and the index limits.
 */
#include "exchange/ImportModel.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One event text with the values expected after SetEventText; 7 and 999 in the expectations mean
// that the field was left alone.
struct EventTextCase {
    const char16_t* text;
    int relayCount; // expected, starting from 7
    int distance;   // expected, starting from 999
    int stroke;
    int gender;
};

TEST(ImportModel, EventTextsGiveDistanceRelayCountStrokeAndGender)
{
    // The distance needs a number directly before the first small "m". "4x100m" gives 4 and 100,
    // "x50m" has no count before the "x" and keeps 7, and in "Men 100m" the text before the "m" is
    // "Men 100", which is no number, so both fields stay. Stroke and gender are found by words
    // anywhere in the text.
    const EventTextCase cases[] = {
        {u"4x50m Free Relay", 4, 50, StrokeUnknown, GenderUnknown},
        {u"4x100m Freestyle", 4, 100, StrokeFree, GenderUnknown},
        {u"200m Medley", 1, 200, StrokeMedley, GenderUnknown},
        {u"x50m", 7, 50, StrokeUnknown, GenderUnknown},
        {u"1500m Freestyle", 1, 1500, StrokeFree, GenderUnknown},
        {u"10000m", 1, 10000, StrokeUnknown, GenderUnknown},
        // The text before the "m" ends in a blank: no distance, but one swimmer.
        {u"100 m Back", 1, 999, StrokeUnknown, GenderUnknown},
        {u"Heat 1", 7, 999, StrokeUnknown, GenderUnknown},
        {u"Naiset 100m selkäuinti", 7, 999, StrokeBack, GenderFemale},
        {u"Herrar 100m Fjäril", 7, 999, StrokeFly, GenderUnknown},
        // The "m" of "Female" stands at position 3: one swimmer, no distance.
        {u"Female 50m Butterfly", 1, 999, StrokeFly, GenderFemale},
        {u"Women 200m Medley", 1, 999, StrokeMedley, GenderFemale},
        {u"Woman 200m Medley", 1, 999, StrokeMedley, GenderFemale},
        {u"Men 100m Breaststroke", 7, 999, StrokeBreast, GenderMale},
        {u"Miehet 50m rintauinti", 7, 999, StrokeBreast, GenderMale},
        {u"Pojat 4x50m vapaauinti", 7, 999, StrokeFree, GenderUnknown},
        {u"Damer 100m Ryggsim", 1, 999, StrokeBack, GenderUnknown},
        {u"Boys 50m Immersion", 7, 999, StrokeImmersion, GenderUnknown},
    };
    for (const EventTextCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        TImportEvents event;
        event.RelayCount = 7;
        event.Distance = 999;
        // No case expects StrokeBifins or GenderAll, so these presets show that stroke and gender
        // are overwritten even when no word matches, then with the unknown value.
        event.Stroke = StrokeBifins;
        event.Gender = GenderAll;
        EXPECT_EQ(event.SetEventText(text), text);
        EXPECT_EQ(event.Name, text);
        EXPECT_EQ(event.RelayCount, c.relayCount) << text.toStdString();
        EXPECT_EQ(event.Distance, c.distance) << text.toStdString();
        EXPECT_EQ(event.Stroke, c.stroke) << text.toStdString();
        EXPECT_EQ(event.Gender, c.gender) << text.toStdString();
    }
}

TEST(ImportModel, ScoreboardEventTextsGiveTheStrokeOnly)
{
    // Here short words such as "Back" or "Fly" are enough, in capitals or not, while SetEventText
    // leaves the stroke of "100 m Back" unknown.
    const std::pair<const char*, int> cases[] = {
        {"Boys 100 Back", StrokeBack},         {"Girls 200 IM Medley", StrokeMedley},
        {"Girls 4x50 Free Relay", StrokeFree}, {"Men 100 breast", StrokeBreast},
        {"Women 50 Fly", StrokeFly},           {"Mixed 100", StrokeUnknown},
    };
    for (const auto& [text, stroke] : cases) {
        TImportEvents event;
        event.Gender = GenderFemale;
        event.SetScoreboardEventText(QString::fromLatin1(text));
        EXPECT_EQ(event.Stroke, stroke) << text;
        // 100 is the initial value of a new event, not a parsed one: "Girls 200 IM Medley" leaves
        // it at 100 too.
        EXPECT_EQ(event.Distance, 100) << text;
        EXPECT_EQ(event.Gender, GenderFemale) << text;
    }
}

TEST(ImportModel, NumberTextsSetTheNumberOnlyFromANumberAfterABlank)
{
    // 5 is the preset and means unchanged: "12" has no blank before its number and "Event -3" is
    // negative, while 0 in "E 0" is accepted.
    const std::pair<const char*, int> cases[] = {
        {"Event 12", 12}, {"12", 5}, {"Event A", 5}, {"Event -3", 5}, {"E 0", 0}, {"Gren 3", 3}, {"", 5},
    };
    for (const auto& [text, number] : cases) {
        TImportEvents event;
        event.Number = 5;
        EXPECT_EQ(event.SetNumberText(QString::fromLatin1(text)), QString::fromLatin1(text));
        EXPECT_EQ(event.NumberText, QString::fromLatin1(text));
        EXPECT_EQ(event.Number, number) << text;
    }
}

TEST(ImportModel, EventNumbersWithALetterAreCodedNegative)
{
    EXPECT_EQ(ImportEventNumber("12"), 12);
    EXPECT_EQ(ImportEventNumber(" 7"), 7);
    // A lettered number is coded as -(number * 100 + letter code), so 12A becomes -(1200 + 65) =
    // -1265.
    EXPECT_EQ(ImportEventNumber("12A"), -1265);
    // Without digits the number counts 0 and only the last character is coded: "t" is 116.
    EXPECT_EQ(ImportEventNumber("Event"), -116);
    // Digits the code cannot hold count 0, as digits that are no integer do.
    EXPECT_EQ(ImportEventNumber("21474180A"), -2147418065);
    // 444444430 * 100 does not fit an int, so the digits count 0 and only the 65 of the "A" is
    // left; 21474180 above still fits.
    EXPECT_EQ(ImportEventNumber("444444430A"), -65);
    EXPECT_EQ(ImportEventNumber("-99999999A"), -65);
    // The second argument is returned when the text as a whole is no integer; a trailing blank is
    // enough for that.
    EXPECT_EQ(ImportInteger("12 ", -1), -1);
    EXPECT_EQ(ImportInteger("- 3", -1), -1);
    EXPECT_EQ(ImportInteger("-3", 0), -3);
}

TEST(ImportModel, NameSettersSplitAndJoinTheNames)
{
    TImportLanes lane;
    lane.SetFullName("Anna Maria Berg");
    EXPECT_EQ(lane.FirstName, "Anna");
    EXPECT_EQ(lane.LastName, "Maria Berg");
    // A single word is a last name, and the first name left from the call before is emptied.
    lane.SetFullName("Berg");
    EXPECT_EQ(lane.FirstName, "");
    EXPECT_EQ(lane.LastName, "Berg");

    TImportLanes other;
    other.SetLastName("Berg");
    // The joining blank is there even while the first name is still empty.
    EXPECT_EQ(other.FullName, " Berg");
    EXPECT_EQ(other.SetFirstName("Anna"), "Anna");
    EXPECT_EQ(other.FullName, "Anna Berg");
}

TEST(ImportModel, RecordsStartWithTheirInitialValuesAndClearForgetsEverything)
{
    TImportMeet meet;
    // Asking for an event does not raise EventCount; whoever fills the model sets the counts.
    TImportEvents& event = meet.Event(3);
    EXPECT_EQ(event.RelayCount, 1);
    EXPECT_EQ(event.Distance, 100);
    EXPECT_EQ(event.Number, 1);
    EXPECT_EQ(event.Heat(0).NumberText, "0");

    meet.Name = "Meet";
    meet.EventCount = 4;
    event.Name = "100m";
    event.HeatCount = 2;
    event.Heat(1).Lanes[31].SetFullName("Anna Berg");
    event.Heat(1).Name = "Heat 2";

    // A reset touches only its own record.
    event.Heat(1).Reset();
    EXPECT_EQ(event.Heat(1).Name, "");
    EXPECT_EQ(event.Heat(1).Lanes[31].LastName, "Berg");
    event.Reset();
    EXPECT_EQ(event.HeatCount, 0);
    EXPECT_EQ(event.Heat(1).Lanes[31].LastName, "Berg");

    meet.Clear();
    EXPECT_EQ(meet.Name, "");
    // Clear keeps EventCount, so code that refills the model has to set it again.
    EXPECT_EQ(meet.EventCount, 4);
    EXPECT_EQ(meet.Event(3).Name, "");
    EXPECT_EQ(std::as_const(meet).Event(3).Heat(1).Lanes[31].LastName, "");

    // The caps are never passed.
    EXPECT_THROW(meet.Event(TImportMeet::MaxEvents), std::out_of_range);
    // The caps are counts, so the highest valid index is one below them, as the next check shows.
    EXPECT_THROW(meet.Event(0).Heat(TImportEvents::MaxHeats), std::out_of_range);
    EXPECT_NO_THROW(meet.Event(TImportMeet::MaxEvents - 1).Heat(TImportEvents::MaxHeats - 1));
}

} // namespace
