/*
 * Drives the file exchange with Splash through real files in temporary folders. A test writes the
 * incoming file as Splash would, runs a tick by hand and then reads the outgoing file, the log,
 * the status texts and the notes. ExchangeRig holds the exchange and what it reports; PollRig adds
 * the poll with fakes for the import and the results. The last two tests leave the poll out and
 * call the status sender and the name requests on an ExchangeRig. No event loop runs, so a started
 * timer is checked for being active but does not fire.
 */
#include "exchange/SplashExchange.h"
#include "exchange/SplashFormat.h"
#include "exchange/SplashNameRequests.h"
#include "exchange/SplashPoll.h"
#include "exchange/SplashResultsWriter.h"
#include "exchange/SplashStatusSender.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The exchange on a folder of its own, its log and last error recorded.
struct ExchangeRig {
    QTemporaryDir folder;
    QStringList log;
    QString lastError;
    // Both callbacks write into members, so log and lastError stand before the exchange: they are
    // built first and destroyed after it.
    TSplashExchange exchange{[this](const QString& line) { log << line; },
                             [this](const QString& text) { lastError = text; }};

    ExchangeRig() { exchange.SetFolder(folder.path()); }

    QString fromPath() const { return exchange.FromSplashFileName; }
    QString toPath() const { return exchange.ToSplashFileName; }
    // What Splash writes, as Splash would: a whole file, its time a second on
    // so that the poll sees the change whatever the clock's resolution.
    void splashWrites(const QStringList& lines, bool append = false)
    {
        // An append reads the present lines and writes the whole file again, so what the poll left
        // waiting comes before the new lines.
        const QStringList before = append ? SplashFormat::LinesOf(readBytes(fromPath())) : QStringList();
        const QByteArray bytes = SplashFormat::BytesOf(before + lines);
        QFile file(fromPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
        file.setFileTime(QDateTime::currentDateTime().addSecs(++secondsOn_), QFileDevice::FileModificationTime);
    }
    QStringList fromSplash() const { return SplashFormat::LinesOf(readBytes(fromPath())); }
    QStringList toSplash() const { return SplashFormat::LinesOf(readBytes(toPath())); }

private:
    // Goes up by one per write and is added to the clock: the first write asks for now plus one
    // second, the second for now plus two, so two quick writes do not ask for the same time.
    int secondsOn_ = 0;
};

struct FakeImports final : TSplashImports {
    bool windowVisible = false;
    QStringList meetings;
    QStringList names;
    // What an import of a meeting does; imported unless it says otherwise.
    std::function<bool()> meeting = [] { return true; };
    bool ImportWindowVisible() const override { return windowVisible; }
    bool ImportMeeting(const QString& document) override
    {
        // Noted before the outcome is known, so an import that fails or throws still counts as
        // one.
        meetings << document;
        return meeting();
    }
    bool ImportNames(const QString& block) override
    {
        names << block;
        return true;
    }
};

// Answers a request with one line of its own; `during` runs first, as
// whatever else happens while the answer is made.
struct FakeResults final : TSplashResults {
    explicit FakeResults(TSplashExchange& exchange) : exchange_(exchange) {}
    bool SendResultsToSplash(int lenEventId, int lenHeatId, QString& error) override
    {
        if (during)
            during();
        // The answer goes straight to the outgoing file, as "RESULTS 12 3" for event 12 and heat
        // 3.
        return exchange_.AppendToSplash({QStringLiteral("RESULTS %1 %2").arg(lenEventId).arg(lenHeatId)}, error);
    }
    std::function<void()> during;

private:
    TSplashExchange& exchange_;
};

// The inputs go in anew with each tick, so a test may change them in between. exchange comes from
// the base and so exists before results and poll take it, and poll is declared after the fakes it
// is given.
struct PollRig : ExchangeRig {
    testsupport::ScriptedMessageBox boxes;
    FakeImports imports;
    FakeResults results{exchange};
    QStringList status;
    QStringList notes;  // the current messages
    TSplashPoll poll{exchange, imports, results, [this](const QString& text) { status << text; },
                     [this](const QString& text) { notes << text; }};
    TSplashPollInputs inputs{.exchangeEnabled = true,
                             .automaticImport = true,
                             .heatRunning = false,
                             .waitingText = "Waiting for Splash",
                             .connectedText = "Splash connected:",
                             .meetFailedText = "Error importing events from Splash",
                             .namesFailedText = "Error importing names from Splash"};
    QTimer timer;

