#pragma once

#include "boards/BoardHub.h"
#include "database/CompetitionDatabase.h"
#include "database/navigation/NavigationControl.h"
#include "foundations/KeLog.h"
#include "foundations/MainTexts.h"
#include "foundations/RegTools.h"
#include "race/RaceController.h"
#include "race/RaceParts.h"
#include "race/RaceView.h"
#include "settings/Settings.h"
#include "tests/support/FakeRaceLane.h"
#include "tests/support/LinkFakes.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/NavigationViewStandIn.h"
#include "tests/support/Patience.h"
#include "tests/support/RecordingNeighbours.h"
#include "timing/ConsoleLinkController.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <optional>

namespace testsupport {

// The program core as the main window puts it together, with no window and no
// widget: a competition database, race control, the navigation and the heat
// load over plain lane panels, the board hub with a recording board, and the
// console link on a link in memory with a scripted console behind it ("Timing
// Com Port" 1; the test opens it), or a recording console link in its place.
// The window is this stand-in: it keeps what race control shows and passes
// on, as the window does, what goes from race control to the navigation. The
// settings store and the program log file are the test's own.
class CoreProgram final : public TRaceView, public TRaceParts {
public:
    enum class Console { OnMemoryLink, Recording };

    explicit CoreProgram(int numberOfLanes = 2, Console kind = Console::OnMemoryLink)
    {
        TRegTools::SetStoreFileName(folder.filePath(QStringLiteral("Tarvelon.reg")));
        logFile.Open(folder.filePath(QStringLiteral("log.txt")));
        settings.NumberOfLanes = numberOfLanes;
        settings.CountLanesFrom = 1;
        settings.TimingComPort = 1;
        for (FakeRaceLane& panel : lanes)
            panel.enabled = false;

        database = std::make_unique<CompetitionDatabase>(TUsedDatabaseSetting {}, texts, [this](const QString& line) {
            log << line;
        });
        race = std::make_unique<TRaceController>(settings, texts, database, errorText, logFile,
                                                 [this](const QString& line) { log << line; });
        race->Attach(*this, *this);
        // The panels ask race control before their touch count changes, as the window wires them.
        for (int n = 0; n < RunLaneCount; ++n)
            lanes[static_cast<size_t>(n)].beforeTouchesChange = [this, n](int touches) {
                bool allow = true;
                race->BeforeTouchesChanged(n, touches, allow);
            };
        board = &hub.Add(std::make_unique<RecordingBoardDriver>());

        if (kind == Console::OnMemoryLink) {
            auto memory = std::make_unique<MemoryLink>();
            link = memory.get();
            auto view = std::make_unique<linkfakes::RecordingLinkView>();
            linkView = view.get();
            linkController = std::make_unique<TConsoleLinkController>(std::move(view), *race, settings, &store,
                                                                      std::move(memory));
            scripted = std::make_unique<linkfakes::ScriptedConsole>(*link);
        }

        auto view = std::make_unique<NavigationViewStandIn>();
        navigationView = view.get();
        navigationView->runsOf = &race->Runs;
        navigationView->stateOf = &race->ControllerState;
        navigationView->onResetRun = [this] { race->ResetRun(); };
        navigationView->onClearFirstBlockTimes = [this] { race->ClearFirstBlockTimes(); };
        navigationView->comStateOf = [this] {
            return linkController ? linkController->CurrentComState() : recordingConsole.operational
                    ? TComState::Operational
                    : TComState::ComUndefined;
        };
        navigation = std::make_unique<TNavigationControl>(
            std::move(view), *database, settings,
            TNeighbours { Console(), *race, displays, hub, results, splash, editors, messages },
            [this](int lane) -> TRaceLane* {
                return lane >= 0 && lane < RunLaneCount ? &lanes[static_cast<size_t>(lane)] : nullptr;
            });
        navigation->AttachHandlers(true);
        // As the window does when a database is opened or released.
        database->onResetNavigation = [this] {
            navigation->Navigator().ResetCurrentIds();
            navigationView->SetCurrentIds({ -1, -1, -1, -1 });
            navigationView->loadedLanesHeatId = -1;
            navigationView->reloadLanes = false;
        };
    }
    ~CoreProgram() override
    {
        navigation.reset();
        scripted.reset();
        linkController.reset();
        race->Detach();
        race.reset();
        database.reset();
        TRegTools::SetStoreFileName(QString());
    }
    CoreProgram(const CoreProgram&) = delete;
    CoreProgram& operator=(const CoreProgram&) = delete;

    // Opens the competition file; the navigation loads its first heat.
    bool load(const QString& path) { return database->LoadDatabase(path); }
    FakeRaceLane& lane(int n) { return lanes[static_cast<size_t>(n)]; }
    TRuns& runs() { return race->Runs; }
    bool feed(int lane, int channel, char source, int touch, int valid, int time)
    {
        return race->ProcessTimes(lane, channel, source, touch, valid, time);
    }
    // Lines from the console, handled as they arrive.
    void receive(const QList<QByteArray>& lines)
    {
        for (const QByteArray& line : lines)
            link->Feed(line + '\r');
        settle();
    }
    // Opens the console's port and waits for the end of the handshake.
    bool operational()
    {
        linkController->ComPortChanged();
        const bool reached = eventually([this] { return linkController->Operational(); });
        settle();
        return reached;
    }
    // The console's port opened and the link taken as operational without a
    // handshake, as with a console that runs already; what it was sent on the
    // way is forgotten. The scripted console behind it echoes from now on.
    void takeOperational()
    {
        scripted.reset();
        link->OnWrite = nullptr;
        linkController->ComPortChanged();
        linkController->SearchForHardwareTimeoutTimer->stop();
        linkController->SetComState(TComState::Operational);
        settle();
        link->ClearWritten();
        scripted = std::make_unique<linkfakes::ScriptedConsole>(*link);
    }
    // Every line of the program log: race control's, the navigation's, the
    // console link's and the log file's.
    QStringList logLines() const
    {
        QStringList lines = log + navigationView->log;
        if (linkView)
            lines += linkView->log;
        QFile file(logFile.GetFileName());
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        return lines;
    }
    bool logged(const QString& text) const { return !logLines().filter(text).isEmpty(); }

