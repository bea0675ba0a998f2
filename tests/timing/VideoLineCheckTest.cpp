// The video interface's lines against the console's times in the run store.

#include "foundations/Runs.h"
#include "timing/VideoLineCheck.h"

#include <gtest/gtest.h>

namespace {

constexpr TTimeValue kVideoStart = 36000000; // 10:00:00

// Comparing the lists as one std::string lets gtest print both texts when a check fails.
std::string joined(const QStringList& warnings)
{
    return warnings.join(QLatin1Char('\n')).toStdString();
}

// kind, lane, touch and time as the video system sends them, CR included.
QByteArray videoLine(char kind, const char* lane, const char* touch, const char* time)
{
    // Starting from a QByteArray makes each + append; kind + lane alone would be pointer
    // arithmetic. With a 13-character time the line has 22 bytes: 1 + 2 + 3 + 2 + 13 + 1.
    return QByteArray(1, kind) + lane + touch + "  " + time + "\r";
}

// Gives each sample line an untouched run store and a zero reference, and expects the listed
// warnings with nothing stored, whether the line is refused or merely ignored.
TEST(VideoLineCheckTest, LinesOfEveryKind)
{
    struct Case {
        const char* what;
        QByteArray line;
        QStringList warnings;
    };
    // The 21-byte finish lacks the fourth decimal of a full 22-byte line. 24:00:00.0000 is the
    // first time past the range; the next test has 23:59:59.9999 accepted.
    const Case cases[] = {
        {"own lines are ignored at any length", "ID TarVideo 2\r", {}},
        {"start line", "Start\r", {}},
        {"digit", "12\r", {}},
        {"a 21-byte finish", "F01004  00:01:00.000\r",
         {QStringLiteral("Warning: String Length not correct:F01004  00:01:00.000\r")}},
        {"lane 40", videoLine('I', "40", "001", "00:00:20.0000"),
         {QStringLiteral("Warning: Lane or touch out of range:I40001  00:00:20.0000\r")}},
        {"touch 400", videoLine('M', "01", "400", "00:00:20.0000"),
         {QStringLiteral("Warning: Lane or touch out of range:M01400  00:00:20.0000\r")}},
        {"unknown kind", videoLine('X', "01", "001", "00:00:20.0000"), {}},
        {"a time of 59 hours", videoLine('F', "01", "002", "59:59:59.9999"),
         {QStringLiteral("Warning: Time out of range:F01002  59:59:59.9999\r")}},
        {"an hour count past the parser's", videoLine('I', "01", "001", "99:00:00.0000"),
         {QStringLiteral("Warning: Time out of range:I01001  99:00:00.0000\r")}},
        {"a day", videoLine('M', "01", "001", "24:00:00.0000"),
         {QStringLiteral("Warning: Time out of range:M01001  24:00:00.0000\r")}},
        {"a negative reference", videoLine('R', "01", "000", "-0:00:10.0000"),
         {QStringLiteral("Warning: Time out of range:R01000  -0:00:10.0000\r")}},
    };
    for (const Case& c : cases) {
        TRuns runs;
        TTimeValue reference = 0;
        EXPECT_EQ(joined(CheckVideoLine(c.line, runs, reference)), joined(c.warnings)) << c.what;
        // A refused 'R' line must leave the reference as it was.
        EXPECT_EQ(reference, 0) << c.what;
        // ASSERT ends the test at the first filled slot, so one bad line does not report a failure
        // for slot after slot.
        for (const TRunLane& lane : runs.Lanes)
            for (int slot = 0; slot < RunTouchEntries; ++slot)
                ASSERT_TRUE(lane.VideoTime[slot] == NoRunTime && lane.VideoForceTime[slot] == NoRunTime) << c.what;
    }
}

// The steps share one run store and one reference, so their order matters: later checks compare
// times that earlier lines stored.
TEST(VideoLineCheckTest, BackjumpDelayAndMismatches)
{
    TRuns runs;
    // Console times are times of day and video times count from the start, so the start time is
    // taken off before comparing: kVideoStart + 200000 is reported as 20.0000.
    runs.StartTime = kVideoStart;
    TTimeValue reference = 0;
    TRunLane& lane = runs.Lanes[3];

    EXPECT_TRUE(CheckVideoLine(videoLine('R', "03", "000", "00:00:10.5000"), runs, reference).isEmpty());
    EXPECT_EQ(reference, 105000);
    // 100000 - 105000 = -5000, in 1/10000 s, which is the -0.5000 of the text.
    EXPECT_EQ(CheckVideoLine(videoLine('I', "03", "001", "00:00:10.0000"), runs, reference),
              QStringList{QStringLiteral("Warning: Backjump of intermediate Time: -0.5000")});
    EXPECT_EQ(lane.VideoTime[1], 100000) << "stored all the same";

    // Far apart, the difference is taken in 64 bits.
    reference = 0;
    EXPECT_EQ(CheckVideoLine(videoLine('R', "03", "000", "23:59:59.9999"), runs, reference), QStringList{});
    EXPECT_EQ(joined(CheckVideoLine(videoLine('I', "03", "001", "00:00:00.0000"), runs, reference)),
              "Warning: Backjump of intermediate Time: -86399.9999");
    // Undo the extreme pair above, so that the next intermediate of 11.0000 lies after the
    // reference and gives the delay warning alone.
    reference = 105000;
    lane.VideoTime[1] = 100000;

    // The console's touch 2 is already there when the video's touch 1 arrives.
    lane.TouchpadTime[1] = kVideoStart + 200000;
    EXPECT_EQ(CheckVideoLine(videoLine('I', "03", "001", "00:00:11.0000"), runs, reference),
              QStringList{QStringLiteral("Warning: Video interface delayed on intermediate Time: ")});

    // A finish for touch 3: force times and intermediates are compared.
    EXPECT_TRUE(CheckVideoLine(videoLine('M', "03", "001", "00:00:11.0000"), runs, reference).isEmpty());
    EXPECT_EQ(lane.VideoForceTime[1], 110000);
    lane.ForceTime[1] = 110000;
    // TouchpadTime counts touches from slot 0, the video arrays and ForceTime from slot 1, so this
    // is compared with VideoTime[1], the 110000 stored by the delayed line.
    lane.TouchpadTime[0] = kVideoStart + 110099; // agrees to 1/100 s with 11.0000
    lane.TouchpadTime[1] = kVideoStart + 200000;
    lane.VideoTime[2] = 210000;             // 1 s off
    lane.ForceTime[2] = 300000;             // the video has none
    // Touch 1 agrees in both comparisons and stays silent. Touch 2 gives both warnings, force
    // times first; the empty video slot is printed as -0.0001.
    EXPECT_EQ(joined(CheckVideoLine(videoLine('F', "03", "003", "00:00:40.0000"), runs, reference)),
              joined(QStringList{QStringLiteral("Warning: Mismatch at force time: Touch2 ForceTime:      30.0000 "
                                          "VideoForceTime:-      0.0001"),
                           QStringLiteral("Warning: Mismatch at intermediates: Touch2 Intermediate:      20.0000 "
                                          "Video intermediate:      21.0000")}));
}

} // namespace