    void tick() { poll.Tick(inputs, timer); }
};

// Four lines, of which the two in the middle are the content; joined without a separator they make
// one MEET element. The line counts expected further down build on these four.
const QStringList kDownload{"DOWNLOAD EVENT;START", "<MEET name=\"Open\">", "</MEET>", "DOWNLOAD EVENT;END"};

TEST(SplashPoll, OneReadingIsAnsweredInOrderAndTheFileEmptied)
{
    PollRig rig;
    // Two downloads, a version, a request, two names blocks, a stray line and a request with event
    // 0. The stray line and the zero request must vanish with the rest without an answer.
    rig.splashWrites(QStringList{"DOWNLOAD EVENT;START", "<MEET/>", "DOWNLOAD EVENT;END", "VERSION;4.2"} + kDownload
                     + QStringList{"ASK RESULTS;EVENTID=12;HEATID=3;x", "SEND NAMES;START", "<HEAT heatid=\"3\">",
                                   "</HEAT>", "SEND NAMES;END", "anything else", "SEND NAMES;START",
                                   "<HEAT heatid=\"4\"/>", "SEND NAMES;END", "ASK RESULTS;EVENTID=0;HEATID=3"});
    rig.tick();

    // Only the last download is imported and answered; both names blocks are.
    EXPECT_EQ(rig.imports.meetings,
              QStringList({SplashFormat::LenexDocument("<MEET name=\"Open\"></MEET>")}));
    EXPECT_EQ(rig.imports.names, QStringList({"<HEAT heatid=\"3\"></HEAT>", "<HEAT heatid=\"4\"/>"}));
    // The download's answer comes first, then the results, and the program's own version line
    // closes the batch; the names blocks get no line here.
    EXPECT_EQ(rig.toSplash(), QStringList({"DOWNLOAD EVENT;OK", "RESULTS 12 3", rig.exchange.SplashVersionLine}));
    EXPECT_TRUE(rig.exchange.SplashVersionLine.startsWith("VERSION;ORSK Tarvelon"));
    EXPECT_EQ(rig.status, QStringList({"Waiting for Splash", "Splash connected: 4.2"}));
    EXPECT_EQ(readBytes(rig.fromPath()), QByteArray("\xEF\xBB\xBF"));
    EXPECT_TRUE(rig.log.contains("Send names successfully imported"));
    EXPECT_TRUE(rig.timer.isActive());

    // The program's own write is no change: the next ticks find nothing to do.
    rig.tick();
    EXPECT_EQ(rig.imports.meetings.size(), 1);
    EXPECT_EQ(rig.toSplash().size(), 3);
}

// OK goes out when the import ran and returned true; the other four cases answer ABORT. A running
// heat or switched-off automatic import stops the download before the import, without a box. An
// import that returns false or throws has run, and its message appears both in the box and as the
// last error.
TEST(SplashPoll, DownloadAnswers)
{
    struct Case {
        const char* name;
        bool automaticImport;
        bool heatRunning;
        std::function<bool()> import;
        int imports;
        const char* answer;
        const char* box;  // empty: none
    };
    const Case cases[] = {
        {"imported", true, false, [] { return true; }, 1, "DOWNLOAD EVENT;OK", ""},
        {"heat running", true, true, [] { return true; }, 0, "DOWNLOAD EVENT;ABORT", ""},
        {"automatic import off", false, false, [] { return true; }, 0, "DOWNLOAD EVENT;ABORT", ""},
        {"import failed", true, false, [] { return false; }, 1, "DOWNLOAD EVENT;ABORT",
         "Error importing events from Splash"},
        {"import raised", true, false, []() -> bool { throw std::runtime_error("disk full"); }, 1,
         "DOWNLOAD EVENT;ABORT", "Exception occured: ImportLenexMeeting(ImportData)disk full"},
    };
    for (const Case& c : cases) {
        PollRig rig;
        rig.inputs.automaticImport = c.automaticImport;
        rig.inputs.heatRunning = c.heatRunning;
        rig.imports.meeting = c.import;
        // The answer to the box is scripted before the tick, because the box comes up inside it.
        if (*c.box)
            rig.boxes.expect(platform::IDOK);
        rig.splashWrites(kDownload);
        rig.tick();
        EXPECT_EQ(rig.imports.meetings.size(), c.imports) << c.name;
        EXPECT_EQ(rig.toSplash(), QStringList({c.answer, rig.exchange.SplashVersionLine})) << c.name;
        EXPECT_EQ(rig.boxes.texts(), *c.box ? QStringList({c.box}) : QStringList()) << c.name;
        EXPECT_EQ(rig.lastError, QString(c.box)) << c.name;
    }
}

TEST(SplashPoll, WhatCannotBeFinishedNowWaitsInTheFileForTheNextPoll)
{
    PollRig rig;
    // An end without its start, a request, and a download Splash is still
    // writing: the request is answered, the download waits for its end.
    rig.splashWrites({"DOWNLOAD EVENT;END", "ASK RESULTS;EVENTID=1;HEATID=2", "DOWNLOAD EVENT;START", "<MEET>"});
    rig.tick();
    // The end without a start drops out unanswered, while the request behind it is served even
    // though an open download follows.
    EXPECT_EQ(rig.toSplash(), QStringList({"RESULTS 1 2", rig.exchange.SplashVersionLine}));
    EXPECT_EQ(rig.fromSplash(), QStringList({"DOWNLOAD EVENT;START", "<MEET>"}));
    rig.tick();
    EXPECT_EQ(rig.toSplash().size(), 2);

    // Splash ends the download and asks for results; while they are answered
    // it asks again. That request is taken up at the next tick.
    rig.splashWrites({"</MEET>", "DOWNLOAD EVENT;END", "ASK RESULTS;EVENTID=5;HEATID=6"}, true);
    rig.results.during = [&rig] {
        rig.results.during = nullptr;
        rig.splashWrites({"ASK RESULTS;EVENTID=9;HEATID=10"}, true);
    };
    rig.tick();
    // The document is made from two readings: the opening tag had waited in the file, the closing
    // one came with the second write.
    EXPECT_EQ(rig.imports.meetings, QStringList({SplashFormat::LenexDocument("<MEET></MEET>")}));
    // The first two lines are from the first reading, so mid(2) shows what the second one added:
    // three lines. The later mid(5) skips two and three.
    EXPECT_EQ(rig.toSplash().mid(2), QStringList({"DOWNLOAD EVENT;OK", "RESULTS 5 6", rig.exchange.SplashVersionLine}));
    // The lines handled are taken out of the file as it now stands; emptying it outright would
    // lose the request that came in meanwhile.
    EXPECT_EQ(rig.fromSplash(), QStringList({"ASK RESULTS;EVENTID=9;HEATID=10"}));
    rig.tick();
    EXPECT_EQ(rig.toSplash().mid(5), QStringList({"RESULTS 9 10", rig.exchange.SplashVersionLine}));
    EXPECT_EQ(readBytes(rig.fromPath()), QByteArray("\xEF\xBB\xBF"));

    // An outgoing file that cannot be read leaves the incoming one for the next tick.
    ASSERT_TRUE(QFile::remove(rig.toPath()));
    // A folder under the file's name cannot be opened as a file whoever runs the test, whereas
    // root would get past a permission.
    ASSERT_TRUE(QDir().mkdir(rig.toPath()));
    rig.splashWrites({"ASK RESULTS;EVENTID=7;HEATID=8"});
    rig.tick();
    EXPECT_EQ(rig.fromSplash(), QStringList({"ASK RESULTS;EVENTID=7;HEATID=8"}));
    EXPECT_EQ(rig.log.filter("Could not process ImportFileFromSplash: ").size(), 1);
    ASSERT_TRUE(QDir().rmdir(rig.toPath()));
    rig.tick();
    EXPECT_EQ(rig.toSplash(), QStringList({"RESULTS 7 8", rig.exchange.SplashVersionLine}));
    EXPECT_EQ(rig.fromSplash(), QStringList());
}

TEST(SplashPoll, LinesOtherWritersAppendDuringAnImportAreKept)
{
    PollRig rig;
    rig.imports.meeting = [&rig] {
        // The status line is appended while the import runs, thus before the download's answer. A
        // poll that wrote back a copy of the outgoing file read before the import would wipe it
        // out. Event 7, heat 8, not finished and state 3 make the START line.
        SendSplashStatus(rig.exchange, true, {7, 8, false, 3});
        return true;
    };
    rig.splashWrites(kDownload);
    rig.tick();
    EXPECT_EQ(rig.toSplash(),
              QStringList({"STATUS;EVENTID=7;HEATID=8;START", "DOWNLOAD EVENT;OK", rig.exchange.SplashVersionLine}));
}

TEST(SplashPoll, TicksWaitForSplashAndStepAsideForTheImportWindow)
{
    PollRig rig;
    // With no incoming file, seven ticks leave the status alone; the two after them show the
    // waiting text twice.
    for (int tick = 1; tick <= 7; ++tick)
        rig.tick();
    EXPECT_TRUE(rig.status.isEmpty());
    rig.tick();
    rig.tick();
    EXPECT_EQ(rig.status, QStringList({"Waiting for Splash", "Waiting for Splash"}));
    EXPECT_TRUE(rig.timer.isActive());
    rig.inputs.exchangeEnabled = false;
    rig.tick();
    EXPECT_FALSE(rig.timer.isActive());
    rig.inputs.exchangeEnabled = true;

    // While the import window is up nothing is processed; a waiting download
    // is answered busy once the outgoing file tells of a download.
    rig.imports.windowVisible = true;
    rig.splashWrites(kDownload + QStringList{"ASK RESULTS;EVENTID=1;HEATID=2"});
    rig.tick();
    // The outgoing file does not exist yet, so it tells of no download and no BUSY is written.
    EXPECT_FALSE(QFile::exists(rig.toPath()));
    QString error;
    ASSERT_TRUE(rig.exchange.AppendToSplash({"DOWNLOAD EVENT;OK"}, error));
    rig.tick();
    rig.tick();
    EXPECT_EQ(rig.toSplash(), QStringList({"DOWNLOAD EVENT;OK", "DOWNLOAD EVENT;BUSY", "DOWNLOAD EVENT;BUSY"}));
    EXPECT_EQ(rig.fromSplash().size(), 5);
    EXPECT_TRUE(rig.imports.meetings.isEmpty());

    rig.imports.windowVisible = false;
    rig.tick();
    EXPECT_EQ(rig.imports.meetings.size(), 1);
    EXPECT_EQ(rig.toSplash().mid(3), QStringList({"DOWNLOAD EVENT;OK", "RESULTS 1 2", rig.exchange.SplashVersionLine}));
}

// A full disk: the answer Splash has not read yet keeps every byte, the
// request stays in the incoming file, the meet is imported once, and both
// files are told once. With space again the answers go out in order.
TEST(SplashPoll, OnAFullDiskTheRequestWaitsForItsAnswerAndTheOldAnswerStays)
{
    PollRig rig;
    QString error;
    // Three lines Splash has yet to read; a save that truncated the file before failing would lose
    // them.
    ASSERT_TRUE(rig.exchange.AppendToSplash({"SEND RESULTS;START", "<HEAT heatid=\"2\"/>", "SEND RESULTS;END"}, error));
    const QByteArray unread = readBytes(rig.toPath());
    rig.splashWrites(kDownload + QStringList{"ASK RESULTS;EVENTID=12;HEATID=3"});
    const QByteArray request = readBytes(rig.fromPath());
    {
        // Saves fail while this object lives, so the closing brace of the block is the moment the
        // disk has space again.
        testsupport::ScopedSaveFault fullDisk;
        rig.tick();
        const QStringList logged = rig.log;
        rig.tick();
        rig.tick();
        EXPECT_EQ(rig.log, logged);
        // The download is still in the incoming file on the second and third tick, so the poll has
        // to remember that it was handled; going by the file alone would import the meet again.
        EXPECT_EQ(rig.imports.meetings.size(), 1);
        EXPECT_EQ(readBytes(rig.toPath()), unread);
        EXPECT_EQ(readBytes(rig.fromPath()), request);
        EXPECT_EQ(rig.log.filter("Splash ask for Results: EVENTID=12;HEATID=3").size(), 1);
        ASSERT_EQ(rig.notes.size(), 2);
        EXPECT_TRUE(rig.notes[0].contains("cannot be written (No space left on device)"));
        EXPECT_TRUE(rig.notes[1].contains("cannot be emptied (No space left on device)"));
        // A failed save is told through the notes and the log, neither as the last error nor in a
        // box.
        EXPECT_TRUE(rig.lastError.isEmpty());
        EXPECT_TRUE(rig.boxes.texts().isEmpty());
    }
    rig.tick();
    const QStringList answers{"DOWNLOAD EVENT;OK", "RESULTS 12 3", rig.exchange.SplashVersionLine};
    EXPECT_EQ(rig.toSplash(), SplashFormat::LinesOf(unread) + answers);
    EXPECT_EQ(readBytes(rig.fromPath()), QByteArray("\xEF\xBB\xBF"));
    EXPECT_TRUE(rig.log.contains("ToSplashFile written again: " + rig.toPath()));
    EXPECT_TRUE(rig.log.contains("FromSplashFile emptied again: " + rig.fromPath()));
    rig.tick();
    EXPECT_EQ(rig.toSplash().size(), 6);
    EXPECT_EQ(rig.imports.meetings.size(), 1);
    EXPECT_EQ(rig.notes.size(), 2);
}

// An incoming file the program may not rewrite (read-only) is handled once,
// not at every poll; what Splash adds to it later is handled once too.
TEST(SplashPoll, AReadOnlyIncomingFileIsHandledOnceAndToldOnce)
{
    PollRig rig;
    // The fault is bound to the incoming path, so the outgoing file can still be written.
    // splashWrites goes through QFile directly and is not held up by it.
    testsupport::ScopedSaveFault readOnly(QStringLiteral("Permission denied"), platform::SaveStep::Write,
                                          rig.fromPath());
    rig.splashWrites(kDownload + QStringList{"ASK RESULTS;EVENTID=1;HEATID=2"});
    for (int tick = 0; tick < 4; ++tick)
        rig.tick();
    EXPECT_EQ(rig.imports.meetings.size(), 1);
    EXPECT_EQ(rig.toSplash(), QStringList({"DOWNLOAD EVENT;OK", "RESULTS 1 2", rig.exchange.SplashVersionLine}));
    // The handled lines stay in the file, since they cannot be removed; the single set of answers
    // above shows that the four ticks did not serve them again.
    EXPECT_EQ(rig.fromSplash().size(), 5);
    EXPECT_EQ(rig.log.filter("Could not save FromSplashFile after reading" + rig.fromPath() + " Permission denied")
                  .size(),
              1);
    ASSERT_EQ(rig.notes.size(), 1);
    EXPECT_TRUE(rig.notes[0].startsWith("The Splash file " + QDir::toNativeSeparators(rig.fromPath())
                                        + " cannot be emptied (Permission denied)"));

    // The file now holds the five handled lines and one new one. Just the new request is answered,
    // without a second import or a second note.
    rig.splashWrites({"ASK RESULTS;EVENTID=3;HEATID=4"}, true);
    rig.tick();
    rig.tick();
    EXPECT_EQ(rig.imports.meetings.size(), 1);
    EXPECT_EQ(rig.toSplash().mid(3), QStringList({"RESULTS 3 4", rig.exchange.SplashVersionLine}));
    EXPECT_EQ(rig.notes.size(), 1);
}

// A folder that goes away is told once per change, shown while it is gone,
// and the exchange goes on by itself when it is back.
TEST(SplashPoll, AVanishedFolderIsLoggedOncePerChangeAndShown)
{
    PollRig rig;
    const QString folder = rig.folder.filePath("exchange");
    ASSERT_TRUE(QDir().mkdir(folder));
    rig.exchange.SetFolder(folder);
    rig.splashWrites({"ASK RESULTS;EVENTID=1;HEATID=2"});
    rig.tick();
    rig.log.clear();

    // The second round shows that the loss is told again after the folder has been back.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(QDir(folder).removeRecursively());
        for (int tick = 0; tick < 20; ++tick)
            rig.tick();
        EXPECT_EQ(rig.log, QStringList({"Splash exchange folder not found, the exchange waits for it: " + folder}));
        EXPECT_EQ(rig.status.last(), "Splash folder not found: " + QDir::toNativeSeparators(folder));
        EXPECT_TRUE(rig.notes.isEmpty());

        ASSERT_TRUE(QDir().mkdir(folder));
        rig.splashWrites({QStringLiteral("ASK RESULTS;EVENTID=5;HEATID=%1").arg(round + 1)});
        rig.tick();
        EXPECT_EQ(rig.log.first(), "Splash exchange folder not found, the exchange waits for it: " + folder);
        EXPECT_EQ(rig.log.at(1), "Splash exchange folder is back: " + folder);
        const QStringList answered{QStringLiteral("RESULTS 5 %1").arg(round + 1), rig.exchange.SplashVersionLine};
        EXPECT_EQ(rig.toSplash(), answered);
        rig.log.clear();
    }
}

