// The keyboard race control of the main window: the keys (race/KeyboardRaceControl.h)
// and what they do on the window's buttons, lists and lane panels.
#include "boards/BoardHub.h"
#include "race/KeyboardRaceControl.h"
#include "race/LaneUnit.h"
#include "race/LanePanelLayout.h"
#include "shell/MainWindowTimeCorrections.h"
#include "shell/Unit1.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleLink.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Sees every key stroke of the application before its receiver and hands
// those of the active main window to its keyboard race control. A key it
// will use up is claimed already when Qt asks whether a shortcut may take it.
class KeyboardRaceControlFilter final : public QObject {
public:
    // The window is the parent, so Qt deletes the filter together with it and no pointer to it is
    // kept anywhere.
    explicit KeyboardRaceControlFilter(TForm1& form)
        : QObject(&form), form_(form)
    {
        // ConnectKeyboardRaceControl finds an existing filter by this name. The class declares no
        // Q_OBJECT, so the type given to findChild matches any QObject and the name does the
        // telling apart.
        setObjectName(QStringLiteral("keyboardRaceControl"));
        qApp->installEventFilter(this);
    }
    ~KeyboardRaceControlFilter() override
    {
        // The window may be destroyed after the application object; then there is nothing left to
        // remove the filter from.
        if (qApp)
            qApp->removeEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        // Returning false passes the event on unchanged, so an active dialog gets its keys as
        // usual.
        if ((!press && event->type() != QEvent::ShortcutOverride) || QApplication::activeWindow() != &form_)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // This is where a command runs. True stops the key from reaching the focused widget.
        if (press)
            return form_.FormShortCut(key->key(), key->modifiers());
        // Here the command is looked up but not run: it runs on the KeyPress that follows,
        // otherwise one stroke would act twice.
        if (!commandOf(form_, key->key(), key->modifiers()).consumed)
            return false;
        // Accepting the override makes Qt deliver the stroke as a normal KeyPress instead of
        // triggering a shortcut with the same key.
        event->accept();
        return true;
    }

    // Both the shortcut question and the key press go through this lookup, so they agree on which
    // keys are used up as long as the state stays the same. The state is gathered afresh on each
    // call and nothing in the window is changed.
    static TKeyCommand commandOf(const TForm1& form, int key, Qt::KeyboardModifiers modifiers)
    {
        TKeyboardState state;
        state.consoleOperational = form.ConsoleLink->Operational();
        state.raceState = form.ControllerState;
        state.countLanesFrom = form.Settings.CountLanesFrom;
        // A gauge counts as running when one of the lane's two block times is not 0. A lane
        // without a panel keeps the default of the state.
        for (int lane = 0; lane < RunLaneCount; ++lane)
            if (const TLane* panel = LanePanelOf(form, lane))
                state.gaugeRuns[static_cast<size_t>(lane)] = panel->GetBlockTimeMain() != 0 || panel->GetBlockTimeTurn() != 0;
        return KeyboardCommand(key, modifiers, modifiers.testFlag(Qt::KeypadModifier), state);
    }

private:
    TForm1& form_;
};

bool laneInUse(const TForm1& form, int lane)
{
    return laneShown(lane, form.Settings.CountLanesFrom, form.Settings.NumberOfLanes);
}

// Clears the block times of both ends and reports the lane once. With main 0 and turn 35 both
// become 0 and one event follows; with both at 0 already, race control hears nothing.
void eraseBlockTimes(TForm1& form, int lane)
{
    TLane* panel = LanePanelOf(form, lane);
    if (!panel || (panel->GetBlockTimeMain() == 0 && panel->GetBlockTimeTurn() == 0))
        return;
    panel->SetBlockTimeMain(0);
    panel->SetBlockTimeTurn(0);
    // The window's handler is called directly, after the panel is cleared, and hands the lane to
    // race control.
    form.OnEraseBlockTimeEvent(&form, lane);
}

void changeTouches(TForm1& form, int lane, int by)
{
    if (TLane* panel = LanePanelOf(form, lane))
        panel->SetTouches(panel->GetTouches() + by);
}

// The first or last item of a list: the item next to it is selected, and the
// button's own step takes the last one (passing into the next event as it does).
void toEnd(QComboBox* list, QToolButton* button, bool last, const std::function<void()>& step)
{
    // With ten heats and last set, end is 9: the list is put on 8 and the step moves on to 9. For
    // the first item it is put on 1 and the step goes back to 0. An empty list gives end -1, which
    // equals its current index, so asking for the last item does nothing.
    const int end = last ? list->count() - 1 : 0;
    if (!button->isEnabled() || list->currentIndex() == end)
        return;
    {
        // The position next to the end is just a helper, so the list must not announce it. The
        // blocker ends with this scope, before the step runs.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(last ? end - 1 : 1);
    }
    step();
}