    // --- TRaceView ---------------------------------------------------------------------
    TRaceLane* Lane(int n) override { return &lane(n); }
    void EnableFalseStart(bool enabled) override { navigationView->EnableRaceButton(TRaceButton::FalseStart, enabled); }
    void EnableEndHeat(bool enabled) override { navigationView->EnableRaceButton(TRaceButton::EndHeat, enabled); }
    void ShowRaceState(const QString& text) override { raceState = text; }
    void ShowRunTime(const QString& text) override { runTime = text; }
    void ShowTouches(const QString& text) override { navigationView->ShowTouches(text); }
    void LockNavigation(bool locked) override { navigationLocked = locked; }
    void TakeBackHeatChange() override
    {
        for (TNavLevel level : { TNavLevel::Event, TNavLevel::Heat })
            navigationView->SelectLevelPosition(level, navigation->Navigator().Index(level));
    }
    void NextHeat() override { navigation->Next(TNavLevel::Heat); }
    void GoToHeat(const std::array<int, 4>& ids) override
    {
        navigation->ReturnTo(ids);
        navigationView->loadedLanesHeatId = -1;
        navigation->LanesDataSourceDataChange(QStringLiteral("TForm1"));
    }
    std::array<int, 2> CurrentMeetAndSession() const override
    {
        return { navigationView->currentIds[0], navigationView->currentIds[1] };
    }
    bool CurrentEventStroke(QString& stroke, int& relayCount) const override
    {
        return navigation->DatabaseOpen() && navigation->CurrentEventStroke(stroke, relayCount);
    }
    void BusesApplied(bool) override { navigation->CalculateTouches(); }
    std::optional<int> ChooseLaneEntry(bool, int) override { return std::nullopt; }
    void ReloadLanes(bool forgetLoadedHeat) override
    {
        navigationView->reloadLanes = true;
        if (forgetLoadedHeat)
            navigationView->loadedLanesHeatId = -1;
    }
    void ReplaceWithManual(int lane) override { replacedWithManual << lane; }
    void ShowNote(const QString& text) override { messages.ShowCurrentMessage(text); }
    void TimeRowStored(int, char) override {}

    // --- TRaceParts ----------------------------------------------------------------------
    TConsoleLink& Console() override
    {
        if (linkController)
            return *linkController;
        return recordingConsole;
    }
    bool ConsolePortOpen() const override
    {
        return linkController ? linkController->ConsolePortOpen() : recordingConsolePortOpen;
    }
    TBoardDriver& Boards() override { return hub; }
    TDisplayOutputs& Displays() override { return displays; }
    THeatHandOver& HandOver() override { return handOver; }
    THandTimerLink& HandTimer() override { return handTimer; }
    TCameraNeighbour& Cameras() override { return cameras; }
    // As the window does: the race information goes out on the console link.
    void SendHeatToDevices() override
    {
        displays.SendHeatToDevices();
        if (linkController)
            linkController->SendRaceInformation();
    }
    void ClearDisplayBoards() override { displays.calls << QStringLiteral("ClearDisplayBoards"); }
    void SendCurrentStatusToSplash() override {}
    bool SkorvidInUse() const override { return false; }
    void StartLaneOrientedLayout() override {}
    void ShowLaneCompetitor(int n) override { navigation->ShowLaneCompetitor(n); }
    bool DayTimeRefreshActive() const override { return false; }
    void SwitchToStandardLayoutAfter(int) override {}
    bool VideoPortOpen() const override { return false; }
    void WriteVideoLog(const QString&) override {}

    QTemporaryDir folder;
    TRegTools store;
    TSettings settings;
    TMainTexts texts;
    KeLog logFile;
    QString errorText;
    QStringList log;
    std::unique_ptr<CompetitionDatabase> database;
    std::unique_ptr<TRaceController> race;
    std::array<FakeRaceLane, RunLaneCount> lanes {};
    TBoardHub hub;
    RecordingBoardDriver* board = nullptr;
    RecordingDisplayOutputs displays;
    RecordingRecordsAndClassification results;
    RecordingSplashRequests splash;
    RecordingLevelEditors editors;
    RecordingCurrentMessages messages;
    RecordingHandOver handOver;
    RecordingHandTimer handTimer;
    RecordingCameras cameras;
    // The console link on a link in memory (null with a recording console) ...
    MemoryLink* link = nullptr;
    linkfakes::RecordingLinkView* linkView = nullptr;
    std::unique_ptr<TConsoleLinkController> linkController;
    std::unique_ptr<linkfakes::ScriptedConsole> scripted;
    // ... or the recording one, with whether its port counts as open.
    RecordingConsoleLink recordingConsole;
    bool recordingConsolePortOpen = false;
    NavigationViewStandIn* navigationView = nullptr;
    std::unique_ptr<TNavigationControl> navigation;

    // What race control showed.
    QString raceState;
    QString runTime;
    bool navigationLocked = false;
    QList<int> replacedWithManual;
};

} // namespace testsupport
