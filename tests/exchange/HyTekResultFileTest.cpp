#include "exchange/HyTekResultExport.h"
#include "exchange/HyTekResultFile.h"
#include "foundations/TimeValue.h"
#include "platform/CodePages.h"
#include "tests/exchange/ReadOnlyFolder.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/ScopedServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace hytekresult {

using HyTekResultExport::TOutcome;
using HyTekResultFile::THeat;

constexpr TTimeValue Start = 10 * 3600 * 10000;  // 10:00:00
using Seconds = std::optional<double>;

TTimeValue at(double seconds)
{
    return Start + static_cast<TTimeValue>(std::llround(seconds * 10000));
}

// One lane as the run store and its panel hold it; times in seconds after the start.
struct LaneInput {
    int lane = 0;
    int place = 0;
    LaneStatus status = LaneStatus::None;
    std::vector<Seconds> touches;
    std::array<Seconds, 3> manual {};   // the buttons' times of the last touch
    std::map<int, double> blocks;       // start-block time by change-over (0: the start)
    bool enabled = true;
};

// A heat in the run store and the window's snapshot of it.
struct Heat {
    std::unique_ptr<TRuns> runs = std::make_unique<TRuns>();
    THeat heat;

    Heat(int eventNr, int heatNr, int touches)
    {
        runs->EventNr = eventNr;
        runs->HeatNr = heatNr;
        runs->Touches = touches;
        runs->StartTime = Start;
        heat.sessionNumber = 1;
        heat.version = QStringLiteral("2,4,0,17");
        heat.countLanesFrom = 1;
        heat.numberOfLanes = 8;
        heat.precisionTouchpads = 2;
        heat.timingWindowStartBlocks = 20000;
    }
    void add(const LaneInput& in)
    {
        TRunLane& lane = *runs->Lane(in.lane);
        for (size_t i = 0; i < in.touches.size(); ++i)
            if (in.touches[i])
                TRunLane::SetTouch(lane.TouchpadTime, static_cast<int>(i) + 1, at(*in.touches[i]));
        TRunTimes* buttons[] = { &lane.ManualTime1, &lane.ManualTime2, &lane.ManualTime3 };
        for (size_t b = 0; b < 3; ++b)
            if (in.manual[b])
                TRunLane::SetTouch(*buttons[b], runs->Touches, at(*in.manual[b]));
        for (const auto& [changeover, seconds] : in.blocks)
            TRunLane::SetChangeover(lane.BlockTime, changeover, at(seconds));
        heat.lanes[static_cast<size_t>(in.lane)] = { in.enabled, in.status, in.place };
    }
};

// 100 m in a 50 m pool, 8 lanes from 1, an "A" final: event 12, heat 3.
const std::vector<LaneInput>& individualLanes()
{
    static const std::vector<LaneInput> lanes = {
        { 1, 1, LaneStatus::None, { 28.51, 59.87 }, { 59.90, 59.85, 59.93 }, { { 0, 0.65 } } },
        { 2, 0, LaneStatus::DSQ, { 29.10, 61.23 }, { 61.20, {}, {} }, { { 0, 0.71 } } },
        // The first touch-pad time is missing; the last is cut, not rounded.
        { 3, 3, LaneStatus::None, { {}, 62.456 }, {}, { { 0, 0.6999 } } },
        // Left the block 0.05 s before the start.
        { 4, 4, LaneStatus::None, { 30.00, 63.00 }, {}, { { 0, -0.05 } } },
        { 5, 5, LaneStatus::None, { 30.50, 63.50 }, {}, { { 0, 0.70 } }, false },
        // No place on the panel yet, one touch, no block time.
        { 6, -1, LaneStatus::None, { 31.00, {} }, {}, {} },
        // A block time further before the start than the window.
        { 7, 6, LaneStatus::None, { 32.00, 64.00 }, {}, { { 0, -3.0 } } },
        { 8, 7, LaneStatus::None, { 33.00, 65.00 }, {}, { { 0, 0.0 } } },
    };
    return lanes;
}

Heat individualHeat()
{
    Heat h(12, 3, 2);
    h.heat.final = QStringLiteral("A");
    h.heat.timingName = QStringLiteral("Bærum Svømmeklubb");
    for (const LaneInput& lane : individualLanes())
        h.add(lane);
    return h;
}

