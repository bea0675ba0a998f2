/*
 * Checks the texts on five network boards, from the functions that format lines up to the driver
 * that follows race events. VexlListLines and VexlEventLines turn lanes or an event into padded
 * lines. TVexlBoards, reached through the hub, asks its host for the lanes, the event and the race
 * state, takes the event and heat numbers from the runs, and writes the enabled boards. The host
 * therefore has to be arranged before an event is raised, while the event itself may be empty. The
 * store tests create the boards from saved settings instead.
 */
#include "boards/VexlBoards.h"

#include "boards/BoardHub.h"
#include "boards/VexlBoard.h"
#include "boards/VexlContents.h"
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/LocaleService.h"
#include "foundations/Runs.h"
#include "settings/Settings.h"
#include "tests/support/MemoryLink.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The total and its text are passed separately, and nothing here keeps them in step. Place 0 means
// none. Touches stay at their default, so a test that needs them sets them afterwards.
TVexlLane lane(int number, const QString& name, const QString& club, TTimeValue total, const QString& time,
               int place, LaneStatus status = LaneStatus::None, bool enabled = true)
{
    TVexlLane shown;
    shown.lane = number;
    shown.enabled = enabled;
    shown.place = place;
    shown.status = status;
    shown.totalTime = total;
    shown.name = name;
    shown.clubNation = club;
    shown.timeText = time;
    return shown;
}

// Off by default; FakeVexlHost hands this out for a lane it was not given.
TVexlLane empty(int number, bool enabled = false)
{
    return lane(number, QString(), QString(), 0, QStringLiteral("00:00,00"), 0, LaneStatus::None, enabled);
}

// Lanes 1 to 8 after a heat: lane 3 first, lane 1 second, lane 5 disqualified,
// lane 2 without a time, the others off.
QList<TVexlLane> finishedHeat()
{
    // Lane 5 is disabled but has a status, lane 2 is enabled but has neither time nor status, and
    // the two come out differently on the boards. The nation comes from the last three letters of
    // a longer club text: "SC Nord, NOR" gives NOR, while SC and SW give none.
    return {
        lane(1, "Eva Lind", "SC Nord, NOR", 660000, "1:06.00", 2),
        lane(2, "Ida Moe", "SC", 0, "00:00,00", 0),
        lane(3, "Anna Berg", "Club XYZ", 653700, "1:05.37", 1),
        empty(4),
        lane(5, "Kim Falk", "SW", 0, "00:00,00", 0, LaneStatus::DSQ, false),
        empty(6),
        empty(7),
        empty(8),
    };
}

