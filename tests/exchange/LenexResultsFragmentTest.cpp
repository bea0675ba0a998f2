/*
 * Checks the XML answer built from a heat's lanes and times, and the writer that appends it to the
 * exchange file. ResultsFile fills a temporary database with one finished heat, whose rows each
 * exercise a rule about which record counts, and its fragment() feeds them to HeatResultsFragment.
 * The first three tests compare that text directly: swim times, splits, missing lanes and damaged
 * rows. The last runs a TSplashResultsWriter over the same data and reads the file back, so its
 * expected block relies on the fragment the earlier tests pin down.
 */
#include "exchange/LenexResultsFragment.h"
#include "exchange/SplashExchange.h"
#include "exchange/SplashFormat.h"
#include "exchange/SplashResultsWriter.h"
#include "foundations/TimeValue.h"
#include "platform/DataSet.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Times count ten-thousandths of a second, and the answer cuts them to hundredths: a finish at T0
// + 623490 is 62.349 s after the start and reads 00:01:02.34.
constexpr int T0 = 10 * kTimeHour;

// A finished 100 m heat in a 50 m pool (Lenex ids 12 and 3), touch pads at
// both ends: lanes 1, 2, 4 enabled, lane 3 without a row, lane 5 disabled.
struct ResultsFile {
    // Declared before query, so it is destroyed after it: the connection that query uses outlives
    // query.
    testsupport::TemporaryCompetitionDb f;
    platform::DataSet query;
    int event = 0;
    int heat = 0;

    ResultsFile()
    {
        const int session = f.AddSession(f.AddMeet("Meet"), 1);
        event = f.AddEvent(session, 1, 100);
        f.Exec("UPDATE Event SET Len_EventID = 12 WHERE ID = ?", {event});
        heat = f.AddHeat(event, 1, true);
        f.Exec("UPDATE Heat SET LEN_HeatID = 3 WHERE ID = ?", {heat});
        const int lane1 = f.AddLane(heat, 1);
        const int lane2 = f.AddLane(heat, 2, true, {}, {}, "DSQ");
        f.AddLane(heat, 4);
        const int lane5 = f.AddLane(heat, 5, false);

        // Touch 0 is the start, 1 the turn at 50 m and 2 the finish. One start record serves the
        // whole heat: lane 2 finishes at T0 + 650000 and gets 65.00 s, not the 60.00 s its own
        // later record would give.
        f.AddTime(lane1, 0, T0, "E", "R");
        f.AddTime(lane2, 0, T0 + 50000, "I", "R");  // a later start record does not count
        // Leaving the block 40 units before the start is -0.4 hundredths, which is answered as -1:
        // the value goes down to the next whole hundredth, not towards zero, so an early start
        // stays visible.
        f.AddTime(lane1, 0, T0 - 40, "B", "S");
        f.AddTime(lane1, 1, T0 + 301200, "T", "T");
        f.AddTime(lane1, 1, T0 + 301500, "C", "T");  // the correction, stored last, counts
        f.AddTime(lane1, 2, T0 + 623490, "T", "S");
        // The "1" record does not replace the finish; it appears beside it as backuptime1, 62.41
        // s.
        f.AddTime(lane1, 2, T0 + 624100, "1", "S");
        // Stored last and yet ignored: if this "N", "I" row counted, lane 1 would finish in 60.00
        // s.
        f.AddTime(lane1, 2, T0 + 600000, "T", "S", "N", "I");
        f.AddTime(lane2, 0, T0, "B", "S");
        f.AddTime(lane2, 1, T0 + 320000, "T", "T");
        f.AddTime(lane2, 2, T0 + 650000, "T", "S");
        f.AddTime(lane5, 3, T0 + 900000, "T", "T");  // a disabled lane's touches do not count
        query.setConnection(f.db());
    }

    // The pool's lanes 1 to 8.
    QStringList fragment(int heatId, float split, const TShownLanes& pool = {1, 8})
    {
        // The Lenex heat id is fixed at 3, whichever heat is asked for, so every expected text
        // carries heatid="3" even for a heat without that id in its row.
        return HeatResultsFragment(DataSetResultsQuery(query), heatId, 3, split, pool);
    }
};