// 4 x 100 m in a 50 m pool, two lanes: the lettered event 7B, heat 2, not a final.
Heat relayHeat()
{
    Heat h(-(700 + 'B'), 2, 8);
    h.heat.relayCount = 4;
    h.heat.numberOfLanes = 2;
    h.add({ 1, 1, LaneStatus::None, { 28.11, 60.02, 88.40, 120.33, 148.90, 180.47, 208.76, 240.15 },
            { 240.20, {}, 240.11 },
            // Within the window after the touch, 0.03 s before the touch, 0.5 s after the window.
            { { 0, 0.62 }, { 2, 60.33 }, { 4, 120.30 }, { 6, 182.97 } } });
    h.add({ 2, 0, LaneStatus::DNS, {}, {}, {} });
    return h;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray golden(const QString& name)
{
    const QByteArray bytes = fileBytes(QStringLiteral(EXCHANGE_FIXTURES "/hytek/") + name);
    EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
    return bytes;
}

// An export with its log and the operator's notices.
struct Exported {
    QStringList log;
    QStringList notices;
    TOutcome outcome;
    Exported(const QString& folder, const Heat& h, const HyTekResultExport::TRequest& request = {})
    {
        outcome = HyTekResultExport::Export(
            folder, *h.runs, h.heat, [this](const QString& line) { log << line; },
            [this](const QString& line) { notices << line; }, request);
    }
};

TEST(HyTekResultFile, HeatsMatchTheirGoldenFiles)
{
    const struct {
        const char* name;
        Heat heat;
    } cases[] = { { "001-012-03F0001.gen", individualHeat() }, { "001-007B02P0001.gen", relayHeat() } };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const Exported exported(dir.path(), c.heat);
        EXPECT_EQ(exported.outcome.kind, TOutcome::Kind::Written) << c.name;
        EXPECT_EQ(exported.outcome.path, dir.filePath(c.name));
        EXPECT_EQ(fileBytes(dir.filePath(c.name)), golden(c.name)) << c.name;
        EXPECT_EQ(exported.log, QStringList { "Hy-Tek result file written: " + dir.filePath(c.name) });
        EXPECT_TRUE(exported.notices.isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left behind
    }
}

// The file as the meet manager reads it: the header's event, heat, lengths and
// round, then per lane its place (or "Q"), one split per length and the three
// backup times, all in seconds.
TEST(HyTekResultFile, ReadBackByThePublicRulesGivesWhatWasRecorded)
{
    QTemporaryDir dir;
    const Heat h = individualHeat();
    const Exported exported(dir.path(), h);
    const QStringList lines = platform::fromWindows1252(fileBytes(exported.outcome.path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 12);  // header, 10 lanes and the empty rest after the last line end
    EXPECT_TRUE(lines.last().isEmpty());

    const QStringList header = lines[0].split(QLatin1Char(';'));
    ASSERT_GE(header.size(), 4);
    EXPECT_EQ(header.mid(0, 4), QStringList({ "12", "3", "2", "F" }));
    const int lengths = header[2].toInt();

    const auto seconds = [](const QString& field) -> Seconds {
        if (field.isEmpty())
            return std::nullopt;
        bool ok = false;
        const double value = field.toDouble(&ok);
        EXPECT_TRUE(ok) << field.toStdString();
        return value;
    };
    const auto truncated = [](Seconds value) -> Seconds {
        return value ? Seconds(std::trunc(*value * 100 + 1e-6) / 100) : std::nullopt;
    };
    for (const LaneInput& in : individualLanes()) {
        const QStringList fields = lines[in.lane].split(QLatin1Char(';'));
        SCOPED_TRACE(in.lane);
        if (!in.enabled) {
            EXPECT_EQ(fields[0], "0");
            continue;
        }
        const bool placed = in.status == LaneStatus::None && in.place > 0;
        EXPECT_EQ(fields[0], placed ? QString::number(in.place) : QStringLiteral("Q"));
        for (int length = 1; length <= lengths; ++length)
            EXPECT_EQ(seconds(fields[length]), truncated(in.touches[static_cast<size_t>(length - 1)])) << length;
        for (int button = 0; button < 3; ++button)
            EXPECT_EQ(seconds(fields[lengths + 1 + button]), truncated(in.manual[static_cast<size_t>(button)]))
                << button;
    }
    for (int lane = 9; lane <= 10; ++lane)
        EXPECT_EQ(lines[lane].split(QLatin1Char(';')).first(), "0");
}

TEST(HyTekResultFile, FileNames)
{
    const struct {
        int eventNr, heatNr;
        const char* final;
        int session, counter, format;
        const char* expected;
    } cases[] = {
        { 12, 3, "A", 1, 1, 0, "001-012-03F0001.gen" },
        { 12, 3, "A", 1, 2, 0, "001-012-03F0002.gen" },
        { -(1200 + 'A'), 3, "A", 1, 1, 0, "001-012A03F0001.gen" },  // event 12A
        { 12, 3, "B", 1, 1, 0, "001-012-03S0001.gen" },
        { 12, 3, "", 1, 1, 0, "001-012-03P0001.gen" },
        { 12, 3, "C", 1, 1, 0, "001-012-03P0001.gen" },
        { 123, 14, "", 21, 9999, 1, "021-123-14P9999.gen" },  // "Format version 2" keeps .gen
        { 5, 1, "", 2, 7, 2, "002-005-01P0007.ge2" },         // only a stored 2 or more
    };
    for (const auto& c : cases) {
        Heat h(c.eventNr, c.heatNr, 2);
        h.heat.final = QString::fromLatin1(c.final);
        h.heat.sessionNumber = c.session;
        h.heat.format = c.format;
        EXPECT_EQ(HyTekResultFile::FileName(*h.runs, h.heat, c.counter), c.expected);
    }
}

TEST(HyTekResultFile, LaneLinesFollowTheFormatAndThePool)
{
    const struct {
        int format, countFrom, numberOfLanes;
        QStringList places;  // first field of each lane line
    } cases[] = {
        { 0, 1, 8, { "1", "2", "3", "4", "5", "6", "7", "8", "0", "0" } },
        { 0, 1, 12, { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" } },
        { 1, 1, 12, { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12" } },
        { 1, 1, 10, { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "0", "0" } },
        { 0, 0, 8, { "Q", "1", "2", "3", "4", "5", "6", "7", "0", "0" } },  // lane 0 has no place
    };
    for (const auto& c : cases) {
        Heat h(1, 1, 2);
        h.heat.format = c.format;
        h.heat.countLanesFrom = c.countFrom;
        h.heat.numberOfLanes = c.numberOfLanes;
        for (int lane = 0; lane < RunLaneCount; ++lane)
            h.add({ lane, lane, LaneStatus::None, { 30.0, 60.0 }, {}, {} });
        const QStringList lines = HyTekResultFile::Lines(*h.runs, h.heat, 1);
        QStringList places;
        for (const QString& line : lines.mid(1))
            places << line.section(QLatin1Char(';'), 0, 0);
        EXPECT_EQ(places, c.places) << c.format << " " << c.countFrom << " " << c.numberOfLanes;
    }
}

// Every lane line has the same fields: place, T splits, 3 backups and one
// field per leg (in a relay one per T / R touches, which can be more than R).
TEST(HyTekResultFile, RelayFieldsPerLeg)
{
    const struct {
        int touches, relayCount, fields;
    } cases[] = {
        { 2, 1, 1 + 2 + 3 + 1 },
        { 8, 4, 1 + 8 + 3 + 4 },
        { 2, 4, 1 + 2 + 3 + 4 },  // fewer touches than legs: the reaction and empty fields
        { 6, 4, 1 + 6 + 3 + 6 },
        { 2, 0, 1 + 2 + 3 + 1 },  // no relay count counts as one
    };
    for (const auto& c : cases) {
        Heat h(1, 1, c.touches);
        h.heat.relayCount = c.relayCount;
        h.heat.numberOfLanes = 1;
        h.add({ 1, 1, LaneStatus::None, {}, {}, {} });
        const QStringList lines = HyTekResultFile::Lines(*h.runs, h.heat, 1);
        EXPECT_EQ(lines[1].count(QLatin1Char(';')) + 1, c.fields) << c.touches << "/" << c.relayCount;
        EXPECT_EQ(lines[2], "0" + QString(std::max(1, c.relayCount) + c.touches + 3, QLatin1Char(';')));
    }
}

// "Format version 2" as its readers count the fields: every lane line, of an
// individual event or a relay, empty or not, has the place, one split per
// length, three backups and four reaction fields.
TEST(HyTekResultFile, Version2LinesCarryFourReactionFields)
{
    struct {
        const char* name;
        Heat heat;
        int relayCount, touches;
        std::map<int, QString> lines;  // by lane
    } cases[] = {
        { "individual", individualHeat(), 1, 2,
          { { 1, "1;28.51;59.87;59.90;59.85;59.93;+0.65;;;" },
            { 4, "4;30.00;63.00;;;;-0.05;;;" },
            { 5, "0;;;;;;;;;" },
            { 8, "7;33.00;65.00;;;;0.00;;;" },
            { 11, "0;;;;;;;;;" } } },
        { "relay of four legs", relayHeat(), 4, 8,
          { { 1, "1;28.11;60.02;88.40;120.33;148.90;180.47;208.76;240.15;240.20;;240.11;+0.62;0.31;-0.03;+" },
            { 12, "0;;;;;;;;;;;;;;;" } } },
        { "relay of three legs", relayHeat(), 3, 6, {} },
        { "relay with fewer lengths than legs", relayHeat(), 4, 2,
          { { 1, "1;28.11;60.02;;;;+0.62;;;" } } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Heat& h = c.heat;
        h.heat.format = 1;
        h.heat.relayCount = c.relayCount;
        h.runs->Touches = c.touches;
        const QStringList lines = HyTekResultFile::Lines(*h.runs, h.heat, 1);
        ASSERT_EQ(lines.size(), 13);
        for (int lane = 1; lane <= 12; ++lane)
            EXPECT_EQ(lines[lane].split(QLatin1Char(';')).size(), 1 + c.touches + 3 + 4) << lane;
        for (const auto& [lane, line] : c.lines)
            EXPECT_EQ(lines[lane], line) << lane;
    }
}

TEST(HyTekResultFile, HeaderTextsStayOneFieldAndTimesKeepTheirPointUnderAGermanLocale)
{
    Heat h = individualHeat();
    h.heat.timingName = QStringLiteral("Pool;East\r\nside");
    h.heat.version = QStringLiteral("3;1\n");
    const testsupport::ScopedLocale german { QLatin1Char(':'), QLatin1Char(',') };
    const QStringList lines = HyTekResultFile::Lines(*h.runs, h.heat, 1);
    EXPECT_EQ(lines[0], "12;3;2;F;1;Pool East  side;3 1 ");
    EXPECT_EQ(lines[1], "1;28.51;59.87;59.90;59.85;59.93;+0.65");
    EXPECT_EQ(lines[4], "4;30.00;63.00;;;;-0.05");

    QTemporaryDir dir;
    const Exported exported(dir.path(), individualHeat());
    EXPECT_EQ(fileBytes(exported.outcome.path), golden("001-012-03F0001.gen"));
}

// A status given on the lane panel shows the lane switched off; the lane swam
// all the same and keeps its times behind the "Q".
TEST(HyTekResultFile, ALaneWithAStatusFromItsPanelIsWrittenWithItsTimes)
{
    for (const LaneStatus status : { LaneStatus::DSQ, LaneStatus::DNF, LaneStatus::DNS }) {
        Heat h(12, 3, 2);
        h.add({ 1, 0, status, { 29.10, 61.23 }, { 61.20, {}, {} }, { { 0, 0.71 } }, false });
        h.add({ 2, 0, LaneStatus::None, { 30.00, 62.00 }, {}, {}, false });  // switched off
        const QStringList lines = HyTekResultFile::Lines(*h.runs, h.heat, 1);
        EXPECT_EQ(lines[1], "Q;29.10;61.23;61.20;;;+0.71") << static_cast<int>(status);
        EXPECT_EQ(lines[2], "0;;;;;;");
    }
}

TEST(HyTekResultExport, EachExportTakesTheNextFreeCounter)
{
    QTemporaryDir dir;
    const Heat h = individualHeat();
    const Exported first(dir.path(), h);
    const Exported second(dir.path(), h);
    EXPECT_EQ(second.outcome.path, dir.filePath("001-012-03F0002.gen"));
    const QByteArray bytes = fileBytes(second.outcome.path);
    EXPECT_TRUE(bytes.startsWith("12;3;2;F;2;")) << bytes.left(40).toStdString();
    EXPECT_EQ(fileBytes(first.outcome.path), golden("001-012-03F0001.gen"));

    // A gap is filled first.
    QFile::remove(first.outcome.path);
    EXPECT_EQ(Exported(dir.path(), h).outcome.path, first.outcome.path);
}

TEST(HyTekResultExport, WithEveryCounterTakenTheLastIsWrittenOver)
{
    QTemporaryDir dir;
    const Heat h = individualHeat();
    for (int counter = HyTekResultFile::FirstCounter; counter <= HyTekResultFile::LastCounter; ++counter) {
        QFile file(dir.filePath(HyTekResultFile::FileName(*h.runs, h.heat, counter)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const Exported exported(dir.path(), h);
    EXPECT_EQ(exported.outcome.kind, TOutcome::Kind::Written);
    EXPECT_EQ(exported.outcome.path, dir.filePath("001-012-03F9999.gen"));
    EXPECT_TRUE(fileBytes(exported.outcome.path).startsWith("12;3;2;F;9999;"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), HyTekResultFile::LastCounter);
}

TEST(HyTekResultExport, AMissingFolderWritesNothingAndIsNamedInTheLog)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("exchange");
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());  // an empty setting must not mean the current folder
    for (const QString& folder : { missing, QString() }) {
        const Exported exported(folder, individualHeat());
        EXPECT_EQ(exported.outcome.kind, TOutcome::Kind::NoFolder);
        const QString line = "Hy-Tek result file not written: the exchange folder \"" + folder + "\" does not exist";
        EXPECT_EQ(exported.log, QStringList { line });
        EXPECT_TRUE(exported.notices.isEmpty());
    }
    QDir::setCurrent(before);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST(HyTekResultExport, AFileThatCannotBeWrittenIsReportedNotRaised)
{
    exchangetest::ReadOnlyFolder folder;
    ASSERT_FALSE(folder.writable());
    const Exported exported(folder.path(), individualHeat());
    EXPECT_EQ(exported.outcome.kind, TOutcome::Kind::Failed);
    const QString path = QDir(folder.path()).filePath("001-012-03F0001.gen");
    EXPECT_EQ(exported.outcome.path, path);
    EXPECT_FALSE(exported.outcome.reason.isEmpty());
    const QString expected = "Hy-Tek result file could not be written: " + path + ": " + exported.outcome.reason;
    EXPECT_EQ(exported.log, QStringList { expected });
    EXPECT_EQ(exported.notices, QStringList { expected });
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// A full disk: nothing is left behind, the export is reported as not
// written, and no log line says it was.
TEST(HyTekResultExport, AFullDiskLeavesNoFileAndIsNeverLoggedAsWritten)
{
    QTemporaryDir dir;
    testsupport::ScopedSaveFault fullDisk;
    const Exported exported(dir.path(), individualHeat());
    EXPECT_EQ(exported.outcome.kind, TOutcome::Kind::Failed);
    EXPECT_EQ(exported.outcome.reason, "No space left on device");
    const QString expected = "Hy-Tek result file could not be written: " + dir.filePath("001-012-03F0001.gen")
        + ": No space left on device";
    EXPECT_EQ(exported.log, QStringList { expected });
    EXPECT_EQ(exported.notices, QStringList { expected });
    EXPECT_TRUE(testsupport::folderEntries(dir.path()).isEmpty());
}

// The operator who chose the menu item hears of every outcome; the program's
// own exchange folder is made on first use, a folder the operator chose never.
TEST(HyTekResultExport, TheOperatorHearsOfEveryOutcomeAndTheDefaultFolderIsMade)
{
    QTemporaryDir dir;
    const QString standard = dir.filePath("Tarvelon/Exchange");
    const QString chosen = dir.filePath("Share/Hy-Tek");
    const struct {
        QString folder;
        bool byOperator;
        TOutcome::Kind kind;
        bool told;
    } cases[] = {
        { standard, true, TOutcome::Kind::Written, true },
        { standard, false, TOutcome::Kind::Written, false },
        { chosen, true, TOutcome::Kind::NoFolder, true },
        { chosen, false, TOutcome::Kind::NoFolder, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + (c.byOperator ? " by the operator" : " at the end of a heat"));
        QDir(dir.filePath("Tarvelon")).removeRecursively();
        const Exported exported(c.folder, individualHeat(), { c.byOperator, standard + "/" });
        EXPECT_EQ(exported.outcome.kind, c.kind);
        ASSERT_EQ(exported.log.size(), 1);
        EXPECT_EQ(exported.notices, c.told ? exported.log : QStringList());
        EXPECT_FALSE(QFileInfo::exists(chosen));
    }
}

} // namespace hytekresult
