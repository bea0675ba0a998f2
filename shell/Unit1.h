#pragma once

#include "database/CompetitionDatabase.h"
#include "database/navigation/Neighbours.h"
#include "foundations/KeLog.h"
#include "foundations/RegTools.h"
#include "foundations/ControllerState.h"
#include "foundations/TimeValue.h"
#include "foundations/LaneStatus.h"
#include "foundations/Record.h"
#include "settings/Settings.h"
#include "foundations/Runs.h"
#include "foundations/MainTexts.h"
#include "shell/ProgramCore.h"
#include "timing/ComState.h"
#include "timing/ConsoleNoticeSink.h"
#include "timing/CameraNeighbour.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLibrary;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QLineEdit;
class QTimer;
class QToolButton;
class QUdpSocket;
class TLane;
class THandTimerLink;
class THandTimerInfo;
class TQuibControl;
class TUpdateCheck;
class THeatHandOver;
class TPrintRun;
class TBoardHub;
class TDisplayLibraryDriver;
class TVexlBoards;
class THeatPush;
class TARES;
class TCOLORADO;
class TLaneBoards;
class TLumarCommands;
class TLumarOutputs;
enum class TLumarCommand;
struct TLanePanelSnapshot;
class TKComThread;
class TConsoleLinkController;
class CompetitionDatabase;
class TNavigationControl;
class TEditorSessions;
class TConsoleLink;
struct TDisplayCompetitor;
struct TDisplayHeat;
class TCurrentMessages;
class TDisplayOutputs;
class TLevelEditors;
class TRaceControl;
class TRaceController;
class TRaceWindowView;
class TRecordsAndClassification;
class TMainWindowSplash;
class TSplashRequests;
struct TRaceEvent;
struct TSettings;
struct TTimeRecord;
class TFotraks;

namespace platform {
class TOpenDialog;
class TSaveDialog;
class TStatusBar;
} // namespace platform

