/*
 * Builds the window's lane panels, gives them their texts and connects them to the window.
 * CreateLanePanels first releases the old panels, then makes one per lane number, binds its events
 * to the window's handlers and sets it up from Settings; ApplyLaneTexts fills in hints and menu
 * captions from Messages. The panels are kept in LanePanels, indexed by lane number. Lanes not in
 * use get a panel too, which stays hidden.
 */
#include "shell/Unit1.h"

#include "platform/WidgetHint.h"
#include "race/LaneUnit.h"
#include "race/LanePanelLayout.h"
#include "shell/MainWindowLayout.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

using platform::setHint;

// The hint goes to the tool tip and to the status tip, so it also shows in a status bar when the
// item is highlighted.
void setItem(QAction* item, const QString& caption, const QString& hint)
{
    item->setText(caption);
    item->setToolTip(hint);
    item->setStatusTip(hint);
}

} // namespace

// Works on the panel alone and reads the texts by fixed position in Messages, so the order of that
// table must not change without this method. It can be run again on an existing panel, as it just
// overwrites texts.
void TForm1::ApplyLaneTexts(TLane* lane)
{
    const TMainTexts& m = Messages;
    // The casts give the list a single element type, which the range loop needs to deduce it.
    for (QWidget* c : {static_cast<QWidget*>(lane->StartBlockLL), static_cast<QWidget*>(lane->StartBlockRL)})
        setHint(c, m[122]);
    setHint(lane->StartdiffL, m[123]);
    setHint(lane->StartdiffR, m[123]);
    setHint(lane->OrskPictureL, m[124]);
    setHint(lane->OrskPictureR, m[124]);
    setHint(lane->BlockTimeL, m[125]);
    setHint(lane->BlockTimeR, m[125]);
    for (QWidget* c : {lane->LaneImageEnabled, lane->LaneImageDisabled, static_cast<QWidget*>(lane->BusDisabledPictureL),
                       static_cast<QWidget*>(lane->BusDisabledPictureR)})
        setHint(c, m[126]);
    setHint(lane->MainL, m[127]);
    setHint(lane->SecondL, m[128]);
    setHint(lane->LapTimeL, m[129]);
    setHint(lane->TotalTimeL, m[130]);
    setHint(lane->ManualTimeL, m[131]);
    setHint(lane->TouchesL, m[132]);
    setHint(lane->StatusPanel, m[132]);
    setHint(lane->TouchesUD, m[132]);
    for (QPushButton* b : {lane->MBL1, lane->MBL2, lane->MBL3, lane->MBR1, lane->MBR2, lane->MBR3})
        setHint(b, m[133]);
    setHint(lane->NameL, m[134]);
    setHint(lane->ClubNatL, m[135]);
    setHint(lane->StatusL, m[168]);

    setItem(lane->EditCompetitor, m[136], m[137]);
    setItem(lane->ClearCompetitor1, m[138], m[139]);
    setItem(lane->LaneEnable, m[140], m[141]);
    // The same command stands in two menus of the panel, hence two items with one pair of texts.
    setItem(lane->EditTimes, m[142], m[143]);
    setItem(lane->EditTimes1, m[142], m[143]);
    setItem(lane->StatusMenuEditLane->menuAction(), m[144], m[145]);
    setItem(lane->StatusMenu->menuAction(), m[144], m[145]);
    // The order OK, DSQ, DNF, DNS must be the same in both arrays and match the order of the text
    // pairs from 146 on.
    QAction* const laneStatus[4] = {lane->StatusOKEditLane, lane->StatusDSQEditLane, lane->StatusDNFEditLane,
                                    lane->StatusDNSEditLane};
    QAction* const timesStatus[4] = {lane->StatusOK, lane->StatusDSQ, lane->StatusDNF, lane->StatusDNS};
    for (int i = 0; i < 4; ++i) {
        // Caption and hint alternate in the table: i = 0 takes 146 and 147, i = 3 takes 152 and
        // 153.
        setItem(laneStatus[i], m[146 + 2 * i], m[147 + 2 * i]);
        setItem(timesStatus[i], m[146 + 2 * i], m[147 + 2 * i]);
    }
    setItem(lane->Replacewithm1, m[154], m[155]);
    setItem(lane->Restorelasttime1, m[156], m[157]);
    setItem(lane->Timeisok1, m[158], m[159]);
    setItem(lane->touchpp, m[160], m[161]);
    setItem(lane->Touchmm, m[162], m[163]);
}

