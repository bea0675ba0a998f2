/*
 * Declares the widget for one lane, with the values it shows and the events it raises. Data comes
 * in through setters, many of them overrides of TRaceLane, so race code can drive a lane through
 * that interface without knowing the widget. Operator actions go out through the std::function
 * members, which pass the sender and the lane number, so one handler can serve all panels. The two
 * pool ends are addressed as main and turn in the values and as left and right in the controls;
 * MainSideLeft joins the two views.
 */
#pragma once

#include "foundations/TimeValue.h"
#include "foundations/LaneStatus.h"
#include "foundations/RaceLane.h"
#include "race/UpDownCounter.h"
#include "foundations/Record.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

// Forward declarations are enough here, because these Qt types appear in the header only behind
// pointers. A source file that works with the controls has to include their headers itself.
class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;

// The panel of one lane in the main window: competitor, lap, total and manual
// time, touches, distance, place, status, the start-block gauges and start
// differences of both pool ends, the last-touch marks and two warnings.
//
// The panel keeps the last values given to it, checks a finished time against
// the three current records, and reports the operator's actions and its own
// warnings through its 15 events. It never reaches the database, the console or
// a board: everything it causes outside goes through an event, and an event
// that is not assigned is not raised.
//
// Both popup menus are addressed by item position (separators count), so the
// order of their items is part of the panel's interface.
class TLane : public QWidget, public TRaceLane {
    Q_OBJECT
public:
    // Positions of the items of EditLanePopup.
    enum EditLaneItem { ItemEditCompetitor = 0, ItemClearCompetitor = 1, ItemLaneEnable = 2, ItemEditTimes = 4,
                        // Number 3 is left out above because a separator takes up a position of
                        // its own. Inserting or moving an item shifts the positions after it, so
                        // these numbers must change together with the menu.
                        ItemStatusEditLane = 5 };
    // Positions of the items of EditTimesPopup.
    enum EditTimesItem { ItemReplaceWithManual = 0, ItemRestoreLastTime = 1, ItemTimeIsOk = 2, ItemEditTimes1 = 4,
                         // Here 3 and 5 have no name, for the same reason as in EditLanePopup: the
                         // values are positions in the menu, not a running count of commands.
                         ItemTouchPlus = 6, ItemTouchMinus = 7, ItemStatus = 8 };

    explicit TLane(QWidget* owner = nullptr);
    ~TLane() override;

    // ---- Events (null = not assigned) ----
    std::function<void(QObject* Sender, int LaneNr, short NewValue, bool& Allow)> OnBeforeTouchesChanged;
    // TRaceController::LaneEnabledChanged takes the same lane number and flag; it writes the flag
    // to the lane's database row and tells the console.
    std::function<void(QObject* Sender, int LaneNr, bool Enabled)> OnLaneEnabledChanged;
    // The arguments after Sender stand in the order TRaceController::ProcessTimes takes them, so a
    // simulated time can follow the same path as one from the console.
    std::function<void(QObject* Sender, int LaneNr, int Channel, char Source, int TouchNr, int Valid,
                       TTimeValue DayTime)>
        OnTimeSimulated;
    std::function<void(QObject* Sender, int LaneNr)> OnEditCompetitor;
    std::function<void(QObject* Sender, int LaneNr)> OnClearCompetitor;
    std::function<void(QObject* Sender, int LaneNr)> OnEraseBlockTime;
    // Sender is the menu item or the timer that asked.
    std::function<void(QObject* Sender, int LaneNr)> OnReplaceWithManualEvent;
    std::function<void(QObject* Sender, int LaneNr)> OnTouchesWarningEvent;
    std::function<void(QObject* Sender, int LaneNr)> OnDiffTimeWarningEvent;
    std::function<void(QObject* Sender, int LaneNr)> OnRestoreLastTimeEvent;
    std::function<void(QObject* Sender, int LaneNr)> OnTimeIsOkEvent;
    std::function<void(QObject* Sender, int LaneNr)> OnEditTimes;
    // The race controller's answer to a status change reaches back into the panel: a status
    // switches the lane off, and taking the status away switches it on again.
    std::function<void(QObject* Sender, int LaneNr, LaneStatus Status)> OnLaneStatusChanged;
    // The event reports only that the lap took too long. TRaceController::LapOverTime decides
    // whether it becomes a touches warning, and ignores it when no heat is running.
    std::function<void(QObject* Sender, int LaneNr)> OnLapOverTime;
    std::function<void(QObject* Sender, int LaneNr, int RecordIndex)> OnNewRecord;

