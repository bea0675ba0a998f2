#pragma once

#include "tests/support/TemporaryCompetitionDb.h"

#include "database/CompetitionDatabase.h"
#include "foundations/TimeValue.h"
#include "race/LaneUnit.h"
#include "shell/Unit1.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestMainWindow.h"
#include "timing/ConsoleLink.h"
#include "timing/ConsoleLinkController.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

// A heat file, the main window on it and what sqlite3 reads back: the
// fixture of the race control's window tests.
namespace racewindow {

constexpr int T0 = 10 * kTimeHour;  // 10:00:00
constexpr int ms(int milliseconds) { return milliseconds * 10; }

// One meet file with one heat of one event, lanes 1 to laneCount (at least 2) enabled.
struct HeatFile {
    testsupport::TemporaryCompetitionDb f;
    int heat = 0;
    int lane1 = 0;
    int lane2 = 0;
    QList<int> laneIds;  // of lane n at n - 1
    HeatFile(double distance, int relayCount, const QString& stroke, int laneCount = 2)
    {
        const int meet = f.AddMeet("Meet", "NOR", "2026-06-01");
        const int session = f.AddSession(meet, 1, "Finals", "LCM");
        const int event = f.AddEvent(session, 1, distance, relayCount, "Race", "M", stroke);
        heat = f.AddHeat(event, 1);
        for (int lane = 1; lane <= std::max(2, laneCount); ++lane)
            laneIds << f.AddLane(heat, lane);
        lane1 = laneIds[0];
        lane2 = laneIds[1];
        f.db().close();
    }
};

// The main window with its lane panels, the database of a HeatFile loaded
// at its heat, and the program log in a file of the test's own.
struct Race {
    testsupport::ScriptedMessageBox boxes;
    std::unique_ptr<TForm1> form;
    QTemporaryDir folder;

    // beforeConnect may put fakes into the window's neighbour slots.
    explicit Race(HeatFile& file, int lanes = 2, const std::function<void(TForm1&)>& beforeConnect = {})
    {
        form = std::make_unique<testsupport::TestMainWindow>();
        if (beforeConnect)
            beforeConnect(*form);
        form->Tools = std::make_unique<TRegTools>();
        form->Settings.NumberOfLanes = lanes;
        form->Settings.CountLanesFrom = 1;
        form->DebugLogFile.Open(folder.filePath("log.txt"));
        form->CreateLanePanels();
        form->CreateDatabase();
        form->ConnectNavigation(*form->Database, form->Settings,
                                [this](int lane) { return lane >= 0 && lane < 33 ? form->LanePanels[lane] : nullptr; });
        form->AttachNavigationHandlers(true);
        EXPECT_TRUE(form->Database->LoadDatabase(file.f.path()));
    }
    ~Race() { form.reset(); }

    TLane& lane(int n) { return *form->LanePanels[n]; }
    bool feed(int lane, int channel, char source, int touch, int valid, int time)
    {
        return form->ProcessTimes(lane, channel, source, touch, valid, time);
    }
    QStringList log()
    {
        QFile file(folder.filePath("log.txt"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n');
    }
    bool logged(const QString& text) { return log().filter(text).size() > 0; }
};

// The times of the file as the sqlite3 program reads them.
inline QStringList storedRows(const QString& path)
{
    return testsupport::sqliteLines(
        path, "SELECT LaneID, RelayNr, DayTime, Channel, Side, Invers, Status FROM Times ORDER BY ID");
}

inline QString row(int laneId, int relayNr, int time, const char* codes)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(laneId)
        .arg(relayNr)
        .arg(time)
        .arg(QChar(codes[0]))
        .arg(QChar(codes[1]))
        .arg(QChar(codes[2]))
        .arg(QChar(codes[3]));
}

// The window's real console link on the simulator, taken past the handshake.
inline void attachOperational(TForm1& form, testsupport::ConsoleSimulator& console)
{
    console.mapToPort(*form.Tools, 1);
    form.Settings.TimingComPort = 1;
    form.ComPortChanged();
    ASSERT_TRUE(console.waitForLine("NSF?"));
    form.Link().SearchForHardwareTimeoutTimer->stop();
    form.SetComState(TComState::Operational);
    ASSERT_TRUE(form.ConsoleLink->Operational());
    console.clearReceived();
}

} // namespace racewindow