TEST(SplashStatus, StateLinesAndAFileWrittenBackAsItWas)
{
    ExchangeRig rig;
    SendSplashStatus(rig.exchange, false, {5, 12, true, 3});
    EXPECT_FALSE(QFile::exists(rig.toPath()));
    EXPECT_TRUE(rig.log.isEmpty());

    // Stopped and not finished: no line, the file written back as it was.
    SendSplashStatus(rig.exchange, true, {5, 12, false, 1});
    // The file is written although there is nothing to say: an absent file becomes one with the
    // mark alone.
    EXPECT_EQ(readBytes(rig.toPath()), QByteArray("\xEF\xBB\xBF"));
    SendSplashStatus(rig.exchange, true, {5, 12, false, 2});
    SendSplashStatus(rig.exchange, true, {5, 12, true, 3});
    EXPECT_EQ(rig.toSplash(), QStringList({"STATUS;EVENTID=5;HEATID=12;READY", "STATUS;EVENTID=5;HEATID=12;OFFICIAL"}));
    SendSplashStatus(rig.exchange, true, {5, 12, false, 1});
    EXPECT_EQ(rig.toSplash().size(), 2);
    EXPECT_TRUE(rig.log.contains("Send Status to Splash: LenEventID=5 LenHeatID=12"));

    // A folder that was not made, so the append fails; the error is reported and logged, and no
    // exception reaches the caller.
    rig.exchange.SetFolder(rig.folder.filePath("gone"));
    SendSplashStatus(rig.exchange, true, {5, 12, true, 1});
    EXPECT_TRUE(rig.lastError.startsWith("Exception occured at send status to Splash: "))
        << rig.lastError.toStdString();
    EXPECT_EQ(rig.log.last(), rig.lastError);
}