    // ---- Settings the main window writes directly; they apply to the next text ----
    bool TimeInSecondsMode = false;
    // These three are numbers of decimals, so 2 shows hundredths of a second.
    int PrecisionStartblock = 2;
    int PrecisionManualButtons = 2;
    int PrecisionTouchpads = 2;
    // Three plain ints, so the compiler cannot notice swapped arguments. The order is touch pads,
    // manual buttons, start block, while the members above are declared the other way round.
    void SetPrecisions(int touchpads, int manualButtons, int startBlock) override
    {
        PrecisionTouchpads = touchpads;
        PrecisionManualButtons = manualButtons;
        PrecisionStartblock = startBlock;
    }
    // TTimeValue counts ten-thousandths of a second, as the divisors in LivePlaces show (100
    // leaves two decimals). The default of 100000 is therefore 10 seconds.
    TTimeValue LapOverTime = 100000;
    bool ShowNewRecord = false;

    // Text of the last exception the panel caught.
    QString ErrorText;

    // ---- Properties ----
    bool GetLaneEnabled() const override;
    // The race controller does not rely on this setter to raise OnLaneEnabledChanged:
    // validStartFollowUp calls LaneEnabledChanged itself right after it.
    void SetLaneEnabled(bool enabled) override;
    int GetLaneNumber() const { return LaneNumber; }
    void SetLaneNumber(int number);
    int GetLaneID() const override { return LaneID; }
    // The ID of the lane's row in the Lanes table. The race controller reads 0 as "no row" and
    // refuses to store a time under it.
    void SetLaneID(int id) override { LaneID = id; }
    int GetTouches() const override;
    void SetTouches(int touches) override;
    int GetMaxTouches() const override;
    // TRaceController::TouchesReported gives all panels the same number. At the end of the heat it
    // is weighed against GetTouches to choose the lane's status.
    void SetMaxTouches(int maxTouches) override;
    QString GetCompetitorName() const override;
    void SetCompetitorName(const QString& name) override;
    QString GetClubNation() const override;
    void SetClubNation(const QString& clubNation) override;
    void SetDistanceText(const QString& text) override;
    TTimeValue GetLapTime() const { return LapTime; }
    void SetLapTime(TTimeValue time) override;
    TTimeValue GetTotalTime() const override { return TotalTime; }
    QString GetTotalTimeText() const override;
    void SetTotalTime(TTimeValue time) override;
    TTimeValue GetManualTime() const override { return ManualTime; }
    void SetManualTime(TTimeValue time) override;
    TTimeValue GetStartDiffMain() const { return StartDiffMain; }
    void SetStartDiffMain(TTimeValue value);
    TTimeValue GetStartDiffTurn() const { return StartDiffTurn; }
    void SetStartDiffTurn(TTimeValue value);
    bool GetStartDiffMainHighlight() const;
    void SetStartDiffMainHighlight(bool highlight);
    bool GetStartDiffTurnHighlight() const;
    void SetStartDiffTurnHighlight(bool highlight);
    // The flag means the main end, not the left one, so callers need not know on which side of the
    // window that end is drawn.
    TTimeValue GetStartDiff(bool mainEnd) const override { return mainEnd ? StartDiffMain : StartDiffTurn; }
    void SetStartDiff(bool mainEnd, TTimeValue difference) override
    {
        mainEnd ? SetStartDiffMain(difference) : SetStartDiffTurn(difference);
    }
    bool GetStartDiffHighlight(bool mainEnd) const override
    {
        return mainEnd ? GetStartDiffMainHighlight() : GetStartDiffTurnHighlight();
    }
    void SetStartDiffHighlight(bool mainEnd, bool highlight) override
    {
        mainEnd ? SetStartDiffMainHighlight(highlight) : SetStartDiffTurnHighlight(highlight);
    }
    void StepBlockGauge(bool mainEnd) override
    {
        // Calls the timer's own handler, so a step asked for from outside and a step of the timer
        // cannot drift apart. The panel itself is passed as Sender.
        mainEnd ? BlockTimeMainTimerTimer(this) : BlockTimeTurnTimerTimer(this);
    }
    // Part of the TRaceLane interface, unlike GetBlockTimeTurn, because the race controller reads
    // the main gauge back for its log after an internal start.
    TTimeValue GetBlockTimeMain() const override;
    void SetBlockTimeMain(TTimeValue time) override;
    TTimeValue GetBlockTimeTurn() const;
    void SetBlockTimeTurn(TTimeValue time) override;
    bool GetTouchesWarning() const override { return TouchesWarning; }
    // The race controller clears this warning and the time-difference warning on all panels when a
    // valid start arrives, so neither carries over into a new run.
    void SetTouchesWarning(bool warning) override;
    bool GetDiffTimeWarning() const { return DiffTimeWarning; }
    void SetDiffTimeWarning(bool warning) override;
    LaneStatus GetStatus() const override;
    // A value outside the four statuses checks none and leaves the label as it is.
    void SetStatus(LaneStatus status) override;
    int GetRank() const override { return Rank; }
    // Takes the values of LivePlaces: 0 for no place yet, -1 for a lane that is not placed,
    // otherwise the place. The race controller keeps no second copy and reads places back with
    // GetRank.
    void SetRank(int rank) override;
    void SetMonitorLapTimes(bool monitor) { MonitorLapTimes = monitor; }
    bool GetMainBusEnabled() const override { return MainBusEnabled; }
    void SetMainBusEnabled(bool enabled) override;
    bool GetSecondBusEnabled() const override { return SecondBusEnabled; }
    void SetSecondBusEnabled(bool enabled) override;
    void SetSimulatorEnabled(bool enabled);
    void SetMainSideLeft(bool left);
    void SetTakeManualAutomatic(bool take) { TakeManualAutomatic = take; }
    void SetTakeManualAutomaticTime(int ms);
    void ShowManualTimeText(const QString& text) override;
    // At a start the race controller calls this once for each end of every lane in use.
    void StartStartDiffTimer(bool mainEnd) override;
    void StopStartDiffTimer(bool mainEnd) override;

