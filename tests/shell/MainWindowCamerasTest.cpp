// The main window's finish cameras and video port: what race control tells
// the cameras, and the video interface's lines from a pseudo-terminal.

#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "foundations/RegTools.h"
#include "shell/Application.h"
#include "tests/race/RaceWindowFixture.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/Patience.h"
#include "tests/support/RecordingNeighbours.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "tests/support/TestMainWindow.h"
#include "timing/KeCom.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace racewindow;

// Starts and the touches at the ends of the pool reach the cameras; the
// inverse triggers and touches before the start do not.
TEST(CameraHooks, StartsAndTouchesAtThePoolsEndsReachTheCameras)
{
    HeatFile file(100, 1, "FREE");
    testsupport::RecordingCameras* cameras = nullptr;
    Race race(file, 2, [&](TForm1& form) {
        auto recording = std::make_unique<testsupport::RecordingCameras>();
        cameras = recording.get();
        form.Cameras = std::move(recording);
    });
    TForm1& form = *race.form;
    form.Runs.Touches = 2;
    race.lane(1).SetMaxTouches(2);
    race.lane(2).SetMaxTouches(2);

    race.feed(1, 0, 'T', 1, 1, T0 - ms(1000));
    EXPECT_TRUE(cameras->calls.isEmpty()) << "no start, no marker";
    ASSERT_TRUE(race.feed(0, 0, 'E', 0, 1, T0));
    ASSERT_TRUE(race.feed(1, 0, 'T', 1, 1, T0 + ms(30000)));
    ASSERT_TRUE(race.feed(2, 0, 't', 1, 1, T0 + ms(30100)));
    ASSERT_TRUE(race.feed(2, 1, 'S', 1, 1, T0 + ms(31000)));
    const QString marker = QStringLiteral("TouchMarked event %1 heat %2 time %3 touch %4 %5 lane %6 of 2");
    EXPECT_EQ(cameras->calls,
              (QStringList{QStringLiteral("RaceStarted %1").arg(T0),
                           marker.arg(form.Runs.EventNr).arg(form.Runs.HeatNr).arg(T0 + ms(30000)).arg(1).arg('T').arg(1),
                           marker.arg(form.Runs.EventNr).arg(form.Runs.HeatNr).arg(T0 + ms(31000)).arg(1).arg('S').arg(2)}));
}

// A program started with "Video Com Port" 2 on a pseudo-terminal that plays
// the video system.
class VideoPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegTools::SetStoreFileName(folder.filePath("Tarvelon.reg"));
        TRegTools store;
        video.mapToPort(store, 2);
        store.WriteInteger(kSettingsKey, kVideoComPort, 2);
        const int meet = file.AddMeet("Open");
        file.AddLane(file.AddHeat(file.AddEvent(file.AddSession(meet, 1), 1), 1), 1);
        store.WriteString(kFilesKey, kUsedDatabase, file.path());
        form = std::make_unique<testsupport::TestMainWindow>();
        form->FormCreate(form.get());
        form->show();
        ASSERT_TRUE(form->ComVideo);
        // Every line the window has handled, counted.
        auto handler = form->ComVideo->OnStringReceived;
        form->ComVideo->OnStringReceived = [this, handler](TKComThread* sender, const QByteArray& line) {
            handler(sender, line);
            ++linesHandled;
        };
        ASSERT_TRUE(testsupport::eventually([this] { return video.peerOpen(); }));
    }
    void TearDown() override
    {
        form->FormClose(form.get());
        form->FormDestroy(form.get());
        form.reset();
        TApplication::resetTerminated();
        TRegTools::SetStoreFileName(QString());
    }

    // Sends the bytes and waits for the box they cause.
    void send(const QByteArray& bytes, const QString& warning)
    {
        const std::size_t before = boxes.shown().size();
        boxes.expect(platform::IDOK);
        video.inject(bytes);
        ASSERT_TRUE(testsupport::eventually([&] { return boxes.shown().size() > before; })) << warning.toStdString();
        EXPECT_EQ(boxes.shown().back().text, warning);
        EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Warning from Video Interface"));
    }
    // Sends a line that causes no box, and waits until the window has handled it.
    void sendQuietly(const QByteArray& line)
    {
        const int before = linesHandled;
        video.inject(line);
        ASSERT_TRUE(testsupport::eventually([&] { return linesHandled > before; }));
    }
    QString videoLog() const
    {
        QFile log(QDir(KeTools::GetTempDir()).filePath(QStringLiteral("TarvelonVideoLog.txt")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QTemporaryDir folder;
    testsupport::TemporaryCompetitionDb file;
    testsupport::ScriptedMessageBox boxes;
    testsupport::ScriptedFileDialogs dialogs;
    testsupport::ConsoleSimulator video;
    std::unique_ptr<TForm1> form;
    int linesHandled = 0;
};

TEST_F(VideoPort, VideoLinesAreCheckedAgainstTheConsolesTimes)
{
    TRuns& runs = form->Runs;
    runs.StartTime = T0;
    TRunLane& lane = runs.Lanes[1];

    send("F01004  00:01:00.000\r", QStringLiteral("Warning: String Length not correct:F01004  00:01:00.000\r"));
    EXPECT_EQ(lane.VideoTime[4], NoRunTime);

    sendQuietly("R01000  00:00:10.5000\r");
    send("I01001  00:00:10.0000\r", QStringLiteral("Warning: Backjump of intermediate Time: -0.5000"));
    sendQuietly("I01002  00:00:20.0000\r");
    sendQuietly("I01003  00:00:30.0000\r");
    // The console's first three touches agree with the video's to 1/100 s.
    lane.TouchpadTime[0] = T0 + 100000;
    lane.TouchpadTime[1] = T0 + 200050;
    lane.TouchpadTime[2] = T0 + 300099;
    sendQuietly("F01004  00:00:40.0000\r");
    EXPECT_EQ(lane.VideoTime[4], 400000);

    send("I40001  00:00:20.0000\r", QStringLiteral("Warning: Lane or touch out of range:I40001  00:00:20.0000\r"));
    EXPECT_EQ(boxes.shown().size(), 3u) << "the agreeing finish warned of nothing";

    const QString log = videoLog();
    for (const auto& box : boxes.shown())
        EXPECT_TRUE(log.contains(box.text.trimmed())) << box.text.toStdString();
}

// A lane's finish whose time the video has not sent is warned of in the video
// log and the messages window; no box holds up the next record.
TEST_F(VideoPort, AFinishTheVideoDidNotSendIsWarnedOfWithoutABox)
{
    auto messages = std::make_unique<testsupport::RecordingCurrentMessages>();
    const testsupport::RecordingCurrentMessages& shown = *messages;
    form->CurrentMessages = std::move(messages);
    form->Runs.Touches = 1;
    form->LanePanels[1]->SetMaxTouches(1);
    ASSERT_TRUE(form->ProcessTimes(0, 0, 'E', 0, 1, T0));
    ASSERT_TRUE(form->ProcessTimes(1, 0, 'S', 1, 1, T0 + ms(30000)));

    const QString warning = QStringLiteral("Warning: Did not receive a FinishTime from Video interface yet (lane 1)");
    EXPECT_EQ(videoLog().count(warning), 1) << videoLog().toStdString();
    EXPECT_EQ(shown.texts, QStringList { warning });
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
