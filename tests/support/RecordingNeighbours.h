#pragma once

#include "boards/DisplayOutputs.h"
#include "boards/RaceBoards.h"
#include "database/EditorHost.h"
#include "database/LevelEditors.h"
#include "database/Neighbours.h"
#include "exchange/SplashRequests.h"
#include "race/RaceControl.h"
#include "results/RecordsAndClassification.h"
#include "timing/ConsoleLink.h"
#include "timing/CurrentMessages.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

// Recording fakes of the parts beside the navigation and the heat load. Each
// keeps what it was asked, in order; `calls` names every call with its
// arguments ("BeforeTouchesChanged 3 4"), so a test can compare a whole
// sequence at once.
namespace testsupport {

class RecordingConsoleLink final : public TConsoleLink {
public:
    bool Operational() const override { return operational; }
    bool HandTimerRunsProgram() const override { return handTimerProgram; }
    void SendConsoleCommand(const QByteArray& line) override { lines << line; }

    bool operational = false;
    bool handTimerProgram = false;
    QList<QByteArray> lines;
};

class RecordingRaceControl final : public TRaceControl {
public:
    void EndHeat(QObject*) override { record(QStringLiteral("EndHeat"), onEndHeat); }
    void EnableNavigation() override { record(QStringLiteral("EnableNavigation")); }
    void DisableNavigation() override { record(QStringLiteral("DisableNavigation")); }
    void UpdateLaneRanks() override { record(QStringLiteral("UpdateLaneRanks")); }
    void UpdateAllLanes() override { record(QStringLiteral("UpdateAllLanes"), onUpdateAllLanes); }
    void BeforeTouchesChanged(int laneNumber, int touches) override
    {
        record(QStringLiteral("BeforeTouchesChanged %1 %2").arg(laneNumber).arg(touches));
    }

    QStringList calls;
    // What the real part would do on these calls, when a test needs it.
    std::function<void()> onEndHeat;
    std::function<void()> onUpdateAllLanes;

private:
    void record(const QString& call, const std::function<void()>& then = {})
    {
        calls << call;
        if (then)
            then();
    }
};

class RecordingDisplayOutputs final : public TDisplayOutputs {
public:
    void UpdateVEXL() override { calls << QStringLiteral("UpdateVEXL"); }
    void UpdateCalypso() override { calls << QStringLiteral("UpdateCalypso"); }
    void UpdateColorado() override { calls << QStringLiteral("UpdateColorado"); }
    void SendHeatToDevices() override { calls << QStringLiteral("SendHeatToDevices"); }
    void HeatToDisplay(const TDisplayHeat& heat) override
    {
        calls << QStringLiteral("HeatToDisplay");
        heats << heat;
    }
    void MeetToDisplay(const TDisplayMeet& meet) override
    {
        calls << QStringLiteral("MeetToDisplay");
        meets << meet;
    }
    void CompetitorToDisplay(int laneNumber, const TDisplayCompetitor& competitor) override
    {
        calls << QStringLiteral("CompetitorToDisplay %1").arg(laneNumber);
        competitors << qMakePair(laneNumber, competitor);
    }

    QStringList calls;
    QList<TDisplayHeat> heats;
    QList<TDisplayMeet> meets;
    QList<QPair<int, TDisplayCompetitor>> competitors;
};

class RecordingRaceBoards final : public TRaceBoards {
public:
    void ShowHeatResultOnLumar() override { calls << QStringLiteral("ShowHeatResultOnLumar"); }
    void SendLaneStatusesToLumar() override { calls << QStringLiteral("SendLaneStatusesToLumar"); }
    void ShowRankingOnLaneBoards(int heatId) override { calls << QStringLiteral("ShowRankingOnLaneBoards %1").arg(heatId); }
    void ShowLaneOnScoreboards(int laneNumber, bool withResult, TTimeValue totalTime, bool finished, int place) override
    {
        calls << QStringLiteral("ShowLaneOnScoreboards lane=%1 result=%2 time=%3 finished=%4 place=%5")
                     .arg(laneNumber)
                     .arg(withResult)
                     .arg(totalTime)
                     .arg(finished)
                     .arg(place);
    }
    void ShowResultOnScoreboards(int line, int laneNumber, bool finished, int place, TTimeValue totalTime) override
    {
        calls << QStringLiteral("ShowResultOnScoreboards line=%1 lane=%2 finished=%3 place=%4 time=%5")
                     .arg(line)
                     .arg(laneNumber)
                     .arg(finished)
                     .arg(place)
                     .arg(totalTime);
    }
    void ClearCalypsoLine(int line) override { calls << QStringLiteral("ClearCalypsoLine %1").arg(line); }
    void UpdateClassification() override { calls << QStringLiteral("UpdateClassification"); }
    void SendLaneNamesToVideo(int laneNumber) override { calls << QStringLiteral("SendLaneNamesToVideo %1").arg(laneNumber); }

    QStringList calls;
};

class RecordingRecordsAndClassification final : public TRecordsAndClassification {
public:
    void LoadCurrentRecords() override { calls << QStringLiteral("LoadCurrentRecords"); }
    void ClearClassification() override { calls << QStringLiteral("ClearClassification"); }

    QStringList calls;
};

class RecordingSplashRequests final : public TSplashRequests {
public:
    void AskSplashForNames(int lenEventId, int lenHeatId) override { asked << qMakePair(lenEventId, lenHeatId); }

    QList<QPair<int, int>> asked;
};

class RecordingLevelEditors final : public TLevelEditors {
public:
    void EditLevel(TNavLevel level, QObject* sender) override { edited << qMakePair(level, sender); }