// Can be called again, but pointers to earlier panels are invalid afterwards.
void TForm1::CreateLanePanels()
{
    ReleaseLanePanels();
    // Without a central widget the window itself becomes the parent of the panels.
    QWidget* client = centralWidget() ? centralWidget() : this;
    for (int j = 0; j < mainlayout::kLanePanelCount; ++j) {
        auto* lane = new TLane(client);
        LanePanels[static_cast<size_t>(j)] = lane;
        lane->setObjectName(QStringLiteral("Lane") + QString::number(j));
        lane->setFocusPolicy(Qt::NoFocus);
        lane->SetLaneNumber(j);
        lane->SetLaneEnabled(false);
        // Just the width is fitted here; the row's place and height come from the window's layout.
        lane->setGeometry(0, lane->y(), client->width(), lane->height());

        lane->TimeInSecondsMode = Settings.TimeInSecondsMode;
        lane->PrecisionStartblock = Settings.PrecisionStartblock;
        lane->PrecisionManualButtons = Settings.PrecisionManualButtons;
        lane->PrecisionTouchpads = Settings.PrecisionTouchpads;

        using namespace std::placeholders;
        // The bound handlers hold the plain window pointer, so a panel must not outlive the
        // window.
        lane->OnBeforeTouchesChanged = std::bind(&TForm1::OnBeforeTouchesChanged, this, _1, _2, _3, _4);
        lane->OnLaneEnabledChanged = std::bind(&TForm1::OnLaneEnabledChanged, this, _1, _2, _3);
        lane->OnTimeSimulated = std::bind(&TForm1::OnTimeSimulatorEvent, this, _1, _2, _3, _4, _5, _6, _7);
        lane->OnEditCompetitor = std::bind(&TForm1::OnEditCompetitorEvent, this, _1, _2);
        lane->OnClearCompetitor = std::bind(&TForm1::OnClearCompetitorEvent, this, _1, _2);
        lane->OnEraseBlockTime = std::bind(&TForm1::OnEraseBlockTimeEvent, this, _1, _2);
        lane->OnReplaceWithManualEvent = std::bind(&TForm1::OnReplaceWithManualEvent, this, _1, _2);
        lane->OnTouchesWarningEvent = std::bind(&TForm1::OnTouchesWarningEvent, this, _1, _2);
        lane->OnDiffTimeWarningEvent = std::bind(&TForm1::OnDiffTimeWarningEvent, this, _1, _2);
        lane->OnRestoreLastTimeEvent = std::bind(&TForm1::OnRestoreLastTimeEvent, this, _1, _2);
        lane->OnTimeIsOkEvent = std::bind(&TForm1::OnTimeIsOkEvent, this, _1, _2);
        lane->OnEditTimes = std::bind(&TForm1::OnEditTimesEvent, this, _1, _2);
        lane->OnLaneStatusChanged = std::bind(&TForm1::OnLaneStatusChanged, this, _1, _2, _3);
        lane->OnLapOverTime = std::bind(&TForm1::OnLapOverTimeEvent, this, _1, _2);
        lane->OnNewRecord = std::bind(&TForm1::OnNewRecordEvent, this, _1, _2, _3);

        lane->ClearLane();
        ApplyLaneTexts(lane);
        lane->setVisible(laneShown(j, Settings.CountLanesFrom, Settings.NumberOfLanes));

        // Each lane waits 80 ms longer than the one before, so the timers of neighbouring lanes do
        // not fire together when started together. With a setting of 3000, lane 0 gets 300 ms and
        // lane 2 gets 460 ms.
        const int interval = Settings.TimingWindowStartBlocks / 10 + 80 * j;
        for (QTimer* timer : {lane->StartDiffTimeMainTimer, lane->StartDiffTimeTurnTimer}) {
            timer->stop();
            // A negative setting could make the sum negative; 0 is the lowest interval used.
            timer->setInterval(std::max(0, interval));
            // The timeout handlers read the lane back from this property.
            timer->setProperty("Tag", j);
            QObject::disconnect(timer, &QTimer::timeout, this, nullptr);
        }
        // The timer is captured and passed on as sender, because a lambda gets no sender argument
        // and the handler needs the timer to find the lane.
        connect(lane->StartDiffTimeMainTimer, &QTimer::timeout, this,
                [this, timer = lane->StartDiffTimeMainTimer] { OnStartDiffTimeMainTimer(timer); });
        connect(lane->StartDiffTimeTurnTimer, &QTimer::timeout, this,
                [this, timer = lane->StartDiffTimeTurnTimer] { OnStartDiffTimeTurnTimer(timer); });

        lane->SetMonitorLapTimes(Settings.MonitorLapTimes);
        lane->LapOverTime = Settings.LapOverTime;
        lane->SetTakeManualAutomatic(Settings.TakeManualAutomatic);
        lane->SetTakeManualAutomaticTime(Settings.TakeManualAutomaticTime);
        lane->ShowNewRecord = Settings.ShowNewRecord;
    }
}

// An empty slot passes through, as deleting null does nothing. Clearing the slot keeps a second
// call from deleting the same panel twice.
void TForm1::ReleaseLanePanels()
{
    for (TLane*& lane : LanePanels) {
        delete lane;
        lane = nullptr;
    }
}