    // Read-only views for callers and tests.
    bool GetSimulatorEnabled() const { return SimulatorEnabled; }
    bool GetMainSideLeft() const { return MainSideLeft; }
    bool GetMonitorLapTimes() const { return MonitorLapTimes; }
    bool GetTakeManualAutomatic() const { return TakeManualAutomatic; }
    TTimeValue GetPreviousLap() const { return PreviousLap; }
    // Valid indexes are 0 to 2. at() throws std::out_of_range for others, and a negative index is
    // caught too, since the cast turns -1 into a very large size_t.
    const TRecord& GetRecord(int index) const { return CurrentRecords.at(static_cast<size_t>(index)); }

    // ---- Operations ----
    void ClearLane() override;
    void ResetPictures();
    void UpdateLastTouchPictures(int n);
    void ShowStatus(LaneStatus status);
    // Keeps a copy of the current record of record list index (0 to 2).
    const TRecord& SetRecord(int index, const TRecord& record);
    void CheckNewRecord();

    // ---- Handlers ----
    void FormCreate(QObject* Sender);
    // The answer goes back through AllowChange, which is a reference; the handler returns nothing.
    void TouchesUDChangingEx(QObject* Sender, bool& AllowChange, short NewValue, UpDownCounter::Direction Direction);
    void StatusChanged(QObject* Sender);
    void FormMouseDown(QObject* Sender, Qt::MouseButton Button, int X, int Y);
    void FormMouseUp(QObject* Sender, Qt::MouseButton Button, int X, int Y);
    void BusDisabledPictureLMouseDown(QObject* Sender);
    void BusDisabledPictureLMouseUp(QObject* Sender);
    void BusDisabledPictureRMouseDown(QObject* Sender);
    void BusDisabledPictureRMouseUp(QObject* Sender);
    void StartBlockLLMouseDown(QObject* Sender);
    void StartBlockLLMouseUp(QObject* Sender);
    void StartBlockRLMouseDown(QObject* Sender);
    void StartBlockRLMouseUp(QObject* Sender);
    void MBLClick(QObject* Sender);
    void MBRClick(QObject* Sender);
    void EditCompetitorClick(QObject* Sender);
    void ClearCompetitor1Click(QObject* Sender);
    void LaneEnableClick(QObject* Sender);
    void EditTimesClick(QObject* Sender);
    void Replacewithm1Click(QObject* Sender);
    void Restorelasttime1Click(QObject* Sender);
    void Timeisok1Click(QObject* Sender);
    void EditTimes1Click(QObject* Sender);
    void touchppClick(QObject* Sender);
    void TouchmmClick(QObject* Sender);
    // Sender is not necessarily the timer: StepBlockGauge calls this handler and the one for the
    // turn end with the panel itself, so neither may cast Sender to a QTimer.
    void BlockTimeMainTimerTimer(QObject* Sender);
    void BlockTimeTurnTimerTimer(QObject* Sender);
    void OverLapTimeTimerTimer(QObject* Sender);
    void TakeManualAutomaticTimerTimer(QObject* Sender);
    void FormResize(QObject* Sender);

    // The menu a right click on this control opens on an enabled lane.
    QMenu* PopupMenuOf(QWidget* control) const;

