/*
 * Checks the table of built-in English texts: its size, single entries with their exact blanks,
 * and what happens at indexes outside it. The table has 210 entries, 0 to 209, and is addressed by
 * number, so a shifted entry would put wrong texts on the screen.
 */
#include "foundations/MainTexts.h"

#include <gtest/gtest.h>

TEST(MainTexts, HoldsTheBuiltInEnglishTextsWithTheirBlanks)
{
    const TMainTexts texts;
    EXPECT_EQ(texts.count(), 210);
    EXPECT_EQ(texts.at(0), QStringLiteral("automatic"));
    EXPECT_EQ(texts.at(40), QStringLiteral(" is missing on start bus. Please check connections!"));
    // The literal is split because a C directly after \xB5 would be read as another hexadecimal
    // digit.
    EXPECT_EQ(texts.at(112), QString::fromUtf8("Error extracting \xC2\xB5" "C Software"));
    EXPECT_EQ(texts.at(165), QStringLiteral("English.frc"));
    EXPECT_EQ(texts.at(177), QStringLiteral("Could not open Calypso com port: "));
    EXPECT_EQ(texts.at(180), QStringLiteral("Rank|Lane| Time"));
    EXPECT_EQ(texts.at(193), QStringLiteral(" B-up: "));
    EXPECT_EQ(texts.at(197), QStringLiteral("An other instance of this Program is already running."));
    EXPECT_EQ(texts.at(202), QStringLiteral("There is no record for this event"));
    // The last seven entries are spare and empty.
    for (int i = 203; i < 210; ++i)
        EXPECT_TRUE(texts.at(i).isEmpty()) << i;
}

TEST(MainTexts, IndexesOutsideTheTableReadEmptyAndAreNotWritten)
{
    TMainTexts texts;
    // Both edges are covered: -1 lies just below the table and 210 just above it.
    for (int index : {-1, 210, 100000, INT32_MIN}) {
        EXPECT_TRUE(texts.at(index).isEmpty()) << index;
        EXPECT_FALSE(texts.set(index, QStringLiteral("x"))) << index;
        EXPECT_TRUE(texts[index].isEmpty()) << index;
    }
}

TEST(MainTexts, ResetRestoresEnglishAfterChanges)
{
    TMainTexts texts;
    ASSERT_TRUE(texts.set(13, QStringLiteral("Programm wirklich beenden?")));
    texts.set(205, QStringLiteral("spare"));
    EXPECT_EQ(texts.at(13), QStringLiteral("Programm wirklich beenden?"));
    texts.reset();
    EXPECT_EQ(texts.at(13), QStringLiteral("Do you really want to close the application?"));
    EXPECT_TRUE(texts.at(205).isEmpty());
    // Unlike reset(), clear() leaves even the first entry empty.
    texts.clear();
    EXPECT_TRUE(texts.at(0).isEmpty());
}
