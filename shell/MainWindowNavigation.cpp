// The main window's navigation handlers and the heat load; the work is done
// by TNavigationControl.
#include "database/CompetitionDatabase.h"
#include "database/navigation/NavigationControl.h"
#include "database/ui/NavigationControls.h"
#include "foundations/Constants.h"
#include "platform/WaitCursor.h"
#include "race/LaneUnit.h"
#include "settings/SettingValues.h"
#include "timing/CurrentMessages.h"
#include "shell/Unit1.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <optional>

#include <exception>

namespace {

// The main window as the navigation sees it.
class TFormNavigationView final : public TNavigationView {
public:
    // The control lists follow the level order meet, session, event, heat, with the next items
    // before the prior items. The pointers are taken here once, so the window's controls must
    // exist before the view is made.
    explicit TFormNavigationView(TForm1& form)
        : form_(form)
        , controls_ { { form.MeetComboBox, form.SessionComboBox, form.EventComboBox, form.HeatComboBox },
            { form.NextMeeting, form.SessionNext, form.EventNext, form.HeatNext },
            { form.PriorMeeting, form.SessionPrior, form.EventPrior, form.HeatPrior }, form.FalseStartB, form.EndHeatB }
    {
    }

    QObject* Sender() override { return &form_; }
    const TMainTexts& Texts() const override { return form_.Messages; }
    void Log(const QString& line) override { form_.DebugLog(line); }
    void ShowMessageLine(const QString& text) override { form_.ShowMessageNB(text); }
    // The wait cursor lasts as long as busy_ holds a value. Calls are not counted: after two calls
    // with true, a single false ends it. Destroying the view ends it too.
    void ShowBusy(bool busy) override
    {
        if (busy)
            busy_.emplace();
        else
            busy_.reset();
    }
    void StoreLastId(TNavLevel level, int id) override
    {
        // Without the settings store the position is simply not remembered.
        if (!form_.Tools)
            return;
        // A failed write is logged and goes no further, so moving to another meet or heat does not
        // fail because its id could not be stored.
        try {
            settings::SettingValues(*form_.Tools, {}, form_.Settings).writeInteger(LastIdSettingName(level), id);
        } catch (const std::exception& e) {
            form_.DebugLog(QString::fromUtf8(e.what()));
        }
    }

    void ShowLevelItems(TNavLevel level, const QStringList& items) override { controls_.ShowItems(level, items); }
    void SelectLevelPosition(TNavLevel level, int position) override { controls_.Select(level, position); }
    int LevelPosition(TNavLevel level) const override { return controls_.Position(level); }
    int LevelItemCount(TNavLevel level) const override { return controls_.ItemCount(level); }
    void EnableMoveItems(TNavLevel level, bool nextEnabled, bool priorEnabled) override
    {
        controls_.EnableMoveItems(level, nextEnabled, priorEnabled);
    }
    bool RaceButtonEnabled(TRaceButton button) const override { return controls_.RaceButton(button)->isEnabled(); }
    void EnableRaceButton(TRaceButton button, bool enabled) override { controls_.RaceButton(button)->setEnabled(enabled); }
    void FocusRaceButton(TRaceButton button) override { controls_.RaceButton(button)->setFocus(); }
    void ShowHeatCount(const QString& text) override { form_.CntHeatL->setText(text); }
    void ShowTouches(const QString& text) override { form_.TouchesL->setText(text); }
    void ShowDistance(const QString& text) override { form_.DistanceL->setText(text); }

    // The run, the controller state and the ids stay in the window; the view reads and writes them
    // there and keeps no copy that could go stale.
    TRuns& Runs() override { return form_.Runs; }
    void ResetRun() override { form_.ResetRun(); }
    void ClearFirstBlockTimes() override { form_.ClearFirstBlockTimes(); }

    TControllerState ControllerState() const override { return form_.ControllerState; }
    void SetControllerState(TControllerState state) override { form_.ControllerState = state; }
    TComState ComState() const override { return form_.CurrentComState(); }
    // A timer that does not exist counts as not polling, the same as one that is stopped.
    bool SplashPolled() const override { return form_.SplashLiveTick && form_.SplashLiveTick->isActive(); }