// The main window of a program core (shell/ProgramCore.h), which owns what
// lives as long as the program: the window builds it in its start-up and
// shows it. The other windows and the plain classes get their part of the
// core as parameters, never through the global Form1.
//
// The controls of the window are created by the constructor, carry their
// names as objectName (the language file addresses them by name and menu
// position) and are owned by the window through Qt's parent ownership. The
// objects the start-up creates are held by std::unique_ptr and are null until
// FormCreate creates them; FormClose/FormDestroy release them again, because a
// change of language releases and rebuilds them on the same window.
//
// The methods of this class live in shell/, in files named by capability,
// and forward to the controllers and plain classes of the subsystems.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The window of a program core, which outlives it.
    explicit TForm1(TProgramCore& core, QWidget* parent = nullptr);
    ~TForm1() override;

    // --- window handlers ---------------------------------------------------
    // First start-up stage. Sender is the window itself at program start and the
    // menu item when the language is changed; safe to run again.
    void FormCreate(QObject* Sender);
    // Loads the main window's texts from LanguageFileName, when one is named,
    // and reports a missing, short or unreadable file.
    void LoadLanguageFile();
    // Options "Load &Language": another language file for the whole program,
    // taken up at once by rebuilding the windows (shell/LanguageChange.h).
    void LoadLanguage1Click(QObject* Sender);
    // Second start-up stage, run when the window is first shown.
    void FormShow(QObject* Sender);
    // Its database part: opens the database used last at the rows selected
    // last, or asks the operator for a new or an existing file.
    void OpenLastDatabase(QObject* Sender);
    // Asks whether the program may close; on Yes blanks the boards, stores
    // the window's place and closes the database. CanClose tells the answer.
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    // Releases the objects of the start-up when the window closes.
    void FormClose(QObject* Sender);
    // Releases what FormClose left (the settings store).
    void FormDestroy(QObject* Sender);
    void FormActivate(QObject* Sender);
    // A communication window the operator closed ends the console's handshake.
    void FormPaint(QObject* Sender);
    // File menu "E&xit".
    void Exit1Click(QObject* Sender);
    void AvoidStandbyTimer(QObject* Sender);
    // Blanks every board and display while the console link is operational.
    void ClearDisplayBoards();

    // --- devices (shell/MainWindowDevices.cpp) ---------------------------------
    // The devices are the program core's list (TProgramCore::Devices), which
    // the window fills when it is made; the start-up and the close walk it.
    // The Euroconsult server's datagrams (see TEuroconsultDevice::DropDatagrams).
    void EuroconsultUDPRead(QObject* Sender);

    // --- about box and update check (shell/MainWindowAbout.cpp) ----------------
    // Help "&About": the about box's version labels filled, the box shown.
    void About1Click(QObject* Sender);
    // Help "&Update Tarvelon": the updater may install; without one the
    // operator is told that updates come through the package manager.
    void CheckForUpdatesMClick(QObject* Sender);
    // The last step of FormShow: the updater only checks; without one a log line.
    void StartupCheckForUpdates();
    // The window's update check, made on first use as a child of the window.
    TUpdateCheck& UpdateChecker();
    // What the hand-held timer tells the about box; null while none is connected.
    const THandTimerInfo* HandTimerInfo = nullptr;

    // --- boards and display library (shell/MainWindowBoards.cpp, shell/MainWindowSkorvid.cpp)
    // The board hub with its drivers (the display library and the
    // classification window), made with the window in the program core's
    // slot and released when the window goes. Race control and the
    // navigation raise their events on Boards.
    void CreateBoards();
    std::unique_ptr<TBoardHub>& Boards;
    // The display library's driver, owned by the hub; the methods below
    // forward to it (see TDisplayLibraryDriver, boards/DisplayLibraryDriver.h).
    TDisplayLibraryDriver* DisplayLibrary = nullptr;
    bool LoadSkorvid(const QString& FileName);
    void SendSkorvidDestination();
    void SwitchSkorvid(bool On);
    bool SkorvidInUse() const;
    void SkorvidCompetitorTime(int Lane, int Kind, int Time, int Rank, int Lap, float Points);
    void UpdateSkorvidLayout();
    void StartLaneOrientedLayout();
    void SwitchToLaneOrientedLayout();
    void SwitchToStandardLayout();
    void SwitchToStandardLayoutTimerTimer(QObject* Sender);
    void SendAllToSkorvid();
    void SendHeatToSkorvid(const TDisplayHeat& heat, bool withRecords);
    void SendCompetitorToSkorvid(int Lane, const TDisplayCompetitor& competitor);
    void SendRecordsToSkorvid();

    // --- program log and errors --------------------------------------------
    // The program-wide log line: to the debug window's memo (when it exists)
    // and to the program log file.
    void DebugLog(const QString& text);
    // The handler of every exception that nothing else caught: its text goes
    // to ErrorText and to the log file only; the program goes on.
    void CatchAppException(QObject* Sender, const std::exception& E);
    void CatchUnknownException(QObject* Sender);
    // A table of the main window failed to edit, post or delete a row.
    void DatabaseError(const QString& dataSetClassName, const QString& message);

    // --- competition database ---------------------------------------------------
    // Creates the database object with its tables and wires it to the window
    // (first start-up stage); ReleaseDatabase closes and frees it.
    void CreateDatabase();
    void ReleaseDatabase();
    // Opens a database file; false when it could not be opened (see CompetitionDatabase).
    bool LoadDatabase(const QString& FileName);
    // The menu items "&Open" and "&New". Sender is the window itself at
    // start-up and the item NewFile when the start-up's new file was cancelled.
    void Open1Click(QObject* Sender);
    void NewFileClick(QObject* Sender);
    // The shared query and command (see CompetitionDatabase).
    platform::RowSet SendSQLQry(const QString& SQL, const QVariantList& values = {});
    bool SendSQLCmd(const QString& SQL, const QVariantList& values = {});
    // The course code of a pool length cut to a whole number (see CourseLength.h).
    QString CourseFromPoolLength(int PoolLength);

    // --- settings (settings/) ---------------------------------------------------
    // Options, Settings: the settings dialog on a copy of the record; OK
    // applies and stores it (see settings::applySettingsDialog).
    void Settings1Click(QObject* Sender);
    // Options, "&Network settings" (shell/MainWindowNetworkSettings.cpp).
    void NetworkSettingsClick(QObject* Sender);

    // --- imports from files (shell/MainWindowLenexImport.cpp, shell/MainWindowStartListImport.cpp)
    // See TLenexFileImport::ImportChosenFiles (exchange/LenexFileImport.h).
    void Lenex1Click(QObject* Sender);
    // See TStartListImports::ImportWinGrodan, ImportHyTekSchedule and
    // ImportHyTekScoreboard (exchange/StartListImports.h).
    void GrodanSLClick(QObject* Sender);
    void HyTekGenericEventSchedule1Click(QObject* Sender);
    void HyTekGenericScoreboardstartlist1Click(QObject* Sender);
    // See TStartListImports::LookAtScoreboardFile.
    void HyTekAutoImportTimerTimer(QObject* Sender);
    // Export, File, "&Hy-Tek result" (shell/MainWindowHyTekExport.cpp): the
    // heat's next result file in the Hy-Tek exchange folder. A file that
    // cannot be written is logged and shown in the current-messages window.
    void HyTekExportFileClick(QObject* Sender);

    // --- Splash exchange (shell/MainWindowSplash.cpp) ------------------------------
    // Connects the poll and retry timers and the two menu items.
    void ConnectSplashExchange();
    // The poll of the incoming Splash file (timer SplashLiveTick) and the
    // processing of what Splash wrote; true when a meet download was handled.
    void SplashLiveTickTimer(QObject* Sender);
    bool ProcessSplashFile();
    // Asks Splash for the names of a heat; a failed write is retried by
    // RepeatAskNamesTimer for the heat current then.
    void SendAskNamesToSplash(int LenEventID, int LenHeatID);
    void AskSplashForNamesClick(QObject* Sender);
    void RepeatAskNamesTimerTimer(QObject* Sender);
    // Export, Network, "&Status to Splash": the current heat's state.
    void StatusToSplashClick(QObject* Sender);
    // Answers a results request: the heat's Lenex results or "not found".
    void SendResultsToSplash(int LenEventID, int LenHeatID);
    // The network settings' "Create share" for the exchange folder.
    void CreateSplashShare(const QString& ShareName, const QString& Folder);

    // --- debug window --------------------------------------------------------
    void Debug1Click(QObject* Sender);
    void Help1Click(QObject* Sender);
    // Sends a command line typed in the debug window to the console, CR appended.
    void SendConsoleText(QObject* Sender, const QByteArray& text);

    // --- console link (shell/MainWindowConsoleLink.cpp) --------------------------
    // The link to the console, its port and its handshake live in
    // TConsoleLinkController; the methods below forward to it. Its device
    // (TConsoleLinkDevice) makes it with its port closed in the start-up and
    // releases it when the window closes; Link() makes it when it is not
    // there yet.
    TConsoleLinkController& Link();
    // The program core's slot of the link; it goes with the window.
    std::unique_ptr<TConsoleLinkController>& LinkController;
    bool ConsolePortOpen() const;
    // "COM3 (/dev/ttyUSB0)" for the log and the status bar.
    QString ConsolePortName() const;
    // (Re)opens the console port from "Timing Com Port" (0: automatic search)
    // and starts the handshake.
    void ComPortChanged();
    void CheckTaktorConnectedTimer();
    // The console port's failures (Kind: TKComThread::ErrorKind) and CTS lamp.
    void OnConsolePortError(TKComThread* Port, int Kind, const QString& Message);
    void OnConsoleCTSChange(TKComThread* Port);
    // The only way a line (ending in CR) reaches the console.
    void SendConsoleCommand(const QByteArray& line);
    // The bytes that go out for a line (printer lines in the printer's code page).
    QByteArray ConsoleLineOnTheWire(const QByteArray& line) const;
    void WaitForDTPAnswer();
    void PrinterEchoReceived();
    void SendBusConfiguration();
    void TimeTimerTimer();
    void ChangePaper1Click(QObject* Sender);
    // Every line received from the console, CR included.
    void ComOXELStringReceived(QObject* Sender, const QByteArray& line);
    // The hand-held timer runs a program (it then stands in for the console).
    bool HandTimerRunsProgram() const;

    // --- console handshake, settings chain, clock and notices ------------------
    TComState CurrentComState() const;
    void SetComState(TComState State);
    void HandshakeStep(const QByteArray& line);
    void RaceStateAnswered(const QByteArray& line);
    void BusReportChecked(const QByteArray& line);
    void ApplyBusReport(const QByteArray& line);
    void SendInitCommand();
    void StartClockSync();
    void EnterRaceInfoOrOperational();
    void EnterOperational();
    void RaceInfoEchoed();
    int AskDuringHandshake(const QString& Text, const QString& Caption, unsigned Flags);
    void ShowHandshakeWindow(const QString& StateText);
    void SetHandshakeText(const QString& StateText);
    void SearchForHardwareTimeoutTimerTimer(QObject* Sender);
    void LifeTickTimeoutTimer(QObject* Sender);
    // The operator closed the communication window during the handshake.
    void HandshakeCancelledByOperator();
    void ConsoleLifeTick(const QByteArray& line);
    void ApplyVersionAnswer(const QByteArray& line);
    void ApplySettingsEcho(const QByteArray& line);
    void HandleConsoleNotice(const QByteArray& line);
    void RaceStateNotice(const QByteArray& line);
    void TimeRecordNotice(const QByteArray& line);
    void FSBTimerTimer(QObject* Sender);
    // "BEW", "LNR" and "ANS": the run store's event, heat and touches.
    void SendRaceInformation();
    // The current heat to every device that shows or records it.
    void SendHeatToDevices();
    void HoldKeepAwake();
    void ReleaseKeepAwake();

    // Appends the heat's state line to the outgoing Splash file.
    void SendStatusToSplash(int LenEventID, int LenHeatID);
    void SendCurrentStatusToSplash();

    // --- lane panels and layout ---------------------------------------------
    // Creates the 33 lane panels with their settings, texts and events; the
    // panels of the lanes in use are shown.
    void CreateLanePanels();
    // Frees the lane panels and clears their slots.
    void ReleaseLanePanels();
    // Copies the lane panels' hints and menu captions from the text table.
    void ApplyLaneTexts(TLane* lane);
    // Stacks the lane panels below the top area and sizes the status bar.
    void FormResize(QObject* Sender);
    // Puts the window where it was at the last close, kept on the desktop.
    void RestoreWindowPlacement();
    void HelpClick(QObject* Sender);

    // The events of the lane panels.
    void OnBeforeTouchesChanged(QObject* Sender, int LaneNr, short NewValue, bool& Allow);
    void OnLaneEnabledChanged(QObject* Sender, int LaneNr, bool Enabled);
    void OnTimeSimulatorEvent(QObject* Sender, int LaneNr, int Channel, char Source, int TouchNr, int Valid,
                              qint32 DayTime);
    void OnEditCompetitorEvent(QObject* Sender, int LaneNr);
    void OnClearCompetitorEvent(QObject* Sender, int LaneNr);
    void OnEraseBlockTimeEvent(QObject* Sender, int LaneNr);
    void OnReplaceWithManualEvent(QObject* Sender, int LaneNr);
    void OnTouchesWarningEvent(QObject* Sender, int LaneNr);
    void OnDiffTimeWarningEvent(QObject* Sender, int LaneNr);
    void OnRestoreLastTimeEvent(QObject* Sender, int LaneNr);
    void OnTimeIsOkEvent(QObject* Sender, int LaneNr);
    void OnEditTimesEvent(QObject* Sender, int LaneNr);
    void OnLaneStatusChanged(QObject* Sender, int LaneNr, LaneStatus Status);
    void OnLapOverTimeEvent(QObject* Sender, int LaneNr);
    void OnNewRecordEvent(QObject* Sender, int LaneNr, int RecordIndex);
    // The start-difference timers of the lane panels; the timer's "Tag"
    // property holds the lane number (see TRaceController::StartDifferenceTimerFired).
    void OnStartDiffTimeMainTimer(QObject* Sender);
    void OnStartDiffTimeTurnTimer(QObject* Sender);
    // A time changed in the times editor (shell/MainWindowTimeCorrections.cpp);
    // ConnectTimesEditor makes it the editor's change callback.
    void OnTimeEditChanged(QObject* Sender, TTimeValue DayTime, int TimeID, bool Valid, bool WasValid, char Channel,
                           int LaneNr, int LaneID, int TouchCount);
    void ConnectTimesEditor();
    // The keyboard race control (shell/MainWindowKeyboard.cpp): one key stroke
    // while the window is active, ahead of the focused control and the menu
    // shortcuts; true when the key was used up.
    bool FormShortCut(int Key, Qt::KeyboardModifiers Modifiers);
    // Installs the keyboard race control as an application event filter, a
    // child of the window (the constructor's last step).
    void ConnectKeyboardRaceControl();
    // --- navigation and the loaded heat (database/) ----------------------------
    // Takes the navigation up on a database, the settings and the lane panels
    // (by lane number, null where there is none); run once they exist. The
    // change handlers are attached; the start-up detaches them
    // (AttachNavigationHandlers) while it opens the database.
    void ConnectNavigation(CompetitionDatabase& database, TSettings& settings,
                           std::function<TLane*(int laneNumber)> lanePanels);
    void AttachNavigationHandlers(bool attach);
    // No meet, session, event or heat is current and no heat's lanes are loaded.
    void ForgetCurrentIds();
    // Returns to "Last Meet ID", "Last Session ID", "Last Event ID" and "Last
    // Heat ID" of the settings and loads that heat.
    void GoToLastPosition();
    // The same with the ids (meet, session, event, heat) already read.
    void GoToLastPosition(const std::array<int, 4>& ids);
    // Those four settings; a value that cannot be read is logged and reads as -1.
    std::array<int, 4> LastPositionIds();
    void MeetDataSourceDataChange(QObject* Sender, const QString& Field);
    void SessionDataSourceDataChange(QObject* Sender, const QString& Field);
    void EventDataSourceDataChange(QObject* Sender, const QString& Field);
    void HeatDataSourceDataChange(QObject* Sender, const QString& Field);
    void LanesDataSourceDataChange(QObject* Sender, const QString& Field);
    void MeetComboBoxChange(QObject* Sender);
    void SessionComboBoxChange(QObject* Sender);
    void EventComboBoxChange(QObject* Sender);
    void HeatComboBoxChange(QObject* Sender);
    void PMeetButtonClick(QObject* Sender);
    void NMeetButtonClick(QObject* Sender);
    void PSessionButtonClick(QObject* Sender);
    void NSessionButtonClick(QObject* Sender);
    void PEventButtonClick(QObject* Sender);
    void NEventButtonClick(QObject* Sender);
    void PHeatButtonClick(QObject* Sender);
    void NHeatButtonClick(QObject* Sender);
    void AddMeetingPopupClick(QObject* Sender);
    void AddSessionPopupClick(QObject* Sender);
    void AddEventPopupClick(QObject* Sender);
    void AddHeatPopupClick(QObject* Sender);
    void InsertNewMeet();
    void InsertNewSession();
    void InsertNewEvent();
    void InsertNewHeat();
    void CheckLanesInDatabase();
    void CalculateTouches();
    // --- the data editors (shell/MainWindowEditors.cpp) ------------------------------
    // The edit items of the popups and "Edit Age &Group" (see TEditorSessions::Edit,
    // database/navigation/EditorSessions.h); the event editor asks for the heats
    // at once when Sender is the "&Add event" item.
    void MeetEditClick(QObject* Sender);
    void SessionEditClick(QObject* Sender);
    void EventEditClick(QObject* Sender);
    void EditAgeGroup1Click(QObject* Sender);
    void HeatEditClick(QObject* Sender);
    void ShowLaneCompetitor(int LaneNr);
    void RestoreLaneTimes(int LaneNr);
    // A line for the current-messages window, which is shown without being modal.
    void ShowMessageNB(const QString& Text);
    // The run store cleared for a new start (race/).
    void ResetRun();
    void ClearFirstBlockTimes();

    // --- result printouts (results/) ------------------------------------------
    // The print run of a menu item (see TResultPrintout::Print, results/PrintRun.h).
    void PrintCurrentEvent1Click(QObject* Sender);
    void ConnectPrintMenu();
    // What the print run reads of the lane panels.
    TLanePanelSnapshot LanePanelSnapshot() const;
    // A printout's failure: ErrorText, the log and a message box.
    void ReportPrintFailure(const QString& text);
    // --- record lists, classification and the console printer (results/) --------
    // See TCurrentRecords::Load (results/CurrentRecords.h).
    void LoadCurrentRecords();
    // Edit, "Record &Lists" (see TCurrentRecords::ChooseLists).
    void RecordLists1Click(QObject* Sender);
    // Import, "Hy-Tek &Records" (see THyTekRecordImport::ImportChosenFile, exchange/HyTekRecordImport.h).
    void HyTekRecordImportClick(QObject* Sender);
    // File, Print, "&Current heat on K7" (see TRaceController::PrintHeatOnK7).
    void CurrentHeatK7Click(QObject* Sender);
    // Options, "Show c&lassification".
    void ShowClassification1Click(QObject* Sender);
    // Connects the menu items of the records, the classification and the console printer.
    void ConnectRecordsMenu();
    // The report step of the print run, with the filled work tables open.
    std::function<void(QObject* sender, TPrintRun& run)> PrintReportHook;

    // --- race control (shell/MainWindowRace.cpp) -------------------------------
    // The program core's race controller (race/RaceController.h) does the
    // work; the methods below forward to it. The window attaches its view to
    // the controller when it is made and detaches it when it goes.
    TRaceController& Race() const { return *core_.Race; }
    // Race control as the navigation and the heat load use it (a test may swap it).
    static std::unique_ptr<TRaceControl> RaceControlOfCore(TProgramCore& core);
    void AttachRace();
    void DetachRace();
    // See TRaceController::ProcessTimes.
    bool ProcessTimes(int Lane, int Channel, char Source, int Touchnumber, int Valid, int Time);
    // See TRaceController::SaveTimeInDatabase.
    bool SaveTimeInDatabase(int LaneID, int RelayNr, int DayTime, char Channel, char Side, char Invers, char Status);
    // See TRaceController::UpdateLane.
    void UpdateLane(int LaneNr);
    void UpdateAllLanes();
    void RunTimeTimerTimer(QObject* Sender);
    void ManualStartBClick(QObject* Sender);
    void CorrectStarttime1Click(QObject* Sender);
    // The navigation locked while a heat runs, and unlocked.
    void DisableNavigation();
    void EnableNavigation();
    // See TRaceController::AllLanesFinished.
    bool AllLanesFinished();
    void EndHeatBClickDelayTimerTimer(QObject* Sender);
    // Shows the panels of the lanes in use and hides the others.
    void ApplyNumberOfLanes();
    // The operator's end of heat and false start (see TRaceController::EndHeat, TRaceController::FalseStart).
    void EndHeatBClick(QObject* Sender);
    void FalseStartBClick(QObject* Sender);
    // Connects the race buttons, timers and menu item to their handlers.
    void ConnectRaceControl();
    // See TRaceController::CurrentRaceEvent.
    TRaceEvent CurrentRaceEvent() const;
    // The heat for which a missing database was reported; one line per heat.
    int& TimeNotStoredHeatID;
    // See TRaceController::UpdateLaneRanks.
    void UpdateLaneRanks();
    // See TRaceController::SetLaneStatusInDatabase.
    bool SetLaneStatusInDatabase(int LaneNr, LaneStatus Status);
    // An end of heat is running (it waits for the console); another one is ignored.
    bool& EndingHeat;
    // What race control hands on besides the window: each starts as a
    // stand-in without effect until its part is built (a test may swap one).
    std::unique_ptr<THeatHandOver> HeatHandOver;
    std::unique_ptr<THandTimerLink> HandTimer;
    // Shows the competitors editor (relay false) or the relay-team editor on
    // the entry with this id; the id chosen on OK, nothing otherwise. Empty
    // until the editors are built: the lane then keeps its entry.
    std::function<std::optional<int>(bool relay, int currentId)> LaneEntryEditorHook;

    // --- components of the window -------------------------------------------
    // Race display and buttons.
    platform::TStatusBar* StatusBar1 = nullptr;
    QLabel* RunTimeL = nullptr;
    QLabel* HeatL = nullptr;
    QLabel* NumTouchesL = nullptr;
    QLabel* TouchesL = nullptr;
    QLabel* AmountDistanceL = nullptr;
    QLabel* DistanceL = nullptr;
    QLabel* OfLabel = nullptr;
    QLabel* CntHeatL = nullptr;
    QLabel* RecordL = nullptr;
    QPushButton* FalseStartB = nullptr;
    QPushButton* EndHeatB = nullptr;
    QPushButton* ManualStartB = nullptr;
    QLabel* TeamPointsHomeL = nullptr;
    QLineEdit* TeamPointsHomeE = nullptr;
    QSpinBox* TeamPointsHomeUD = nullptr;
    QLabel* TeamPointsGuestL = nullptr;
    QLineEdit* TeamPointsGuestE = nullptr;
    QSpinBox* TeamPointsGuestUD = nullptr;

    // Navigation.
    QComboBox* MeetComboBox = nullptr;
    QComboBox* SessionComboBox = nullptr;
    QComboBox* EventComboBox = nullptr;
    QComboBox* HeatComboBox = nullptr;
    QToolButton* PMeetButton = nullptr;
    QToolButton* NMeetButton = nullptr;
    QToolButton* PSessionButton = nullptr;
    QToolButton* NSessionButton = nullptr;
    QToolButton* PEventButton = nullptr;
    QToolButton* NEventButton = nullptr;
    QToolButton* PHeatButton = nullptr;
    QToolButton* NHeatButton = nullptr;
    QMenu* MeetPopup = nullptr;
    QAction* MeetEdit = nullptr;
    QAction* NextMeeting = nullptr;
    QAction* PriorMeeting = nullptr;
    QAction* AddMeetingPopup = nullptr;
    QMenu* SessionPopup = nullptr;
    QAction* SessionEdit = nullptr;
    QAction* SessionNext = nullptr;
    QAction* SessionPrior = nullptr;
    QAction* AddSessionPopup = nullptr;
    QMenu* EventPopupPopup = nullptr;
    QAction* EventEdit = nullptr;
    QAction* EventNext = nullptr;
    QAction* EventPrior = nullptr;
    QAction* AddEventPopup = nullptr;
    QAction* EditAgeGroup1 = nullptr;
    QMenu* HeatPopup = nullptr;
    QAction* HeatEdit = nullptr;
    QAction* HeatNext = nullptr;
    QAction* HeatPrior = nullptr;
    QAction* AddHeatPopup = nullptr;

    // Main menu. A submenu's item is its menu's menuAction(), named like the item.
    QMenuBar* MainMenu1 = nullptr;
    QAction* File1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* NewFile = nullptr;
    QAction* Print1 = nullptr;
    QAction* CurrentHeatK7 = nullptr;
    QAction* PrintCurrentEvent1 = nullptr;
    QAction* ResultofCurrentHeat1 = nullptr;
    QAction* ProtocolOfCurrentHeat1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Import2 = nullptr;
    QAction* File2 = nullptr;
    QAction* Lenex1 = nullptr;
    QAction* GrodanSL = nullptr;
    QAction* HyTekGenericEventSchedule1 = nullptr;
    QAction* HyTekGenericScoreboardstartlist1 = nullptr;
    QAction* HyTekRecordImport = nullptr;
    QAction* Network1 = nullptr;
    QAction* AskSplashForNames = nullptr;
    QAction* HyTekImportNetwork = nullptr;
    QAction* Export1 = nullptr;
    QAction* File3 = nullptr;
    QAction* Lenex2 = nullptr;
    QAction* HyTekExportFile = nullptr;
    QAction* Network2 = nullptr;
    QAction* StatusToSplash = nullptr;
    QAction* HyTekExportNetwork = nullptr;
    QAction* Edit1 = nullptr;
    QAction* CorrectStarttime1 = nullptr;
    QAction* EditReport1 = nullptr;
    QAction* PrintEvent1 = nullptr;
    QAction* PrintTeamEvent1 = nullptr;
    QAction* PrintHeat1 = nullptr;
    QAction* RecordLists1 = nullptr;
    QAction* Options1 = nullptr;
    QAction* Settings1 = nullptr;
    QAction* NetworkSettings = nullptr;
    QAction* ChangePaper1 = nullptr;
    QAction* IntermissionControl1 = nullptr;
    QAction* Deactivatedisplayboard1 = nullptr;
    QAction* ShowClassification1 = nullptr;
    QAction* LoadLanguage1 = nullptr;
    QAction* Help1 = nullptr;
    QAction* Help = nullptr;
    QAction* Debug1 = nullptr;
    QAction* CheckForUpdatesM = nullptr;
    QAction* Flashupdate1 = nullptr;
    QAction* About1 = nullptr;

    // Timers (all stopped except HyTekAutoImportTimer and SwitchToStandardLayoutTimer).
    QTimer* TimeTimer = nullptr;
    QTimer* RunTimeTimer = nullptr;
    QTimer* SplashLiveTick = nullptr;
    QTimer* RepeatAskNamesTimer = nullptr;
    QTimer* AvoidLumarDayTimeOnRaceStoped = nullptr;
    QTimer* HyTekAutoImportTimer = nullptr;
    QTimer* ReactivateDisplayTimer = nullptr;
    QTimer* SwitchToStandardLayoutTimer = nullptr;
    QTimer* EndHeatBClickDelayTimer = nullptr;

    // File dialogs.
    platform::TOpenDialog* OpenDatabaseDialog = nullptr;
    platform::TSaveDialog* SaveDatabaseDialog = nullptr;
    platform::TOpenDialog* OpenFirmwareDialog = nullptr;
    platform::TOpenDialog* OpenLanguageDlg = nullptr;
    platform::TOpenDialog* ImportLenexDialog = nullptr;
    platform::TOpenDialog* OpenGrodanStartListDialog = nullptr;
    platform::TOpenDialog* OpenGenericEventScheduleDlg = nullptr;
    platform::TOpenDialog* OpenGenericScoreboardStartlistDlg = nullptr;
    platform::TOpenDialog* OpenHytekRecFile = nullptr;

    // --- the program core -------------------------------------------------------
    TProgramCore& Core() const { return core_; }
    // The parts of the core the window's methods use, under their old names:
    // settings store and record, text table, last error text, program log,
    // database, current records and the global settings file's names.
    std::unique_ptr<TRegTools>& Tools;
    TSettings& Settings;
    TMainTexts& Messages;
    QString& ErrorText;
    KeLog& DebugLogFile;
    std::unique_ptr<CompetitionDatabase>& Database;
    std::array<std::unique_ptr<TRecord>, 3>& CurrentRecords;
    QString& LanguageFileName;
    QString& SkorvidFileName;

    // --- members ------------------------------------------------------------
    // The video interface's log.
    KeLog VideoLogFile;
    bool Closing = false;
    qint32 VideoRTime = 0;
    qint32 CurrentMeetID = 0;
    qint32 CurrentSessionID = 0;
    qint32 CurrentEventID = 0;
    qint32 CurrentHeatID = 0;
    qint32 LoadedLanesHeatID = 0;
    bool ReloadLanes = false;
    QString ProgramCaption;
    std::unique_ptr<QUdpSocket> EuroconsultUDPClient;
    std::unique_ptr<QUdpSocket> EuroconsultUDPServer;
    bool GermanPrinterText = false;
    // Race control's state: the race state and the run store of the heat being timed.
    TControllerState& ControllerState;
    TRuns& Runs;
    // Panel i shows lane i; null until the start-up creates them.
    std::array<TLane*, RunLaneCount> LanePanels{};
    // The parts beside the navigation and the heat load. Each is created with
    // the window, as a stand-in that does nothing until its part is built.
    // A test may swap one before ConnectNavigation;
    // nothing swaps one while the navigation holds them.
    std::unique_ptr<TConsoleLink> ConsoleLink;
    std::unique_ptr<TRaceControl> RaceControl;
    std::unique_ptr<TDisplayOutputs> DisplayOutputs;
    std::unique_ptr<TRecordsAndClassification> RecordsAndClassification;
    // The Splash exchange (shell/MainWindowSplash.h); its name requests are SplashRequests.
    std::unique_ptr<TMainWindowSplash> Splash;
    std::unique_ptr<TSplashRequests> SplashRequests;
    std::unique_ptr<TLevelEditors> LevelEditors;
    std::unique_ptr<TCurrentMessages> CurrentMessages;
    TNeighbours Neighbours() const;
    // The navigation on Database; null until ConnectNavigation. Released
    // before the database it works on.
    std::unique_ptr<TNavigationControl> Navigation;
    // The sessions of the data editors on Database; null until the database
    // object is made, released before it.
    std::unique_ptr<TEditorSessions> EditorSessions;

    // --- finish cameras, video interface, firmware update (shell/MainWindowCameras.cpp)
    // What race control and the console link tell the finish cameras: a
    // stand-in until the start-up creates the camera list; a test may swap it.
    std::unique_ptr<TCameraNeighbour> Cameras = std::make_unique<TCamerasStandIn>();
    // The camera list the start-up created; null while the cameras are a stand-in.
    TFotraks* CameraList() const;
    // The new heat's name to the cameras (a step of SendHeatToDevices).
    void SendHeatToCameras();
    // The video interface's port; null unless "Video Com Port" is set (see TVideoPortDevice).
    std::unique_ptr<TKComThread> ComVideo;
    void OnVideoLineReceived(QObject* Sender, const QByteArray& line);
    void Flashupdate1Click(QObject* Sender);
    void BWFTimeoutTimer(QObject* Sender);

    // --- the hand-held timer (shell/MainWindowHandTimer.cpp) ----------------------
    // The timer over USB, made by its device (THandTimerDevice) with the
    // others; null before and after. It reports to the five OnQuib handlers.
    std::unique_ptr<TQuibControl> QuibControl;
    std::unique_ptr<THandTimerInfo> QuibInfo;
    void OnQuibTimeEvent(QObject* Sender, int Lane, int Channel, char Source, bool Valid, int Time);
    void OnQuibRawLine(const QByteArray& Line);
    void OnQuibError(const QString& Text);
    void OnQuibWarning(const QString& Text);
    void OnQuibInfo(const QString& Text);
    // The timer's part of SendHeatToDevices while it stands in for the
    // console: its bib number from event and heat, then the printer header.
    void SendHeatToHandTimer(const QList<QByteArray>& PrinterHeader);

    // --- network text boards (shell/MainWindowVexl.cpp) -------------------------
    // Their driver, owned by the board hub; their device (TVexlBoardsDevice)
    // makes the five boards, gives them to the network settings dialog,
    // blanks, stops and releases them.
    TVexlBoards* VEXLBoards = nullptr;
    // The heat push to every device and the video's name lines, owned by the
    // board hub (shell/MainWindowHeatPush.cpp).
    THeatPush* HeatPush = nullptr;

    // --- serial boards and lane boards (shell/MainWindowSerialBoards.cpp) -------------
    // The Calypso and Colorado boards and the lane boards behind the console,
    // drivers on Boards made with the window; the devices of the two serial
    // boards (boards/SerialBoardDevices.h) set them up, open, blank and release them.
    TARES* ARES = nullptr;
    TCOLORADO* Colorado = nullptr;
    TLaneBoards* LaneBoards = nullptr;
    void ConnectBoardControls();
    // Options, "Deactivate display board": the board output off (the boards
    // blank, the intermission control unavailable) or on again.
    void Deactivatedisplayboard1Click(QObject* Sender);
    // The team points after an up-down control changed them.
    void TeamPointsUDChanged(QObject* Sender);
    // The Ostrab day-time board's clock: the time of day and today's date.
    void SendTimeDateToOstrab(TTimeValue DayTime);

    // --- intermission control and heat results on the boards (shell/MainWindowIntermission.cpp)
    // The lane-board commands of the intermission control and the heat
    // results after a heat, made with the board hub (boards/LumarCommands.h).
    std::unique_ptr<TLumarOutputs> LumarOutputs;
    std::unique_ptr<TLumarCommands> LumarCommands;
    void CreateLumarCommands();
    // Options, "Intermission control": one whole intermission.
    void IntermissionControl1Click(QObject* Sender);
    void FillLumarControlHeatList(QObject* Sender, int EventIndex);
    void ICChangeLumarControlEvent(TLumarCommand Sender, char AddressChar, int HeatID, bool ClearFirst,
                                   const QByteArray& Text);
    void ShowHeatResultOnLumar();
    void AvoidLumarDayTimeOnRaceStopedTimer(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fills the program core's device list (shell/MainWindowDevices.cpp).
    void listDevices();
    // Gives the editors the window's connection, texts and level creation,
    // makes the editor sessions and wires the popups' edit items; run when
    // the database object is made.
    void ConnectEditors();
    bool LaneVisible(int lane) const;
    void SetNavigationLocked(bool locked);
    void SendPrinterLines(const QList<QByteArray>& lines);

    void createRaceControls(QWidget* top);
    void layOutTopArea(QWidget* client, QWidget* top);
    void createNavigation(QWidget* top);
    void createMainMenu();
    void createTimers();
    void createFileDialogs();

    TProgramCore& core_;
    // The window as race control sees it; attached while the window lives.
    std::unique_ptr<TRaceWindowView> raceView_;
    bool shownOnce_ = false;
    bool closedByExit_ = false;
    QString captionBeforeVersion_;
};

extern TForm1* Form1;