TEST(LenexResultsFragment, HundredMetresInAFiftyMetrePool)
{
    ResultsFile file;
    EXPECT_EQ(file.fragment(file.heat, 50.0f).join('\n').toStdString(),
              std::string(R"(<HEAT heatid="3">
    <RESULTS>
        <RESULT lane="1" swimtime="00:01:02.34" backuptime1="00:01:02.41" reactiontime="-1">
            <SPLITS>
                <SPLIT distance="50" swimtime="00:00:30.15"/>
            </SPLITS>
        </RESULT>
        <RESULT lane="2" status="DSQ" swimtime="00:01:05.00" reactiontime="+0">
            <SPLITS>
                <SPLIT distance="50" swimtime="00:00:32.00"/>
            </SPLITS>
        </RESULT>
        <RESULT lane="3" status="DNS"/>
        <RESULT lane="4"/>
    </RESULTS>
</HEAT>)"));

    // Without a start record every lane is "DNS".
    file.f.Exec("DELETE FROM Times WHERE Channel IN ('E', 'I')");
    // Lane 2 loses its "DSQ" here too, since a heat that never started overrides the status in the
    // lane's row.
    const QStringList unstarted = file.fragment(file.heat, 50.0f);
    EXPECT_EQ(unstarted.filter("<RESULT ").size(), 4);
    EXPECT_EQ(unstarted.filter("status=\"DNS\"").size(), 4);
}

TEST(LenexResultsFragment, SplitsAtAnOddPoolLengthAndLanesShortOfTheLastTouch)
{
    ResultsFile file;
    const int heat = file.f.AddHeat(file.event, 2, true);
    const int lane1 = file.f.AddLane(heat, 1);
    const int lane2 = file.f.AddLane(heat, 2);
    file.f.AddTime(lane1, 0, T0, "E", "R");
    // Touches come every 20 s. The fourth is the last in the heat, so its 80.00 s becomes the swim
    // time and only the first three become splits.
    for (int touch = 1; touch <= 4; ++touch)
        file.f.AddTime(lane1, touch, T0 + touch * 200000, "T", touch % 2 ? "T" : "S");
    file.f.AddTime(lane1, 1, T0 + 203000, "B", "S");  // the next swimmer's take-over
    file.f.AddTime(lane2, 1, T0 + 210000, "T", "T");
    file.f.AddTime(lane2, 2, T0 + 420000, "T", "S");
    // Distances are multiples of the split length rounded to whole metres: 66.666 gives 67 and
    // 99.999 gives 100. Lane 2 stopped after two touches, so it keeps an empty third split and
    // gets no swim time. The take-over 3000 units after touch 1 is 30 hundredths, shown on that
    // split.
    EXPECT_EQ(file.fragment(heat, 33.333f).join('\n').toStdString(), std::string(R"(<HEAT heatid="3">
    <RESULTS>
        <RESULT lane="1" swimtime="00:01:20.00">
            <SPLITS>
                <SPLIT distance="33" swimtime="00:00:20.00" reactiontime="+30"/>
                <SPLIT distance="67" swimtime="00:00:40.00"/>
                <SPLIT distance="100" swimtime="00:01:00.00"/>
            </SPLITS>
        </RESULT>
        <RESULT lane="2">
            <SPLITS>
                <SPLIT distance="33" swimtime="00:00:21.00"/>
                <SPLIT distance="67" swimtime="00:00:42.00"/>
                <SPLIT distance="100"/>
            </SPLITS>
        </RESULT>
    </RESULTS>
</HEAT>)"));
    // With both flags set a split is one length; with one of them off it is there and back.
    EXPECT_EQ(SplitDistance(25.0f, true, true), 25.0f);
    EXPECT_EQ(SplitDistance(25.0f, true, false), 50.0f);
}

// Damaged rows cannot make the answer grow: only the pool's lanes are
// answered (not a lane row numbered 1,000,000, nor lane 0 of a pool counted
// from 1), and no touch beyond those a lane holds counts.
TEST(LenexResultsFragment, OnlyThePoolsLanesAndTouchesAreAnswered)
{
    ResultsFile file;
    // Taken before the damaged rows are added, as the text they must leave unchanged.
    const QStringList sound = file.fragment(file.heat, 50.0f);
    const int damaged = file.f.AddLane(file.heat, 1000000);
    file.f.AddTime(damaged, 1, T0 + 300000, "T", "T");
    const int lane0 = file.f.AddLane(file.heat, 0);
    file.f.AddTime(lane0, 1000000, T0 + 400000, "T", "T");
    // Lane 4 has no other touch, so the number in this row must not be taken for a count of
    // touches, which would stretch the splits of the heat.
    file.f.AddTime(file.f.Int("SELECT ID FROM Lanes WHERE HeatID = ? AND LaneNr = 4", {file.heat}), 1000000,
                   T0 + 500000, "T", "T");
    EXPECT_EQ(file.fragment(file.heat, 50.0f).join('\n').toStdString(), sound.join('\n').toStdString());

    // A pool counted from 0 answers lane 0 as well.
    const QStringList fromZero = file.fragment(file.heat, 50.0f, {0, 10});
    EXPECT_EQ(fromZero.filter("<RESULT ").size(), 5);  // lanes 0 to 4, the highest enabled
    EXPECT_TRUE(fromZero.filter("<RESULT ").first().contains("lane=\"0\""));
}

TEST(SplashResults, AFinishedHeatIsAnsweredInOneBlockAnyOtherNotFound)
{
    ResultsFile file;
    QTemporaryDir folder;
    QString lastError;
    TSplashExchange exchange({}, [&lastError](const QString& text) { lastError = text; });
    exchange.SetFolder(folder.path());
    QString error;
    // A line already in the file, to show that answers are added after it.
    ASSERT_TRUE(exchange.AppendToSplash({"STATUS;EVENTID=12;HEATID=3;OFFICIAL"}, error));
    const TResultsQuery query = DataSetResultsQuery(file.query);
    std::function<QStringList(int, int, float)> fragment = [&query](int heatId, int lenHeatId, float split) {
        return HeatResultsFragment(query, heatId, lenHeatId, split, {1, 8});
    };
    // The inner lambda refers to the variable fragment rather than copying it, so the assignment
    // further down changes what this same writer calls.
    TSplashResultsWriter writer(exchange, {.query = query,
                                           .fragment = [&fragment](int h, int l, float d) { return fragment(h, l, d); },
                                           .splitDistance = [] { return 50.0f; }});
    file.f.AddHeat(file.event, 2, false);
    file.f.Exec("UPDATE Heat SET LEN_HeatID = 4 WHERE HeatNumber = 2");

    QString unwritten;
    EXPECT_TRUE(writer.SendResultsToSplash(12, 3, unwritten));
    // True means the request is dealt with, not that results were found: "NOT FOUND" is an answer
    // as well.
    EXPECT_TRUE(writer.SendResultsToSplash(12, 4, unwritten));  // not finished
    EXPECT_TRUE(writer.SendResultsToSplash(13, 3, unwritten));
    QByteArray bytes;
    ASSERT_TRUE(SplashFormat::ReadFile(exchange.ToSplashFileName, bytes, error));
    const QStringList expected = QStringList{"STATUS;EVENTID=12;HEATID=3;OFFICIAL", "SEND RESULTS;START"}
        + file.fragment(file.heat, 50.0f)
        + QStringList{"SEND RESULTS;END", "SEND RESULTS;NOT FOUND", "SEND RESULTS;NOT FOUND"};
    EXPECT_EQ(SplashFormat::LinesOf(bytes), expected);

    // A block the file cannot take goes back to the caller, who keeps the
    // request; no box holds up the program meanwhile.
    testsupport::ScriptedMessageBox boxes;
    {
        testsupport::ScopedSaveFault fullDisk;
        EXPECT_FALSE(writer.SendResultsToSplash(12, 3, unwritten));
        EXPECT_EQ(unwritten, "No space left on device");
    }
    // The file must match byte for byte, so a failed save leaves no half-written block behind.
    QByteArray after;
    ASSERT_TRUE(SplashFormat::ReadFile(exchange.ToSplashFileName, after, error));
    EXPECT_EQ(after, bytes);
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A failure to make the answer writes nothing and is shown.
    boxes.expect(platform::IDOK);
    fragment = [](int, int, float) -> QStringList { throw std::runtime_error("no such table"); };
    // True again, unlike the full disk: the request is not kept, and not even the START line
    // reaches the file.
    EXPECT_TRUE(writer.SendResultsToSplash(12, 3, unwritten));
    ASSERT_TRUE(SplashFormat::ReadFile(exchange.ToSplashFileName, after, error));
    EXPECT_EQ(after, bytes);
    EXPECT_EQ(lastError, "Exception occured at Send Results to Splash: no such table");
    EXPECT_EQ(boxes.texts(), QStringList({lastError}));
}

} // namespace
