/*
 * Checks the translation between list positions, stored codes and shown texts, and the rules that
 * tie course codes to pool lengths. A table of expected vocabularies feeds one loop, which walks
 * from position to code and back and then probes values outside the list. The other tests pin down
 * how upper and lower case are treated and where the length rules step from one course to the
 * next. No database is opened; stored values are plain QVariants.
 */
#include "database/CodeVocabularies.h"
#include "database/CourseLength.h"

#include <gtest/gtest.h>

namespace {

// codes and texts run in parallel: index n in both describes list position n of the vocabulary.
struct VocabularyCase {
    const char* name;
    const CodeVocabulary& vocabulary;
    QStringList codes; // position to code; "" stores NULL
    QStringList texts;
    int nullEntry;     // shown for NULL and for the empty text
    // This and nullEntry may be -1, meaning no position at all, as for technique and timing type.
    int unknownEntry;  // shown for a value that is no code
};

// The order is part of the expectation. Event gender and age-group gender hold the same four
// codes, yet "A" is position 0 in the first and 3 in the second.
const VocabularyCase vocabularyCases[] = {
    {"course", CourseCode,
     {"SCM12", "SCM16", "SCM20", "SCY20", "SCM", "SCY", "SCY27", "SCM33", "SCY33", "SCY36", "LCM", "OPEN"},
     {"12.5 m", "16 m", "20 m", "20 yard", "25 m", "25 yard", "27 yard", "33.3 m", "33.3 yard", "36 yard", "50 m",
      "Open water"},
     11, 11},
    {"pool type", PoolTypeCode, {"INDOOR", "OUTDOOR", "LAKE", "OCEAN"}, {"Indoor", "Outdoor", "Lake", "Ocean"}, 3, 3},
    {"stroke", StrokeCode,
     {"APNEA", "BACK", "BREAST", "FLY", "FREE", "IMMERSION", "MEDLEY", "SURFACE", "BIFINS", "UNKNOWN"},
     {"apnea (fin swimming)", "backstroke", "breaststroke", "fly or butterfly", "freestyle",
      "immersion (fin swimming)", "individual and relay medley", "surface (fin swimming)", "Bi-fins",
      "unknown: special event"},
     9, 9},
    {"event gender", EventGenderCode, {"A", "M", "F", "X"}, {"all", "male", "female", "mixed"}, 3, 3},
    {"age-group gender", AgeGroupGenderCode, {"M", "F", "X", "A"}, {"male", "female", "mixed", "all"}, 3, 3},
    {"competitor gender", CompetitorGenderCode, {"M", "F", "N", "U"}, {"male", "female", "non binary", "unknown"}, 3,
     3},
    {"relay-team gender", RelayTeamGenderCode, {"M", "F", "X", "U"}, {"male", "female", "mixed", "unknown"}, 3, 3},
    {"round", RoundCode, {"TIM", "FHT", "FIN", "SEM", "QUA", "PRE", "SOP", "SOS", "SOQ", "TIMETRIAL"},
     {"event with timed finals", "Fastest heats of an event with timed finals", "Final", "Semi final",
      "Quarter final", "prelim", "Swim-off after prelims", "Swim-off after semi-finals",
      "Swim-off after quarterfinals", "Time trial event"},
     9, 9},
    {"technique", TechniqueCode, {"DIVE", "GLIDE", "KICK", "PULL", "START", "TURN"},
     {"swimming under water", "gliding only", "kick only", "pull only", "start only", "turn only"}, -1, -1},
    {"timing type", TimingTypeCode, {"AUTOMATIC", "MANUAL3", "MANUAL1"},
     {"automatic timing system", "manual with 3 buttons", "manual with 1 button"}, -1, -1},
    {"fee type", CurrencyTypeCode, {"", "CLUB", "ATHLETE", "RELAY", "TEAM"},
     {"unknown", "Club", "Athlete", "Relay", "Team"}, 0, 4},
    {"age date type", AgeDateTypeCode, {"YEAR", "DATE", "POR", "CAN.FNQ", "LUX"},
     {"Year only", "Exact date", "Portuguese age calculation", "Canadian age calculation",
      "Luxembourg age calculation"},
     0, 4},
    {"age calculation", AgeCalculateCode, {"SINGLE", "TOTAL"}, {"Single", "Total"}, 0, 1},
    {"age-group type", AgeGroupTypeCode, {"FINA", "MASTERS"}, {"FINA rules", "Master rules"}, 0, 1},
};

TEST(CodeVocabularies, PositionsAndCodesTranslateBothWays)
{
    for (const auto& c : vocabularyCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.vocabulary.texts(), c.texts);
        // Has to stop the test on a mismatch, because the loop below takes its positions from the
        // expected list.
        ASSERT_EQ(c.vocabulary.count(), c.codes.size());
        for (int entry = 0; entry < c.codes.size(); ++entry) {
            const QVariant stored = c.vocabulary.codeOf(entry);
            // Fee type has such an entry: position 0 stores NULL, and NULL leads back to position
            // 0.
            if (c.codes[entry].isEmpty()) {
                EXPECT_TRUE(stored.isNull()) << entry;
                EXPECT_EQ(c.vocabulary.entryOf(QVariant()), entry);
            } else {
                EXPECT_EQ(stored.toString(), c.codes[entry]) << entry;
                EXPECT_EQ(c.vocabulary.entryOf(stored), entry) << entry;
            }
        }
        EXPECT_EQ(c.vocabulary.entryOf(QVariant()), c.nullEntry);
        EXPECT_EQ(c.vocabulary.entryOf(QString("")), c.nullEntry);
        EXPECT_EQ(c.vocabulary.entryOf(QString("NO SUCH CODE")), c.unknownEntry);
        // The positions just outside both ends store NULL. -1 is also what a failed lookup returns
        // for some vocabularies, so that result can be passed back in.
        EXPECT_TRUE(c.vocabulary.codeOf(-1).isNull());
        EXPECT_TRUE(c.vocabulary.codeOf(c.codes.size()).isNull());
    }
}