TEST(VexlContentsTest, ListBoardLines)
{
    // Ranked, the placed lanes come first, then the one with a status after a dash; lane 2 has
    // neither and is left out. Lane by lane it keeps its line, without a time. A line of 26 is two
    // for the number, twelve for name and gap, three for the nation, a blank, seven for the time
    // and a blank. Without nations, name and gap get sixteen.
    const QList<TVexlLane> heat = finishedHeat();
    struct Case {
        const char* name;
        QList<TVexlLane> lanes;
        bool stopped;
        bool alwaysNation;
        bool showNation;
        QStringList lines;
    };
    const QString blank(26, ' ');
    const auto sp = [](int count) { return QString(count, ' '); };
    const Case cases[] = {
        {"26x8 ranked: placed lanes, then statuses, then blanks", heat, true, true, true,
         {"1.Anna Berg   XYZ 1:05.37 ", "2.Eva Lind    NOR 1:06.00 ", "- Kim Falk" + sp(13) + "DSQ", blank, blank,
          blank, blank, blank}},
        {"26x8 lane by lane: a status shows its own nation or blanks", heat, false, true, true,
         {"1 Eva Lind    NOR 1:06.00 ", "2 Ida Moe" + sp(17), "3 Anna Berg   XYZ 1:05.37 ", blank,
          "Kim Falk" + sp(15) + "DSQ", blank, blank, blank}},
        {"26x5 without nations: wider names", heat.mid(0, 5), true, false, false,
         {"1.Anna Berg" + sp(7) + "1:05.37 ", "2.Eva Lind" + sp(8) + "1:06.00 ", "- Kim Falk" + sp(13) + "DSQ", blank,
          blank}},
        {"26x5 lane by lane without nations", heat.mid(0, 5), false, false, false,
         {"1 Eva Lind" + sp(8) + "1:06.00 ", "2 Ida Moe" + sp(17), "3 Anna Berg" + sp(7) + "1:05.37 ", blank,
          "Kim Falk" + sp(15) + "DSQ"}},
        {"26x5 with nations: a short club text takes the wide name", heat.mid(0, 5), false, false, true,
         {"1 Eva Lind    NOR 1:06.00 ", "2 Ida Moe" + sp(17), "3 Anna Berg   XYZ 1:05.37 ", blank,
          "Kim Falk" + sp(15) + "DSQ"}},
        {"a two-digit lane makes the line one longer",
         {lane(10, "Long Name Of Swimmer", "Club ABC", 700000, "1:10.00", 1)}, false, true, true,
         {"10 Long Name O ABC 1:10.00 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of lanes passed in sets the number of lines, eight for the 26x8 board and
        // five for the 26x5.
        const QStringList lines = VexlListLines(c.lanes, c.stopped, c.alwaysNation, c.showNation);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(VexlContentsTest, EventBoardLines)
{
    const TVexlTexts texts;
    TVexlEvent event { true, 5, 2, QStringLiteral("100m Freestyle Women"), QStringLiteral("F") };
    // The event number has three columns, filled up on the right, and the heat number three,
    // filled up on the left. The event name takes the rest of its line and is cut at the edge.
    EXPECT_EQ(VexlEventLines(Vexl16x2, event, texts), (QStringList { "Ev5  100m Freest", "f Nr  2" + QString(9, ' ') }));
    EXPECT_EQ(VexlEventLines(Vexl21x2, event, texts),
              (QStringList { "Ev5  100m Freestyle W", "female Nr  2" + QString(9, ' ') }));
    EXPECT_EQ(VexlEventLines(Vexl26x2, event, texts),
              (QStringList { "Ev5  100m Freestyle Women ", "female" + QString(6, ' ') + " Nr:  2" + QString(13, ' ') }));

    // Gender by its first letter, in the language's words; anything else as stored.
    TVexlTexts german;
    // The first two letters of the event word open the line on the 16x2 board: We for Wettkampf.
    german.female = QStringLiteral("weiblich");
    german.event = QStringLiteral("Wettkampf");
    const struct {
        const char* gender;
        QString line1;
    } genders[] = {
        {"M", "male Nr  2"}, {"X", "mixed Nr  2"}, {"A", "all Nr  2"}, {"", " Nr  2"}, {"W", "W Nr  2"},
        {"Frauen", "weiblich Nr  2"},
    };
    for (const auto& g : genders) {
        event.gender = QString::fromLatin1(g.gender);
        // The German words serve the one row that expects weiblich. Just the start of the line is
        // compared, so the padding behind the heat number does not matter.
        const QString line1 = VexlEventLines(Vexl21x2, event, g.line1.startsWith("weib") ? german : texts).at(1);
        EXPECT_TRUE(line1.startsWith(g.line1)) << g.gender << ": " << line1.toStdString();
    }
    event.gender = QStringLiteral("F");
    EXPECT_EQ(VexlEventLines(Vexl16x2, event, german).at(0), QStringLiteral("We5  100m Freest"));

    // A negative event number and a long name stay within the line.
    event.eventNr = -123;
    event.heatNr = 1234;
    event.eventName = QString(70, 'n');
    for (const auto& [type, width] : { std::pair { Vexl16x2, 16 }, { Vexl21x2, 21 }, { Vexl26x2, 26 } }) {
        const QStringList lines = VexlEventLines(type, event, texts);
        EXPECT_EQ(lines.at(0).size(), width) << type;
        EXPECT_TRUE(lines.at(0).startsWith("Ev-12n")) << lines.at(0).toStdString();
    }
    EXPECT_EQ(VexlEventLines(Vexl16x2, event, texts).at(1), "f Nr123" + QString(9, ' '));
}

// --- the driver on the board hub ---------------------------------------------------

class FakeVexlHost final : public TVexlHost {
public:
    // Returns a copy, so a change to the map reaches the boards with the next event that makes
    // them read the lanes.
    TVexlLane Lane(int number) const override { return lanes.value(number, empty(number)); }
    TVexlEvent CurrentEvent() const override { return event; }
    bool RaceStopped() const override { return stopped; }
    TVexlTexts Texts() const override { return {}; }
    void Log(const QString& line) override { log << line; }
    void ReportError(const QString& text) override { errors << text; }

    QMap<int, TVexlLane> lanes;
    // The numbers here are 0, yet the boards show event 5 and heat 2: those come from the runs.
    TVexlEvent event { true, 0, 0, QStringLiteral("100m Freestyle Women"), QStringLiteral("F") };
    bool stopped = false;
    QStringList log;
    QStringList errors;
};

class VexlBoardsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto made = std::make_unique<FakeVexlHost>();
        host = made.get();
        for (const TVexlLane& shown : finishedHeat())
            host->lanes[shown.lane] = shown;
        runs.EventNr = 5;
        runs.HeatNr = 2;
        runs.Touches = 2;
        boards = &hub.Add(std::make_unique<TVexlBoards>(std::move(made), settings, runs, links()));
        // Without a store the boards are still made, but disabled, so a test enables those it
        // needs. This has to come before board() is used.
        boards->Create(nullptr);
    }

    KeVEXL::LinkMaker links()
    {
        return [](const QString&, quint16) -> std::unique_ptr<TByteLink> {
            return std::make_unique<testsupport::MemoryLink>();
        };
    }
    TVEXL& board(int index) { return *boards->Board(index); }
    void enableAll()
    {
        for (int i = 0; i < TVexlBoards::BoardCount; ++i)
            board(i).Enabled = true;
    }

    TBoardHub hub;
    TSettings settings;
    TRuns runs;
    FakeVexlHost* host = nullptr;
    TVexlBoards* boards = nullptr;
};

TEST_F(VexlBoardsTest, ChangesOfTheRaceWriteTheEnabledBoards)
{
    // Held in the order 26x8, 16x2, 26x5, 21x2, 26x2.
    const int sizes[][3] = {{1, 26, 8}, {2, 16, 2}, {3, 26, 5}, {4, 21, 2}, {5, 26, 2}};
    for (int i = 0; i < TVexlBoards::BoardCount; ++i) {
        EXPECT_EQ(board(i).GetDisplayType(), sizes[i][0]);
        EXPECT_EQ(board(i).GetColumns(), sizes[i][1]);
        EXPECT_EQ(board(i).GetRows(), sizes[i][2]);
    }
    board(0).Enabled = true;
    board(1).Enabled = true;
    host->stopped = true;
    // The event carries no lane data; the lines come from what the host returns.
    hub.LaneTime({});
    EXPECT_EQ(board(0).Line(0), QStringLiteral("1.Anna Berg   XYZ 1:05.37 "));
    EXPECT_EQ(board(1).Lines(), (QStringList { "Ev5  100m Freest", "f Nr  2" + QString(9, ' ') }));
    EXPECT_EQ(board(2).Lines(), QStringList(5, QString(26, ' '))) << "a disabled board keeps its lines";

    // Each change of a lane, the heat or the run writes them anew.
    const std::function<void()> raises[] = {
        [&] { hub.LaneStatusChanged({}); }, [&] { hub.LaneTouchesChanged({}); }, [&] { hub.LaneSwitched({}); },
        [&] { hub.CorrectedTime({}); },     [&] { hub.RunReset({}); },           [&] { hub.LanesLoaded({}); },
        [&] { hub.HeatSelected({}); },
    };
    for (const auto& raise : raises) {
        // The marker shows that the event rewrote the line, which would otherwise already hold the
        // expected text.
        board(0).SetLine(0, QStringLiteral("stale"));
        raise();
        EXPECT_EQ(board(0).Line(0), QStringLiteral("1.Anna Berg   XYZ 1:05.37 "));
    }

    // With the event table closed nothing changes.
    host->event.open = false;
    board(0).SetLine(0, QStringLiteral("kept"));
    hub.LaneTime({});
    EXPECT_EQ(board(0).Line(0), QStringLiteral("kept"));
    EXPECT_TRUE(host->errors.isEmpty());
}

TEST_F(VexlBoardsTest, AWritePastTheLinesIsReportedAndEndsTheUpdate)
{
    enableAll();
    // Two lines go to a board that now has one, so the write to index 1 fails and its message
    // reaches the host. The boards are written in the order they are held, so the 26x5 board at
    // index 2 still has its blanks.
    board(1).SetRows(1);  // the 16x2 board now holds one line
    hub.LaneTime({});
    ASSERT_EQ(host->errors.size(), 1);
    EXPECT_TRUE(host->errors.at(0).contains("List index out of bounds (1)")) << host->errors.at(0).toStdString();
    EXPECT_EQ(board(1).LineCount(), 1);
    EXPECT_EQ(board(2).Lines(), QStringList(5, QString(26, ' '))) << "the boards after it were left";
}

TEST_F(VexlBoardsTest, TheRunningTimeTakesTheEndsOfTheLines)
{
    enableAll();
    // Running, 30 s into the heat: lane 1 has no time yet, lane 3 touched 1 s ago.
    host->lanes[1] = lane(1, "Eva Lind", "SC Nord, NOR", 0, "00:00,00", 0);
    host->lanes[3] = lane(3, "Anna Berg", "Club XYZ", 290000, "29.00", 1);
    host->lanes[3].touches = 1;
    settings.DisplayTime = 50000;
    hub.LaneTime({});
    hub.RunningTime({ TRunningTime::Phase::Running, 300000, 1, QStringLiteral("30.0") });
    // Number, name and nation take 18 characters, then 30.0 is right-aligned in the last eight. A
    // lane's own time is left-aligned in the same eight.
    EXPECT_EQ(board(0).Line(0), QStringLiteral("1 Eva Lind    NOR     30.0"));
    EXPECT_EQ(board(0).Line(2), QStringLiteral("3 Anna Berg   XYZ 29.00   "));
    // Lane 2 has no time either, but its line end stays blank.
    EXPECT_EQ(board(0).Line(1).right(8), QString(8, ' '));
    EXPECT_EQ(board(1).Line(1), QStringLiteral("f Nr  2     30.0"));
    // The 26x2 board's heat number stands where the running time goes.
    EXPECT_EQ(board(4).Line(1), "female" + QString(7, ' ') + "Nr:      30.0");

    // Past the display time the lane's time gives way; a lane with all its
    // touches keeps it.
    hub.RunningTime({ TRunningTime::Phase::Running, 350001, 1, QStringLiteral("35.0") });
    // 350001 - 290000 = 60001 is more than the display time of 50000; at 300000 the touch was just
    // 10000 old.
    EXPECT_EQ(board(0).Line(2).right(8), QString(8, ' '));
    // Two touches match runs.Touches, so the time stays even at 900000, 61 s after it was taken.
    host->lanes[3].touches = 2;
    hub.RunningTime({ TRunningTime::Phase::Running, 900000, 2, QStringLiteral("1:30.0") });
    EXPECT_EQ(board(0).Line(2).right(8), QStringLiteral("29.00   "));
    EXPECT_EQ(board(0).Line(0).right(8), QStringLiteral("  1:30.0"));
}

TEST_F(VexlBoardsTest, ReadyShowsTheZeroTimeAndTheHeat)
{
    enableAll();
    for (const QChar separator : { QChar('.'), QChar(',') }) {
        // The event's text is 0.0 in both rounds, but the boards show 0,0 with a comma as
        // separator: the zero time is built from the locale and not from that text.
        platform::setLocaleSeparators({ QChar(':'), separator });
        hub.RunningTime({ TRunningTime::Phase::Ready, 0, 0, QStringLiteral("0.0") });
        EXPECT_EQ(board(1).Line(1), QStringLiteral("f Nr  2     0") + separator + QStringLiteral("0 "));
        EXPECT_EQ(board(3).Line(1).size(), 21);
        EXPECT_TRUE(board(3).Line(1).endsWith(QStringLiteral("0") + separator + QStringLiteral("0 ")));
        // Event 5 and heat 2 take the place of lane 1's 1:06.00 in the last eight characters.
        EXPECT_EQ(board(0).Line(0), QStringLiteral("1 Eva Lind    NOR    5/2  "));
    }
    // The separators are set for the whole process and would carry over into later tests. The
    // checks above do not return early, so this line is reached.
    platform::resetLocaleSeparators();

    // Stopped: the lines are written anew.
    hub.RunningTime({ TRunningTime::Phase::Stopped, kNoTime, 0, QString() });
    EXPECT_EQ(board(1).Line(1), "f Nr  2" + QString(9, ' '));
}

TEST_F(VexlBoardsTest, ClearingBlanksTheBoardsOnlyWhileTheConsoleRuns)
{
    enableAll();
    hub.LaneTime({});
    // The first flag tells whether the console runs; without it the request is ignored.
    hub.BoardsCleared({ false, false });
    EXPECT_NE(board(0).Line(0).trimmed(), QString());
    hub.BoardsCleared({ true, false });
    for (int i = 0; i < TVexlBoards::BoardCount; ++i)
        EXPECT_EQ(board(i).Lines(), QStringList(board(i).GetRows(), QString(board(i).GetColumns(), ' '))) << i;

    // Released, the events do nothing.
    boards->Release();
    EXPECT_EQ(boards->Board(0), nullptr);
    hub.LaneTime({});
    hub.RunningTime({ TRunningTime::Phase::Ready, 0, 0, QString() });
    hub.BoardsCleared({ true, false });
}

TEST(VexlBoardsStoreTest, AFreshStoreGivesFiveDisabledBoardsInRaceMode)
{
    QTemporaryDir dir;
    // The file name is set on the class, not on one store. It points into the temporary directory
    // before the store is made, and is set again at the end because that directory is deleted with
    // dir.
    TRegTools::SetStoreFileName(dir.filePath(QStringLiteral("Tarvelon.reg")));
    TRegTools store;
    TSettings settings;
    TRuns runs;
    QMap<QString, QList<QByteArray>> control;
    KeVEXL::LinkMaker maker = [&](const QString& host, quint16 port) -> std::unique_ptr<TByteLink> {
        auto link = std::make_unique<testsupport::MemoryLink>();
        // Just the control port is recorded, by host. The host is copied into the function because
        // the reference does not outlast the call to the maker.
        if (port == KeVEXL::ControlPort)
            link->OnWrite = [&control, host](const QByteArray& bytes) { control[host] << bytes; };
        return link;
    };
    TVexlBoards boards(std::make_unique<FakeVexlHost>(), settings, runs, maker);
    boards.Create(&store);
    for (int i = 0; i < TVexlBoards::BoardCount; ++i) {
        TVEXL& board = *boards.Board(i);
        EXPECT_FALSE(board.Enabled) << i;
        EXPECT_EQ(board.GetIP(), QStringLiteral("127.0.0.1")) << i;
        EXPECT_EQ(board.GetRaceMode(), 2) << i;
        EXPECT_TRUE(board.ShowNation) << i;
    }
    // The five boards share this host, and each sends its race mode once while being created.
    EXPECT_EQ(control.value("127.0.0.1"), QList<QByteArray>(5, QByteArray("0\x01\x08\x0D\x00\x01", 6)));

    // Stored values are taken.
    for (const auto& [name, value] : { std::pair { "VEXL 26x5 enabled", 1 }, { "VEXL 26x5 Racemode", 1 },
                                       { "VEXL 26x5 ShowNation", 0 } })
        store.WriteInteger(kSettingsKey, QString::fromLatin1(name), value);
    store.WriteString(kSettingsKey, QStringLiteral("VEXL 26x5 IP"), QStringLiteral("10.1.2.3"));
    control.clear();
    boards.Create(&store);
    TVEXL& board = *boards.Board(2);
    EXPECT_TRUE(board.Enabled);
    EXPECT_FALSE(board.ShowNation);
    EXPECT_EQ(board.GetIP(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(board.GetRaceMode(), 1);
    EXPECT_EQ(control.value("10.1.2.3"), QList<QByteArray> { QByteArray("0\x01\x08\x0D\x00\x00", 6) });
    TRegTools::SetStoreFileName(QString());
}

// A board whose host cannot be found is reported once, naming its setting,
// however often its two links say so; a new host may be reported again.
TEST(VexlBoardsStoreTest, ABoardWhoseHostCannotBeFoundIsReportedOnce)
{
    QTemporaryDir dir;
    TRegTools::SetStoreFileName(dir.filePath(QStringLiteral("Tarvelon.reg")));
    TRegTools store;
    store.WriteString(kSettingsKey, QStringLiteral("VEXL 26x8 IP"), QStringLiteral("board.invalid"));
    TSettings settings;
    TRuns runs;
    // The boards own the links; these pointers serve to raise errors on them.
    QMap<QString, QList<testsupport::MemoryLink*>> links;
    KeVEXL::LinkMaker maker = [&](const QString& host, quint16) -> std::unique_ptr<TByteLink> {
        auto link = std::make_unique<testsupport::MemoryLink>();
        links[host] << link.get();
        return link;
    };
    auto made = std::make_unique<FakeVexlHost>();
    FakeVexlHost& host = *made;
    TVexlBoards boards(std::move(made), settings, runs, maker);
    boards.Create(&store);
    ASSERT_EQ(links.value("board.invalid").size(), 2);
    for (int round = 0; round < 2; ++round)
        for (testsupport::MemoryLink* link : links.value("board.invalid"))
            link->InjectError(TByteLink::ErrorKind::NotFound, QStringLiteral("The host cannot be found"));
    // Two links fail twice each, four errors in all, and one text reaches the host.
    EXPECT_EQ(host.errors, QStringList { "Network board \"VEXL 26x8 IP\": The host cannot be found" });

    // The new address brings new links, and one error on the first of them raises the count from 1
    // to 2.
    boards.Board(0)->SetIP(QStringLiteral("other.invalid"));
    links.value("other.invalid").first()->InjectError(TByteLink::ErrorKind::NotFound, QStringLiteral("Not found"));
    EXPECT_EQ(host.errors.size(), 2);
    TRegTools::SetStoreFileName(QString());
}

} // namespace