    int CurrentId(TNavLevel level) const override
    {
        // The level's number is the index, so this order must match the values of TNavLevel and
        // the order used in SetCurrentIds.
        const qint32 ids[] = { form_.CurrentMeetID, form_.CurrentSessionID, form_.CurrentEventID, form_.CurrentHeatID };
        return ids[static_cast<int>(level)];
    }
    void SetCurrentIds(const std::array<int, NavLevelCount>& ids) override
    {
        form_.CurrentMeetID = ids[0];
        form_.CurrentSessionID = ids[1];
        form_.CurrentEventID = ids[2];
        form_.CurrentHeatID = ids[3];
    }
    int LoadedLanesHeatId() const override { return form_.LoadedLanesHeatID; }
    void SetLoadedLanesHeatId(int heatId) override { form_.LoadedLanesHeatID = heatId; }
    bool ReloadLanes() const override { return form_.ReloadLanes; }
    void SetReloadLanes(bool reload) override { form_.ReloadLanes = reload; }

private:
    TForm1& form_;
    const TNavigationControls controls_;
    std::optional<platform::WaitCursor> busy_;
};

} // namespace

// Can be called again, for instance with another database: the navigation is replaced, while the
// wiring of the controls below happens once. The database and the settings are handed on by
// reference.
void TForm1::ConnectNavigation(CompetitionDatabase& database, TSettings& settings,
                               std::function<TLane*(int laneNumber)> lanePanels)
{
    // The old navigation is destroyed before the new one is built; with the assignment alone both
    // would exist for a moment on the same window.
    Navigation.reset();
    Navigation = std::make_unique<TNavigationControl>(
        std::make_unique<TFormNavigationView>(*this), database, settings, Neighbours(), std::move(lanePanels));
    Navigation->AttachHandlers(true);
    // The callback stays with the database and may run when the navigation is already gone, hence
    // the test inside it.
    database.onResetNavigation = [this] {
        if (!Navigation)
            return;
        // The current ids are held in two places, the navigator and the window, and both have to
        // be forgotten together.
        Navigation->Navigator().ResetCurrentIds();
        ForgetCurrentIds();
    };

    // The controls are wired once; they do nothing while there is no navigation
    if (property("navigationWired").toBool())
        return;
    // The mark is a property of the window, so it outlives the navigation. Wiring a second time
    // would make one click move two steps.
    setProperty("navigationWired", true);
    const auto onPick = [this](QComboBox* box, void (TForm1::*handler)(QObject*)) {
        // The activated signal comes from a choice by the user, not from code setting the index,
        // so filling or positioning a list does not start a navigation.
        connect(box, &QComboBox::activated, this, [this, box, handler] { (this->*handler)(box); });
    };
    onPick(MeetComboBox, &TForm1::MeetComboBoxChange);
    onPick(SessionComboBox, &TForm1::SessionComboBoxChange);
    onPick(EventComboBox, &TForm1::EventComboBoxChange);
    onPick(HeatComboBox, &TForm1::HeatComboBoxChange);
    const auto onClick = [this](QToolButton* button, void (TForm1::*handler)(QObject*)) {
        // The handlers look up Navigation at the time of the click, so these connections stay
        // valid when it is replaced.
        connect(button, &QToolButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
    };
    onClick(PMeetButton, &TForm1::PMeetButtonClick);
    onClick(NMeetButton, &TForm1::NMeetButtonClick);
    onClick(PSessionButton, &TForm1::PSessionButtonClick);
    onClick(NSessionButton, &TForm1::NSessionButtonClick);
    onClick(PEventButton, &TForm1::PEventButtonClick);
    onClick(NEventButton, &TForm1::NEventButtonClick);
    onClick(PHeatButton, &TForm1::PHeatButtonClick);
    onClick(NHeatButton, &TForm1::NHeatButtonClick);
    const auto onItem = [this](QAction* item, void (TForm1::*handler)(QObject*)) {
        connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
    };
    onItem(AddMeetingPopup, &TForm1::AddMeetingPopupClick);
    onItem(AddSessionPopup, &TForm1::AddSessionPopupClick);
    onItem(AddEventPopup, &TForm1::AddEventPopupClick);
    onItem(AddHeatPopup, &TForm1::AddHeatPopupClick);
    // The popups' next and prior items move like the buttons
    onItem(NextMeeting, &TForm1::NMeetButtonClick);
    onItem(PriorMeeting, &TForm1::PMeetButtonClick);
    onItem(SessionNext, &TForm1::NSessionButtonClick);
    onItem(SessionPrior, &TForm1::PSessionButtonClick);
    onItem(EventNext, &TForm1::NEventButtonClick);
    onItem(EventPrior, &TForm1::PEventButtonClick);
    onItem(HeatNext, &TForm1::NHeatButtonClick);
    onItem(HeatPrior, &TForm1::PHeatButtonClick);
}

// Sets the ids to -1, which stands for no record, and drops a pending reload, so the next heat is
// not taken for one already loaded.
void TForm1::ForgetCurrentIds()
{
    CurrentMeetID = CurrentSessionID = CurrentEventID = CurrentHeatID = -1;
    LoadedLanesHeatID = -1;
    ReloadLanes = false;
}

void TForm1::AttachNavigationHandlers(bool attach)
{
    if (Navigation)
        Navigation->AttachHandlers(attach);
}

// Reads back the ids that StoreLastId wrote, under the same setting names. The result follows the
// level order, and -1 marks a level without a readable id.
std::array<int, 4> TForm1::LastPositionIds()
{
    std::array<int, NavLevelCount> ids {};
    ids.fill(-1);
    if (!Tools)
        return ids;
    settings::SettingValues values(*Tools, {}, Settings);
    for (int level = 0; level < NavLevelCount; ++level) {
        // The try block is inside the loop so that one unreadable level stays at -1 while the
        // others are still read.
        try {
            ids[level] = values.readInteger(LastIdSettingName(static_cast<TNavLevel>(level)));
        } catch (const std::exception& e) {
            DebugLog(QString::fromUtf8(e.what()));
        }
    }
    return ids;
}

void TForm1::GoToLastPosition()
{
    // Without the settings store the ids would all be -1, so the present position is left alone
    // instead.
    if (!Navigation || !Tools)
        return;
    GoToLastPosition(LastPositionIds());
}

void TForm1::GoToLastPosition(const std::array<int, 4>& ids)
{
    // The signature uses a literal 4; this stops the build if the number of levels changes.
    static_assert(NavLevelCount == 4);
    if (!Navigation)
        return;
    Navigation->ReturnTo(ids);
    // Set after ReturnTo, because navigation can store a loaded heat through the view. With -1 no
    // heat counts as loaded when the lane change is handled next.
    LoadedLanesHeatID = -1;
    LanesDataSourceDataChange(this, QString());
}

// The four handlers from meet to heat pass on just their level; sender and field name are not
// used. While there is no navigation they do nothing.
void TForm1::MeetDataSourceDataChange(QObject*, const QString&)
{
    if (Navigation)
        Navigation->DataChange(TNavLevel::Meet);
}

void TForm1::SessionDataSourceDataChange(QObject*, const QString&)
{
    if (Navigation)
        Navigation->DataChange(TNavLevel::Session);
}

void TForm1::EventDataSourceDataChange(QObject*, const QString&)
{
    if (Navigation)
        Navigation->DataChange(TNavLevel::Event);
}

void TForm1::HeatDataSourceDataChange(QObject*, const QString&)
{
    if (Navigation)
        Navigation->DataChange(TNavLevel::Heat);
}

void TForm1::LanesDataSourceDataChange(QObject* Sender, const QString&)
{
    // Navigation gets a name for the origin: the window's own calls, such as GoToLastPosition or
    // the reload key, pass the window and become TForm1; other senders become TDataSource.
    if (Navigation)
        Navigation->LanesDataSourceDataChange(Sender == this ? QStringLiteral("TForm1") : QStringLiteral("TDataSource"));
}

// The picked position is not passed on; navigation can ask for it through LevelPosition of the
// view.
void TForm1::MeetComboBoxChange(QObject*)
{
    if (Navigation)
        Navigation->ComboChange(TNavLevel::Meet);
}

void TForm1::SessionComboBoxChange(QObject*)
{
    if (Navigation)
        Navigation->ComboChange(TNavLevel::Session);
}

void TForm1::EventComboBoxChange(QObject*)
{
    if (Navigation)
        Navigation->ComboChange(TNavLevel::Event);
}

void TForm1::HeatComboBoxChange(QObject*)
{
    if (Navigation)
        Navigation->ComboChange(TNavLevel::Heat);
}

// The button and the popup's prior item both end here, so a change of this step affects both.
void TForm1::PMeetButtonClick(QObject*)
{
    if (Navigation)
        Navigation->Previous(TNavLevel::Meet);
}

void TForm1::NMeetButtonClick(QObject*)
{
    if (Navigation)
        Navigation->Next(TNavLevel::Meet);
}

void TForm1::PSessionButtonClick(QObject*)
{
    if (Navigation)
        Navigation->Previous(TNavLevel::Session);
}

void TForm1::NSessionButtonClick(QObject*)
{
    if (Navigation)
        Navigation->Next(TNavLevel::Session);
}

// Also called by the keyboard control, directly and as the last step to the first event after the
// list was put on its second item.
void TForm1::PEventButtonClick(QObject*)
{
    if (Navigation)
        Navigation->Previous(TNavLevel::Event);
}

void TForm1::NEventButtonClick(QObject*)
{
    if (Navigation)
        Navigation->Next(TNavLevel::Event);
}

void TForm1::PHeatButtonClick(QObject*)
{
    if (Navigation)
        Navigation->Previous(TNavLevel::Heat);
}

// Also called by the keyboard control, directly and as the last step to the last heat after the
// list was put next to its end.
void TForm1::NHeatButtonClick(QObject*)
{
    if (Navigation)
        Navigation->Next(TNavLevel::Heat);
}

// Unlike the moves, the add handlers hand the sender on, so navigation knows which menu item
// asked.
void TForm1::AddMeetingPopupClick(QObject* Sender)
{
    if (Navigation)
        Navigation->AddLevel(TNavLevel::Meet, Sender);
}

void TForm1::AddSessionPopupClick(QObject* Sender)
{
    if (Navigation)
        Navigation->AddLevel(TNavLevel::Session, Sender);
}

void TForm1::AddEventPopupClick(QObject* Sender)
{
    if (Navigation)
        Navigation->AddLevel(TNavLevel::Event, Sender);
}

void TForm1::AddHeatPopupClick(QObject* Sender)
{
    if (Navigation)
        Navigation->AddLevel(TNavLevel::Heat, Sender);
}

// The insert methods take no sender and can be called from code without a menu item; without a
// navigation nothing is inserted.
void TForm1::InsertNewMeet()
{
    if (Navigation)
        Navigation->InsertNewMeet();
}

void TForm1::InsertNewSession()
{
    if (Navigation)
        Navigation->InsertNewSession();
}

void TForm1::InsertNewEvent()
{
    if (Navigation)
        Navigation->InsertNewEvent();
}

void TForm1::InsertNewHeat()
{
    if (Navigation)
        Navigation->InsertNewHeat();
}

void TForm1::CheckLanesInDatabase()
{
    if (Navigation)
        Navigation->CheckLanesInDatabase();
}

// Without a navigation the touches shown stay as they are.
void TForm1::CalculateTouches()
{
    if (Navigation)
        Navigation->CalculateTouches();
}

void TForm1::ShowLaneCompetitor(int LaneNr)
{
    if (Navigation)
        Navigation->ShowLaneCompetitor(LaneNr);
}

// The lane number goes on unchecked, so its range is up to the caller and the navigation.
void TForm1::RestoreLaneTimes(int LaneNr)
{
    if (Navigation)
        Navigation->RestoreLaneTimes(LaneNr);
}

void TForm1::ShowMessageNB(const QString& Text)
{
    // CurrentMessages is used without a test, so it must exist before the first message, including
    // those that navigation sends through ShowMessageLine.
    CurrentMessages->ShowCurrentMessage(Text);
}