    // ---- Controls ----
    QWidget* LaneImageEnabled;
    QWidget* LaneImageDisabled;
    QLabel* LapTimeL;
    QLabel* TotalTimeL;
    QLabel* ManualTimeL;
    QLabel* StartBlockLL;
    QLabel* StartBlockRL;
    QLabel* StartdiffL;
    QLabel* StartdiffR;
    QLabel* NameL;
    QLabel* ClubNatL;
    QLabel* StatusL;
    QFrame* StatusPanel;
    QLabel* TouchesL;
    QLabel* DistanceL;
    QLabel* RankL;
    UpDownCounter* TouchesUD;
    QLabel* OrskPictureL;
    QLabel* OrskPictureR;
    QLabel* BusDisabledPictureL;
    QLabel* BusDisabledPictureR;
    QLabel* MainL;
    QLabel* SecondL;
    QProgressBar* BlockTimeL;
    QProgressBar* BlockTimeR;
    QPushButton* MBL1;
    QPushButton* MBL2;
    QPushButton* MBL3;
    QPushButton* MBR1;
    QPushButton* MBR2;
    QPushButton* MBR3;
    QTimer* BlockTimeMainTimer;
    QTimer* BlockTimeTurnTimer;
    QTimer* OverLapTimeTimer;
    QTimer* TakeManualAutomaticTimer;
    QTimer* StartDiffTimeMainTimer;
    QTimer* StartDiffTimeTurnTimer;

    QMenu* EditLanePopup;
    QAction* EditCompetitor;
    QAction* ClearCompetitor1;
    QAction* LaneEnable;
    QAction* EditTimes;
    QMenu* StatusMenuEditLane;
    QAction* StatusOKEditLane;
    QAction* StatusDSQEditLane;
    QAction* StatusDNFEditLane;
    QAction* StatusDNSEditLane;

    QMenu* EditTimesPopup;
    QAction* Replacewithm1;
    QAction* Restorelasttime1;
    QAction* Timeisok1;
    QAction* EditTimes1;
    QAction* touchpp;
    QAction* Touchmm;
    QMenu* StatusMenu;
    QAction* StatusOK;
    QAction* StatusDSQ;
    QAction* StatusDNF;
    QAction* StatusDNS;

    // Colours of the panel.
    static QColor lapTimeColor() { return QColor(255, 255, 192); }
    static QColor totalTimeColor() { return QColor(255, 255, 0); }
    static QColor manualTimeColor() { return QColor(192, 192, 255); }
    static QColor statusPanelColor() { return QColor(192, 255, 192); }
    static QColor statusPanelDisabledColor() { return QColor(222, 244, 222); }
    static QColor newRecordColor() { return QColor(0, 255, 0); }
    static QColor warningColor() { return QColor(255, 0, 0); }

    // Background colour of a label or panel and whether it is painted.
    static QColor backgroundOf(const QWidget* control);
    static bool isOpaque(const QWidget* control);

protected:
    // Qt hands a watched child's event to this method before the child sees it. Returning true
    // ends the event here, so returning it too widely would leave the child controls deaf.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void showTime(QLabel* label, TTimeValue time, int precision);
    void simulate(int channel, bool mainEnd, bool upper, int touchNr);
    bool simulatorReady() const;
    void busMarkDown(QObject* Sender, bool leftEnd);
    void busMarkUp(QObject* Sender, bool leftEnd);
    void startBlockDown(bool leftEnd);
    void startBlockUp(bool leftEnd);
    // Tells whether the given end is the main end; despite the name it answers for the right end
    // too. With the main side on the right, leftEnd = false gives false == false, so true: the
    // right end is the main one.
    bool isLeftMain(bool leftEnd) const { return leftEnd == MainSideLeft; }
    QLabel* mainStartDiffLabel() const;
    QLabel* turnStartDiffLabel() const;
    QProgressBar* mainGauge() const;
    QProgressBar* turnGauge() const;
    void setGauge(QProgressBar* gauge, QTimer* timer, TTimeValue time);
    void gaugeTick(QProgressBar* gauge, bool main);
    void updateTimeIsOkItem();

    int LaneNumber = 0;
    // Stays 0 until a heat's row is assigned, and no time can be stored for the lane before that.
    int LaneID = 0;
    bool SimulatorEnabled = false;
    // Only the meaning of left and right hangs on this flag. The stored main and turn values keep
    // their names when the sides are swapped.
    bool MainSideLeft = true;
    bool TouchesWarning = false;
    TTimeValue LapTime = 0;
    TTimeValue TotalTime = 0;
    TTimeValue ManualTime = 0;
    TTimeValue StartDiffMain = 0;
    TTimeValue StartDiffTurn = 0;
    bool DiffTimeWarning = false;
    int Rank = 0;
    bool MonitorLapTimes = true;
    TTimeValue PreviousLap = 0;
    bool TakeManualAutomatic = false;
    // Three slots, a size fixed at compile time; GetRecord's range check follows from it.
    std::array<TRecord, 3> CurrentRecords;
    bool MainBusEnabled = false;
    bool SecondBusEnabled = false;
    bool resizing_ = false;
};
