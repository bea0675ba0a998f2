#pragma once

#include "tests/race/HeatFile.h"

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

// The main window on a heat file (tests/race/HeatFile.h): the fixture of the
// race control's window tests.
namespace racewindow {

using namespace raceheat;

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