    QList<QPair<TNavLevel, QObject*>> edited;
};

class RecordingCurrentMessages final : public TCurrentMessages {
public:
    void ShowCurrentMessage(const QString& text) override { texts << text; }

    QStringList texts;
};

// The data editors' host, installed for its lifetime. Its answers are the
// fields below; every action is recorded in `calls` ("HeatsAdded",
// "SaveTimeInDatabase 7 1 ..."). In front of a real host (`passTo`, such as
// the main window's) it answers with that host's answers and passes every
// action on after recording it.
class RecordingEditorHost final : public TEditorHost {
public:
    explicit RecordingEditorHost(TEditorHost* passTo = nullptr)
        : passTo_(passTo)
    {
        InstallEditorHost(this);
    }
    ~RecordingEditorHost() override { InstallEditorHost(nullptr); }
    RecordingEditorHost(const RecordingEditorHost&) = delete;
    RecordingEditorHost& operator=(const RecordingEditorHost&) = delete;

    QString ConnectionName() const override { return passTo_ ? passTo_->ConnectionName() : connectionName; }
    QString LanguageFileName() const override { return passTo_ ? passTo_->LanguageFileName() : languageFileName; }
    TControllerState ControllerState() const override
    {
        return passTo_ ? passTo_->ControllerState() : controllerState;
    }
    void Log(const QString& line) override
    {
        log << line;
        if (passTo_)
            passTo_->Log(line);
    }
    TSqlRunner* Sql() override { return passTo_ ? passTo_->Sql() : sql; }
    QString Text(int index) const override { return passTo_ ? passTo_->Text(index) : texts.value(index); }
    void InsertNewMeet() override { act(QStringLiteral("InsertNewMeet"), &TEditorHost::InsertNewMeet); }
    void InsertNewSession() override { act(QStringLiteral("InsertNewSession"), &TEditorHost::InsertNewSession); }
    void InsertNewHeat() override { act(QStringLiteral("InsertNewHeat"), &TEditorHost::InsertNewHeat); }
    void CancelMainHeat() override { act(QStringLiteral("CancelMainHeat"), &TEditorHost::CancelMainHeat); }
    void HeatsAdded() override { act(QStringLiteral("HeatsAdded"), &TEditorHost::HeatsAdded); }
    void WarningBeep() override { act(QStringLiteral("WarningBeep"), &TEditorHost::WarningBeep); }
    bool SaveTimeInDatabase(int laneId, int relayNr, int dayTime, char channel, char side, char invers,
                            char status) override
    {
        calls << QStringLiteral("SaveTimeInDatabase %1 %2 %3 %4 %5 %6 %7")
                     .arg(laneId)
                     .arg(relayNr)
                     .arg(dayTime)
                     .arg(QLatin1Char(channel))
                     .arg(QLatin1Char(side))
                     .arg(QLatin1Char(invers))
                     .arg(QLatin1Char(status));
        if (onSaveTime)
            onSaveTime(laneId, relayNr, dayTime, channel, side, invers, status);
        return passTo_ ? passTo_->SaveTimeInDatabase(laneId, relayNr, dayTime, channel, side, invers, status) : true;
    }

    QString connectionName;
    QString languageFileName;
    TControllerState controllerState = TControllerState::Undefined;
    TSqlRunner* sql = nullptr;
    QMap<int, QString> texts;
    QStringList log;
    QStringList calls;
    // What a real store would do with a new time, when a test needs it.
    std::function<void(int laneId, int relayNr, int dayTime, char channel, char side, char invers, char status)>
        onSaveTime;

private:
    void act(const QString& call, void (TEditorHost::*then)())
    {
        calls << call;
        if (passTo_)
            (passTo_->*then)();
    }

    TEditorHost* passTo_;
};

// One fake of each, owned here; neighbours() hands them to a plain class.
struct RecordingNeighbours {
    RecordingConsoleLink console;
    RecordingRaceControl race;
    RecordingDisplayOutputs displays;
    RecordingRecordsAndClassification results;
    RecordingSplashRequests splash;
    RecordingLevelEditors editors;
    RecordingCurrentMessages messages;

    TNeighbours neighbours() { return { console, race, displays, results, splash, editors, messages }; }
};

// One fake of each put into the main window's slots (which own them), before
// the navigation is connected; the pointers stay valid as long as the window.
// KeepLevelEditors leaves the window its own level editors (editors stays null).
struct InstalledNeighbours {
    enum Keep { KeepNothing, KeepLevelEditors };

    RecordingConsoleLink* console = nullptr;
    RecordingRaceControl* race = nullptr;
    RecordingDisplayOutputs* displays = nullptr;
    RecordingRecordsAndClassification* results = nullptr;
    RecordingSplashRequests* splash = nullptr;
    RecordingLevelEditors* editors = nullptr;
    RecordingCurrentMessages* messages = nullptr;

    template <class Window>
    static InstalledNeighbours into(Window& window, Keep keep = KeepNothing)
    {
        InstalledNeighbours fakes;
        window.ConsoleLink = own(fakes.console);
        window.RaceControl = own(fakes.race);
        window.DisplayOutputs = own(fakes.displays);
        window.RecordsAndClassification = own(fakes.results);
        window.SplashRequests = own(fakes.splash);
        if (keep != KeepLevelEditors)
            window.LevelEditors = own(fakes.editors);
        window.CurrentMessages = own(fakes.messages);
        return fakes;
    }

private:
    template <class Fake>
    static std::unique_ptr<Fake> own(Fake*& raw)
    {
        auto fake = std::make_unique<Fake>();
        raw = fake.get();
        return fake;
    }
};

} // namespace testsupport