TEST(SplashNames, IdsOfZeroStopTheRetryAndAFailedWriteStartsIt)
{
    ExchangeRig rig;
    QList<bool> retry;
    // Records each switching of the retry; the sequence in this test is false, true, false, which
    // is why the size at the end is 3.
    TSplashNameRequests requests(rig.exchange, [&retry](bool on) { retry << on; });

    requests.AskSplashForNames(0, 3);
    EXPECT_FALSE(QFile::exists(rig.toPath()));
    EXPECT_EQ(rig.log, QStringList({"Ask Splash for Names aborted: Len_EventID=0 LEN_HeatID3"}));
    // A request without an event id would be no better on a repeat, so the retry is switched off.
    EXPECT_EQ(retry, QList<bool>({false}));

    // A folder that cannot be written starts the retry; once it can, one
    // request goes out and the retry stops.
    const QString folder = rig.folder.filePath("later");
    rig.exchange.SetFolder(folder);
    requests.AskSplashForNames(12, 3);
    EXPECT_EQ(retry.last(), true);
    EXPECT_TRUE(rig.log.last().startsWith("Ask forNames: Could not save ToSplashFile: " + rig.toPath() + " "));
    ASSERT_TRUE(QDir().mkdir(folder));
    requests.AskSplashForNames(12, 3);
    EXPECT_EQ(retry.last(), false);
    EXPECT_EQ(rig.toSplash(), QStringList({"ASK NAMES;EVENTID=12;HEATID=3"}));
    EXPECT_TRUE(rig.log.contains("Ask forNames: ASK NAMES;EVENTID=12;HEATID=3"));

    // Without exchange files nothing happens, the retry included.
    rig.exchange.SetFolder(QString());
    requests.AskSplashForNames(12, 3);
    EXPECT_EQ(retry.size(), 3);
}

} // namespace