TEST(CodeVocabularies, CodesAreComparedWithCase)
{
    // "scm" is no code here and falls to the unknown entry, while PoolLengthOfCourse accepts it as
    // 25.
    EXPECT_EQ(CourseCode.entryOf(QString("scm")), 11); // shows "Open water"
    EXPECT_EQ(AgeGroupGenderCode.entryOf(QString("m")), 3);
    EXPECT_EQ(GenderTextIndex("A"), 116);
    EXPECT_EQ(GenderTextIndex("M"), 114);
    EXPECT_EQ(GenderTextIndex("F"), 113);
    EXPECT_EQ(GenderTextIndex("X"), 115);
    EXPECT_EQ(GenderTextIndex("x"), -1);
    EXPECT_EQ(GenderTextIndex(""), -1);
}

TEST(CourseLength, CourseOfAPoolLength)
{
    // The lengths sit on both sides of each step: 15 still gives SCM12, 16 gives SCM16 and so does
    // 24. A length between two steps takes the lower one, and zero or less takes the shortest
    // course.
    const std::pair<int, const char*> cases[] = {
        {-1, "SCM12"}, {0, "SCM12"}, {12, "SCM12"}, {15, "SCM12"}, {16, "SCM16"}, {24, "SCM16"},
        {25, "SCM"},   {26, "SCM"},  {27, "SCY27"}, {32, "SCY27"}, {33, "SCM33"}, {49, "SCM33"},
        {50, "LCM"},   {100, "LCM"},
    };
    for (const auto& [length, course] : cases)
        EXPECT_EQ(CourseFromPoolLength(length), course) << length;
}

TEST(CourseLength, PoolLengthOfACourse)
{
    // The thirds have no exact float value, hence the tolerant comparison below. An empty or
    // unknown course counts as 50, the same as OPEN.
    const std::pair<const char*, float> cases[] = {
        {"SCM12", 12.5f}, {"SCM16", 50.0f / 3.0f}, {"SCM20", 20}, {"SCY20", 20}, {"SCM", 25},
        {"scm", 25},      {"SCY", 25},             {"SCY27", 27}, {"SCM33", 100.0f / 3.0f},
        {"SCY33", 100.0f / 3.0f}, {"SCY36", 36},   {"LCM", 50},   {"OPEN", 50}, {"", 50}, {"XYZ", 50},
    };
    for (const auto& [course, length] : cases)
        EXPECT_FLOAT_EQ(PoolLengthOfCourse(course), length) << course;
}

} // namespace
