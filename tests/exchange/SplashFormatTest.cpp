/*
 * Checks the wording and the bytes of the exchange files: whole files written, appended to and
 * read back, the single lines the program writes, and the markers, blocks and requests found in
 * lines that Splash writes. The functions are called directly on temporary files or string lists,
 * without an exchange or a poll, and the tests share no state. Failing file calls return false and
 * fill error; TakeBlock cuts what it returns out of the list it is given.
 */
#include "exchange/SplashFormat.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace SplashFormat;

// Reads past ReadFile, so that the mark and the line ends show in the comparison as they are on
// disk.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(SplashFiles, WrittenLinesReadBackAndAnEmptiedFileIsTheMarkAlone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("splash_send.txt");
    // The letter outside ASCII and the empty line in the middle are there because both must
    // survive the round trip.
    const QStringList lines{"DOWNLOAD EVENT;START", "<MEET name=\"Vårcupen\"/>", "", "VERSION;4.2"};
    QString error;
    ASSERT_TRUE(WriteLines(path, lines, error));
    QByteArray bytes;
    ASSERT_TRUE(ReadFile(path, bytes, error));
    EXPECT_EQ(LinesOf(bytes), lines);

    ASSERT_TRUE(WriteLines(path, {}, error));
    EXPECT_EQ(fileBytes(path), QByteArray("\xEF\xBB\xBF"));

    // Splash's own files: with or without the mark, any of the three line ends.
    const std::pair<QByteArray, QStringList> read[] = {
        {"\xEF\xBB\xBF" "a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb\n\rc", {"a", "", "b", "", "c"}},
        {"", {}},
    };
    // A closing line end adds no empty line, so the first two rows give two lines. LF followed by
    // CR is two line ends, not one pair: b, LF, CR, c gives b, an empty line and c.
    for (const auto& [in, expected] : read)
        EXPECT_EQ(LinesOf(in), expected) << in.toStdString();

    // An absent file reads as empty; a folder that is not there cannot be written.
    ASSERT_TRUE(ReadFile(folder.filePath("none.txt"), bytes, error));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(WriteLines(folder.filePath("missing/splash_send.txt"), {"x"}, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SplashFiles, StateWordsAndTheOutgoingFile)
{
    // The finished flag outranks the state: state 3 is OFFICIAL with it and START without. State 2
    // gives READY, state 1 no line.
    EXPECT_EQ(StatusLine(5, 12, true, 3), "STATUS;EVENTID=5;HEATID=12;OFFICIAL");
    EXPECT_EQ(StatusLine(5, 12, false, 3), "STATUS;EVENTID=5;HEATID=12;START");
    EXPECT_EQ(StatusLine(5, 12, false, 2), "STATUS;EVENTID=5;HEATID=12;READY");
    EXPECT_EQ(StatusLine(5, 12, false, 1), QString());
    EXPECT_EQ(AskNamesLine(-7, 3), "ASK NAMES;EVENTID=-7;HEATID=3");
    const QRegularExpression version("^VERSION;ORSK Tarvelon V\\d+\\.\\d+\\.\\d+\\.\\d+$");
    EXPECT_TRUE(version.match(VersionLine()).hasMatch()) << VersionLine().toStdString();

    QTemporaryDir folder;
    const QString path = folder.filePath("splash_receive.txt");
    QString error;
    ASSERT_TRUE(AppendLines(path, {"ASK NAMES;EVENTID=1;HEATID=2"}, error));
    QStringList whole;
    ASSERT_TRUE(AppendLines(path, {"STATUS;EVENTID=1;HEATID=2;START"}, error, &whole));
    // The literal breaks after the mark because the hex escape would otherwise take in the A of
    // ASK.
    EXPECT_EQ(fileBytes(path), QByteArray("\xEF\xBB\xBF"
                                          "ASK NAMES;EVENTID=1;HEATID=2\r\nSTATUS;EVENTID=1;HEATID=2;START\r\n"));
    EXPECT_EQ(whole, QStringList({"ASK NAMES;EVENTID=1;HEATID=2", "STATUS;EVENTID=1;HEATID=2;START"}));
    // A file Splash shortened to a last line without its break keeps that line.
    QFile shortened(path);
    ASSERT_TRUE(shortened.open(QIODevice::WriteOnly));
    shortened.write("OLD");
    shortened.close();
    ASSERT_TRUE(AppendLines(path, {"NEW"}, error));
    // The shortened file had neither mark nor line end; the append supplies both, so OLD and NEW
    // do not run together.
    EXPECT_EQ(fileBytes(path), QByteArray("\xEF\xBB\xBF" "OLD\r\nNEW\r\n"));
    EXPECT_FALSE(AppendLines(folder.filePath("missing/folder.txt"), {"x"}, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SplashLines, MarkersAreWholeLinesInAnyCase)
{
    const std::pair<const char*, bool> cases[] = {
        {"DOWNLOAD EVENT;START", true},  {"download event;start", true}, {"Download Event;Start", true},
        {" DOWNLOAD EVENT;START", false}, {"DOWNLOAD EVENT;START ", false}, {"DOWNLOAD EVENT;STARTED", false},
    };
    for (const auto& [line, marker] : cases)
        EXPECT_EQ(IsMarker(line, DownloadStart), marker) << line;
}

TEST(SplashLines, BlocksAreTakenWholeAndJoinedWithoutSeparators)
{
    // A tag split over two lines is joined into one; the block's lines go.
    QStringList lines{"x", "DOWNLOAD EVENT;START", "<MEET na", "me=\"Open\"/>", "download event;end", "y"};
    EXPECT_EQ(TakeBlock(lines, DownloadStart, DownloadEnd), QString("<MEET name=\"Open\"/>"));
    EXPECT_EQ(lines, QStringList({"x", "y"}));
    EXPECT_EQ(TakeBlock(lines, DownloadStart, DownloadEnd), std::nullopt);

    // An end before its start is passed by, and a start left without its end
    // by a later one is left behind: neither is taken, nor loops.
    lines = {"SEND NAMES;END", "SEND NAMES;START", "<HEAT", "SEND NAMES;START", "<HEAT/>", "SEND NAMES;END"};
    EXPECT_EQ(TakeBlock(lines, NamesStart, NamesEnd), QString("<HEAT/>"));
    EXPECT_EQ(lines, QStringList({"SEND NAMES;END", "SEND NAMES;START", "<HEAT"}));
    EXPECT_EQ(TakeBlock(lines, NamesStart, NamesEnd), std::nullopt);

    // A block still being written is one at the end with no end line after it.
    const std::pair<QStringList, int> open[] = {
        {{"ASK RESULTS;EVENTID=1;HEATID=2", "SEND NAMES;START", "<HEAT"}, 1},
        {{"DOWNLOAD EVENT;START", "SEND NAMES;START", "<HEAT"}, 1},
        {{"SEND NAMES;START", "<HEAT", "DOWNLOAD EVENT;END", "VERSION;4.2"}, -1},
        {{"VERSION;4.2"}, -1},
    };
    // The number is the index of the line where the open block starts. In the second row both
    // blocks are open and the earlier start counts, 0; in the third an end line of the other kind
    // is enough for -1.
    for (const auto& [in, start] : open)
        EXPECT_EQ(OpenBlockStart(in), start) << in.join('|').toStdString();
}

TEST(SplashLines, DownloadDocumentIsTheContentInALenexRoot)
{
    EXPECT_EQ(LenexDocument("<MEETS><MEET/></MEETS>").toUtf8(),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LENEX version=\"3.0\">\n"
                         "<MEETS><MEET/></MEETS>\n</LENEX>\n"));
}

TEST(SplashLines, ResultsRequestsAndVersions)
{
    struct Case {
        const char* line;
        int event;  // 0: dropped
        int heat;
    };
    const Case requests[] = {
        {"ASK RESULTS;EVENTID=12;HEATID=3;x", 12, 3},
        {"ASK RESULTS;EVENTID=12;HEATID=3", 12, 3},
        {"Splash: ASK RESULTS;EVENTID=-4;HEATID=30", -4, 30},
        {"ASK RESULTS;HEATID=3", 0, 0},
        {"ASK RESULTS;EVENTID=12", 0, 0},
        {"ASK RESULTS;HEATID=3;EVENTID=12", 0, 0},
        {"ASK RESULTS;EVENTID=x;HEATID=3", 0, 0},
        {"ASK RESULTS;EVENTID=12;HEATID=0", 0, 0},
        {"ask results;EVENTID=12;HEATID=3", 0, 0},
    };
    for (const Case& c : requests) {
        const auto request = ParseResultsRequest(c.line);
        // Event 0 in the table stands for no request. Text before the request is allowed and a
        // negative id is kept; lower case, a missing or non-numeric id, a zero heat, and HEATID
        // before EVENTID drop the line.
        ASSERT_EQ(request.has_value(), c.event != 0) << c.line;
        if (request) {
            EXPECT_EQ(request->lenEventId, c.event) << c.line;
            EXPECT_EQ(request->lenHeatId, c.heat) << c.line;
        }
    }
    EXPECT_EQ(VersionText("VERSION;4.2"), QString("4.2"));
    // The version word has to open the line, unlike a results request, which may stand further in.
    EXPECT_EQ(VersionText("ASK RESULTS;VERSION;4.2"), std::nullopt);
    EXPECT_EQ(VersionText("VERSIONS 4.2"), std::nullopt);
}

} // namespace