// The handlers are called directly rather than through the button, so the enabled state has to be
// tested here to give a key the same limits as a mouse click.
void clickIfEnabled(QToolButton* button, const std::function<void()>& click)
{
    if (button->isEnabled())
        click();
}

void runKeyCommand(TForm1& form, const TKeyCommand& command)
{
    switch (command.action) {
    case TKeyAction::None:
        break;
    case TKeyAction::PreviousHeat:
        clickIfEnabled(form.PHeatButton, [&] { form.PHeatButtonClick(form.PHeatButton); });
        break;
    case TKeyAction::NextHeat:
        clickIfEnabled(form.NHeatButton, [&] { form.NHeatButtonClick(form.NHeatButton); });
        break;
    case TKeyAction::FirstHeat:
        toEnd(form.HeatComboBox, form.NHeatButton, false, [&] { form.PHeatButtonClick(form.PHeatButton); });
        break;
    case TKeyAction::LastHeat:
        toEnd(form.HeatComboBox, form.NHeatButton, true, [&] { form.NHeatButtonClick(form.NHeatButton); });
        break;
    case TKeyAction::PreviousEvent:
        clickIfEnabled(form.PEventButton, [&] { form.PEventButtonClick(form.PEventButton); });
        break;
    case TKeyAction::NextEvent:
        clickIfEnabled(form.NEventButton, [&] { form.NEventButtonClick(form.NEventButton); });
        break;
    case TKeyAction::FirstEvent:
        toEnd(form.EventComboBox, form.NEventButton, false, [&] { form.PEventButtonClick(form.PEventButton); });
        break;
    case TKeyAction::LastEvent:
        toEnd(form.EventComboBox, form.PEventButton, true, [&] { form.NEventButtonClick(form.NEventButton); });
        break;
    case TKeyAction::EraseBlockTimes:
        eraseBlockTimes(form, command.lane);
        break;
    case TKeyAction::EraseAllBlockTimes:
        // Lanes outside those in use keep their block times, since their panels are hidden.
        for (int lane = 0; lane < RunLaneCount; ++lane)
            if (laneInUse(form, lane))
                eraseBlockTimes(form, lane);
        break;
    case TKeyAction::CamerasRecordOnce:
        form.Cameras->RecordOnceAll();
        break;
    case TKeyAction::RaiseTouches:
        changeTouches(form, command.lane, 1);
        break;
    case TKeyAction::LowerTouches:
        changeTouches(form, command.lane, -1);
        break;
    case TKeyAction::FalseStart:
        form.FalseStartBClick(form.FalseStartB);
        break;
    case TKeyAction::EndHeat:
        form.EndHeatBClick(form.EndHeatB);
        break;
    case TKeyAction::ManualStart:
        form.ManualStartBClick(form.ManualStartB);
        break;
    case TKeyAction::ConsoleBeep:
        form.ConsoleLink->SendConsoleCommand(ConsoleCommands::Beeps());
        break;
    case TKeyAction::HeatResultToBoards:
        form.Boards->HeatRanked({ form.Runs.HeatID, false });
        break;
    case TKeyAction::ReloadLanes:
        // The flag is set before the call because navigation reads it through its view while
        // handling the change. Passing the window as sender marks the call as the window's own.
        form.ReloadLanes = true;
        form.LanesDataSourceDataChange(&form, QString());
        break;
    case TKeyAction::ToggleLane:
        if (TLane* panel = LanePanelOf(form, command.lane))
            panel->SetLaneEnabled(!panel->GetLaneEnabled());
        break;
    case TKeyAction::ToggleAllLanes: {
        // The first lane in use decides for the others, and it is read before the loop switches
        // it. With lane 1 on and lane 3 off, the first press turns all lanes in use off and the
        // next turns them on. Without a panel for that lane they are switched off.
        const TLane* first = LanePanelOf(form, form.Settings.CountLanesFrom);
        const bool enable = first && !first->GetLaneEnabled();
        for (int lane = 0; lane < RunLaneCount; ++lane)
            if (TLane* panel = LanePanelOf(form, lane); panel && laneInUse(form, lane))
                panel->SetLaneEnabled(enable);
        break;
    }
    }
}

} // namespace

// A repeated call leaves the existing filter in place; a second one would look at the same strokes
// again.
void TForm1::ConnectKeyboardRaceControl()
{
    if (!findChild<KeyboardRaceControlFilter*>(QStringLiteral("keyboardRaceControl"), Qt::FindDirectChildrenOnly))
        new KeyboardRaceControlFilter(*this);
}

// Returns whether the key was used up, which the event filter gives back to Qt as its own answer.
bool TForm1::FormShortCut(int Key, Qt::KeyboardModifiers Modifiers)
{
    // A dialog in front of the window keeps its keys.
    if (QApplication::activeWindow() != this)
        return false;
    const TKeyCommand command = KeyboardRaceControlFilter::commandOf(*this, Key, Modifiers);
    if (command.consumed)
        runKeyCommand(*this, command);
    return command.consumed;
}
