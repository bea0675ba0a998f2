/*
 * Builds the modal settings dialog with its three tabs and keeps the user's choices in one working
 * record, Settings. The constructor creates the controls and then connects them; from there the
 * handlers write edits straight into Settings, converting list or entry positions into stored
 * values. FormCreate loads the language and fills the brightness list, so it belongs before
 * SetSettings, which spreads a record over the widgets and then adopts it. Choosing a display
 * board port that the timing device or the other board already holds is turned back to no port.
 * The advanced dialog edits a copy of the same record.
 */
#include "settings/SettingsUnit.h"

#include "foundations/KeFunctions.h"
#include "foundations/KeTools.h"
#include "foundations/MachineDevices.h"
#include "foundations/RegTools.h"
#include "language/FormLanguage.h"
#include "language/LanguageChoice.h"
#include "language/SettingsSections.h"
#include "platform/LocaleService.h"
#include "platform/MessageBoxService.h"
#include "platform/RadioGroup.h"
#include "platform/UpDownEdit.h"
#include "settings/AdvancedSettingsUnit.h"
#include "settings/DialogRules.h"
#include "settings/DialogWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace settings::widgets;
using platform::TNumberEntry;

// Holds no form at start. The destructor resets it when the form it points to goes away, so it
// does not dangle after that.
TSettingsForm* SettingsForm = nullptr;

namespace {

// The order matters: the stored precision is the list index plus one, so 1/10s is stored as 1 and
// 1/10000s as 4. SetSettings subtracts the one again.
const QStringList kPrecisions{QStringLiteral("1/10s"), QStringLiteral("1/100s"), QStringLiteral("1/1000s"),
                              QStringLiteral("1/10000s")};

// Builds the 26 entries of the team points address list. The index is what gets stored, so A is 0,
// C is 2 and Z is 25.
QStringList letters()
{
    QStringList result;
    // Counting with a char relies on A to Z being contiguous, as they are in ASCII and Latin-1.
    for (char c = 'A'; c <= 'Z'; ++c)
        result << QString(QLatin1Char(c));
    return result;
}

// The slots are read by number in PortCBChange: 0 and 1 are the text and title of the missing
// driver warning, 2 and 3 those of the missing device warning. The last two stay blank. Reordering
// the slots would pair a text with the wrong title.
std::array<QString, 6> builtInSettingsMessages()
{
    return {QStringLiteral("It is no Taktor USB driver installed. Are you using a ZRC? If not, please install the "
                           "USB driver for Taktor"),
            QStringLiteral("Warning!"),
            QStringLiteral("No Taktor was detected. Please be sure that the Taktor is connected and switched on."),
            QStringLiteral("No Taktor was detected"), QString(), QString()};
}

// Sets a button without letting it emit toggled. For a radio pair both buttons have to be set: Qt
// ignores unchecking the checked button of an auto-exclusive group, so the pair really switches
// when the other button is set to true, which unchecks its neighbour.
void setChecked(QAbstractButton* button, bool checked)
{
    // The blocker restores the button's earlier signal state when it leaves scope, so clicks made
    // by the user afterwards reach the handlers as usual.
    const QSignalBlocker block(button);
    button->setChecked(checked);
}

} // namespace

// Starts with a complete record and the built-in messages, so the form has defined values before
// FormCreate or SetSettings runs. The controls must exist before connectHandlers, which passes
// their pointers to connect. Start values given to the controls during creation therefore run no
// handler of this form.
TSettingsForm::TSettingsForm(QWidget* parent)
    : QDialog(parent)
    , Settings(settings::initialSettingsDialogRecord())
    , Messages(builtInSettingsMessages())
{
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("Settings"));
    setHint(this, QStringLiteral("edit settings"));
    setModal(true);
    createControls();
    connectHandlers();
    installDialogKeys(this);
}

// Clears the global pointer if it refers to this very form, so that destroying a second instance
// leaves the registered one reachable.
TSettingsForm::~TSettingsForm()
{
    if (SettingsForm == this)
        SettingsForm = nullptr;
}

// Creates the tab pages first, then the button row, and stacks both in one column in which the
// tabs take the spare height.
void TSettingsForm::createControls()
{
    SettingsPC = new QTabWidget(this);
    SettingsPC->setObjectName(QStringLiteral("SettingsPC"));
    setHint(SettingsPC, QStringLiteral("switch tab for other settings"));
    LimitTimesTS = createLimitTimesPage();
    HardwareTS = createHardwarePage();
    DisplayBoardTS = createDisplayBoardPage();
    // Pairs each page with its object name, tab caption and hint. The row order is the tab order.
    // The texts are plain ASCII, which is why the Latin-1 conversion below is enough.
    const std::tuple<QWidget*, const char*, const char*, const char*> pages[] = {
        {LimitTimesTS, "LimitTimesTS", "Limit times", "Change limit times"},
        {HardwareTS, "HardwareTS", "Hardware", "edit hardware settings"},
        {DisplayBoardTS, "DisplayBoardTS", "Display board", "edit display board settings"},
    };
    for (const auto& [page, name, caption, hint] : pages) {
        page->setObjectName(QString::fromLatin1(name));
        setHint(page, QString::fromLatin1(hint));
        // The pages are created without a parent; addTab hands them to the tab widget, which from
        // then on owns and deletes them.
        SettingsPC->addTab(page, QString::fromLatin1(caption));
    }

    AdvancedSettingsB = button(this, "AdvancedSettingsB", QStringLiteral("Advanced"),
                               QStringLiteral("edit advanced settings"));
    CancelB = button(this, "CancelB", QStringLiteral("Cancel"), QStringLiteral("abort edit settings"));
    OKB = button(this, "OKB", QStringLiteral("OK"), QStringLiteral("apply new settings"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AdvancedSettingsB);
    buttons->addStretch(1);
    buttons->addWidget(OKB);
    buttons->addWidget(CancelB);
    auto* column = new QVBoxLayout(this);
    column->addWidget(SettingsPC, 1);
    column->addLayout(buttons);
    resize(491, 434);
}

// Builds the page for block times, relay races and time monitoring. Whole-second entries and
// decimal entries are mixed here, and they are scaled differently when connectHandlers stores
// them.
QWidget* TSettingsForm::createLimitTimesPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);

    BlockTimesGB = group(page, "BlockTimesGB", QStringLiteral("Block times:"), QStringLiteral("block times settings"));
    BlockTimeStartL = label(BlockTimesGB, "BlockTimeStartL", QStringLiteral("Block time start [s]:"));
    // The position counts whole seconds, while the record holds 10000 units per second: position
    // 10 is stored as 100000.
    BlockTimeStart = new TNumberEntry(BlockTimesGB, QStringLiteral("BlockTimeStart"), TNumberEntry::Kind::Integer, 0,
                                      99, 10);
    BlockTimeFinishL = label(BlockTimesGB, "BlockTimeFinishL", QStringLiteral("Block time finish [s]:"));
    BlockTimeFinish = new TNumberEntry(BlockTimesGB, QStringLiteral("BlockTimeFinish"), TNumberEntry::Kind::Integer,
                                       0, 99, 10);
    const QString startHint = QStringLiteral(
        "blocking of all touchpads from start impulse in seconds; 10 Seconds for 50m double sided");
    const QString finishHint = QStringLiteral("enter block time from a valid touch until next touch on same touchpad "
                                              "in seconds; Standard is 40s for 50 pool");
    // The edit and its up-down are different widget classes, so the casts give the braced list one
    // element type. Both parts get the hint because the mouse may rest on either.
    for (QWidget* w : {static_cast<QWidget*>(BlockTimeStart->edit()), static_cast<QWidget*>(BlockTimeStart->upDown())})
        setHint(w, startHint);
    for (QWidget* w : {static_cast<QWidget*>(BlockTimeFinish->edit()), static_cast<QWidget*>(BlockTimeFinish->upDown())})
        setHint(w, finishHint);
    auto* blocks = new QGridLayout(BlockTimesGB);
    blocks->addWidget(BlockTimeStartL, 0, 0);
    blocks->addWidget(BlockTimeStart, 0, 1);
    blocks->addWidget(BlockTimeFinishL, 1, 0);
    blocks->addWidget(BlockTimeFinish, 1, 1);
    blocks->setColumnStretch(2, 1);
    column->addWidget(BlockTimesGB);

    RelayRacesGB = group(page, "RelayRacesGB", QStringLiteral("Relay races:"), QStringLiteral("detach time for relay races"));
    BlockOffTimeL = label(RelayRacesGB, "BlockOffTimeL", QStringLiteral("Permitted detach time:"));
    // A decimal entry whose position is an integer number of steps, with 100 record units to a
    // step. Position 3 is stored as 300.
    BlockOffTime = new TNumberEntry(RelayRacesGB, QStringLiteral("BlockOffTime"), TNumberEntry::Kind::Decimal, 0, 999, 3);
    setHint(BlockOffTime->edit(), QStringLiteral("enter detach time"));
    setHint(BlockOffTime->upDown(), QStringLiteral("enter detach time"));
    auto* relay = new QGridLayout(RelayRacesGB);
    relay->addWidget(BlockOffTimeL, 0, 0);
    relay->addWidget(BlockOffTime, 0, 1);
    relay->setColumnStretch(2, 1);
    column->addWidget(RelayRacesGB);

    TimeMonitoringGB = group(page, "TimeMonitoringGB", QStringLiteral("Time monitoring:"), QStringLiteral("setup for warnings"));
    // This box and the two below switch the entry beside them on and off through applyCheckRules.
    // The number in a disabled entry is kept.
    MonitorLapTimesCB = checkBox(TimeMonitoringGB, "MonitorLapTimesCB", QStringLiteral("Monitor lap times"),
                                 QStringLiteral("max. time deviant of lap times in seconds"));
    MonitorLapTimes = new TNumberEntry(TimeMonitoringGB, QStringLiteral("MonitorLapTimes"), TNumberEntry::Kind::Integer,
                                       0, 99, 10);
    MonitorDiffTP_MBCB = checkBox(TimeMonitoringGB, "MonitorDiffTP_MBCB", QStringLiteral("Monitor time difference"),
                                  QStringLiteral("monitors time difference between touchpad and manual buttons"));
    DiffTP_MB = new TNumberEntry(TimeMonitoringGB, QStringLiteral("DiffTP_MB"), TNumberEntry::Kind::Decimal, 0, 999, 30);
    TakeManualAutomaticCB = checkBox(
        TimeMonitoringGB, "TakeManualAutomaticCB", QStringLiteral("Take manual automatic"),
        QStringLiteral("if there is no touchpad impulse after this time the manual times  will be taken"));
    // Unlike the other two decimal entries, its position is stored unscaled: 500 in the entry is
    // 500 in the record.
    TakeManualAutomatic = new TNumberEntry(TimeMonitoringGB, QStringLiteral("TakeManualAutomatic"),
                                           TNumberEntry::Kind::Decimal, 1, 9999, 500, 3);
    const std::pair<TNumberEntry*, const char*> monitorHints[] = {
        {MonitorLapTimes, "max. time deviant of lap times in seconds"},
        {DiffTP_MB, "max. time deviant between touchpad and manual buttons"},
        {TakeManualAutomatic, "time delay to take manual times [ms]"},
    };
    for (const auto& [entry, hint] : monitorHints) {
        setHint(entry->edit(), QString::fromLatin1(hint));
        setHint(entry->upDown(), QString::fromLatin1(hint));
    }
    auto* monitoring = new QGridLayout(TimeMonitoringGB);
    monitoring->addWidget(MonitorLapTimesCB, 0, 0);
    monitoring->addWidget(MonitorLapTimes, 0, 1);
    monitoring->addWidget(MonitorDiffTP_MBCB, 1, 0);
    monitoring->addWidget(DiffTP_MB, 1, 1);
    monitoring->addWidget(TakeManualAutomaticCB, 2, 0);
    monitoring->addWidget(TakeManualAutomatic, 2, 1);
    monitoring->setColumnStretch(2, 1);
    column->addWidget(TimeMonitoringGB);
    column->addStretch(1);
    return page;
}

// Builds the page for the timing device, precisions, lane order and pool. The list orders chosen
// here are part of the stored format, because the handlers save an index or a value derived from
// it.
QWidget* TSettingsForm::createHardwarePage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    SerialPortGB = group(page, "SerialPortGB", QStringLiteral("Timing device"), QStringLiteral("connection to timing device"));
    // Starts without entries. PortCBChange reads entry 0, or no selection, as automatic detection,
    // so whatever fills the list has to keep that entry first.
    PortCB = list(SerialPortGB, "PortCB", {}, QStringLiteral("choose connection port to timing device"));
    // The two sync buttons share a parent, which is what makes them exclude each other in Qt. The
    // record keeps a single flag for the pair, true for PC time.
    SyncWithPC = radio(SerialPortGB, "SyncWithPC", QStringLiteral("Sync with PC time"),
                       QStringLiteral("synchronizes timing device with PC time on startup"));
    SyncWithC0 = radio(SerialPortGB, "SyncWithC0", QStringLiteral("Sync with external C0"),
                       QStringLiteral("synchronization via start channel C0"));
    SyncWithPC->setChecked(true);
    auto* serial = new QVBoxLayout(SerialPortGB);
    serial->addWidget(PortCB);
    serial->addWidget(SyncWithPC);
    serial->addWidget(SyncWithC0);
    grid->addWidget(SerialPortGB, 0, 0);

    PrecisionGB = group(page, "PrecisionGB", QStringLiteral("Precision:"), QStringLiteral("setup precision"));
    PrecTouchPadL = label(PrecisionGB, "PrecTouchPadL", QStringLiteral("Touchpads:"));
    PrecManualButtonsL = label(PrecisionGB, "PrecManualButtonsL", QStringLiteral("Manual buttons:"));
    PrecStartblockL = label(PrecisionGB, "PrecStartblockL", QStringLiteral("Start block:"));
    PrecTouchPadCB = list(PrecisionGB, "PrecTouchPadCB", kPrecisions, QStringLiteral("choose precision of touchpads"));
    PrecManualButtonsCB = list(PrecisionGB, "PrecManualButtonsCB", kPrecisions,
                               QStringLiteral("choose precision of manual buttons"));
    PrecStartBlockCB = list(PrecisionGB, "PrecStartBlockCB", kPrecisions,
                            QStringLiteral("choose precision of start blocks"));
    auto* precision = new QGridLayout(PrecisionGB);
    precision->addWidget(PrecTouchPadL, 0, 0);
    precision->addWidget(PrecTouchPadCB, 0, 1);
    precision->addWidget(PrecManualButtonsL, 1, 0);
    precision->addWidget(PrecManualButtonsCB, 1, 1);
    precision->addWidget(PrecStartblockL, 2, 0);
    precision->addWidget(PrecStartBlockCB, 2, 1);
    grid->addWidget(PrecisionGB, 0, 1);

    FinishLaneGB = group(page, "FinishLaneGB", QStringLiteral("First lane on bus (finish, main)"),
                         QStringLiteral("choose first lane on bus (finish, main)"));
    // Has no caption of its own, because the list placed beside it shows the lane that the button
    // stands for.
    FinishFirstLaneRB = radio(FinishLaneGB, "FinishFirstLaneRB", QString(),
                              QStringLiteral("first lane is on bus is first lane in pool"));
    // The index doubles as the number that lane counting starts from, so Lane 0 has to stay at
    // index 0 and Lane 1 at index 1.
    FinishFirstLaneCB = list(FinishLaneGB, "FinishFirstLaneCB", {QStringLiteral("Lane 0"), QStringLiteral("Lane 1")},
                             QStringLiteral("counting from 0 or 1"));
    FinishFirstLaneCB->setCurrentIndex(0);
    FinishLastLaneRB = radio(FinishLaneGB, "FinishLastLaneRB", QStringLiteral("Last lane"),
                             QStringLiteral("first lane on bus is last lane in pool"));
    InversViewCB = checkBox(FinishLaneGB, "InversViewCB", QStringLiteral("Invers view"),
                            QStringLiteral("On some hardware settings it is necessary to change the view direction of Lanes"));
    FinishFirstLaneRB->setChecked(true);
    auto* finish = new QGridLayout(FinishLaneGB);
    finish->addWidget(FinishFirstLaneRB, 0, 0);
    finish->addWidget(FinishFirstLaneCB, 0, 1);
    finish->addWidget(FinishLastLaneRB, 1, 0, 1, 2);
    finish->addWidget(InversViewCB, 2, 0, 1, 2);
    finish->setColumnStretch(1, 1);
    grid->addWidget(FinishLaneGB, 1, 0);

    TurnLaneGB = group(page, "TurnLaneGB", QStringLiteral("First lane on bus (turn, second)"),
                       QStringLiteral("choose first lane on bus for turn side"));
    // The caption is blank at creation. FinishFirstLaneCBChange later copies the lane name chosen
    // on the finish side into it, so both sides show the same numbering.
    TurnFirstLaneRB = radio(TurnLaneGB, "TurnFirstLaneRB", QString(),
                            QStringLiteral("first lane is on bus is first lane in pool"));
    TurnLastLaneRB = radio(TurnLaneGB, "TurnLastLaneRB", QStringLiteral("Last lane"),
                           QStringLiteral("first lane on bus is last lane in pool"));
    TurnFirstLaneRB->setChecked(true);
    auto* turn = new QVBoxLayout(TurnLaneGB);
    turn->addWidget(TurnFirstLaneRB);
    turn->addWidget(TurnLastLaneRB);
    turn->addStretch(1);
    grid->addWidget(TurnLaneGB, 1, 1);

    // The index is stored directly as BeepControl: 0 for off, 1 for valid impulses, 2 for on. The
    // handler ignores an index outside 0 to 2, so a further entry needs a change there too.
    BeepControlCB = list(page, "BeepControlCB",
                         {QStringLiteral("Beep off"), QStringLiteral("Beep on valid Impulse only"), QStringLiteral("Beep on")},
                         QStringLiteral("Control the internal beeper"));
    BeepControlCB->setCurrentIndex(2);
    PoolLengthL = label(page, "PoolLengthL", QStringLiteral("Pool length:"));
    // The entries must stay in step with settings::kPoolLengths, since the handler uses the list
    // index to pick the stored length from that table.
    PoolLengthCB = list(page, "PoolLengthCB",
                        {QStringLiteral("12.5m"), QStringLiteral("16 2/3m"), QStringLiteral("25m or 25yards"),
                         QStringLiteral("27yards"), QStringLiteral("33.3m or 33.3yards"), QStringLiteral("50m")},
                        QStringLiteral("choose length of the pool"));
    NumberOfLanesL = label(page, "NumberOfLanesL", QStringLiteral("Number of lanes"));
    // Created with the bounds 1 and 16; FormCreate later widens the up-down to 32.
    NumberOfLanes = new TNumberEntry(page, QStringLiteral("NumberOfLanes"), TNumberEntry::Kind::Integer, 1, 16, 10);
    setHint(NumberOfLanes->edit(), QStringLiteral("choose number of lanes (only if no hardware available)"));
    setHint(NumberOfLanes->upDown(), QStringLiteral("choose number of lanes (only if no hardware available)"));

    auto* rest = new QGridLayout;
    rest->addWidget(BeepControlCB, 0, 0, 1, 2);
    rest->addWidget(PoolLengthL, 1, 0);
    rest->addWidget(PoolLengthCB, 1, 1);
    rest->addWidget(NumberOfLanesL, 2, 0);
    rest->addWidget(NumberOfLanes, 2, 1);
    rest->setColumnStretch(2, 1);
    grid->addLayout(rest, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    return page;
}

// Builds the page for the display boards. Several controls here depend on others: the display mode
// governs the digit count and ranking, and the team points box governs its address list.
QWidget* TSettingsForm::createDisplayBoardPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);

    LumarGB = group(page, "LumarGB", QStringLiteral("Lumar settings"), QStringLiteral("choose Lumar settings"));
    LumarBrightnessL = label(LumarGB, "LumarBrightnessL", QStringLiteral("Brightness:"));
    // Left empty here because FormCreate clears and fills it with percentages.
    LumarBrightnessCB = list(LumarGB, "LumarBrightnessCB", {},
                             QStringLiteral("brightness of LED display boards (VEXL+Ostrab Series)"));
    LumarModeL = label(LumarGB, "LumarModeL", QStringLiteral("Display mode:"));
    // The index is stored as DisplayMode and compared with fixed numbers in LumarModeCBChange.
    // Entries 0 to 3 allow a digit count, and of these 0 and 2 are ordered by lanes and allow the
    // ranking. Moving an entry changes the meaning of saved records and of those rules.
    LumarModeCB = list(LumarGB, "LumarModeCB",
                       {QStringLiteral("running time on 1-xx, ordered by lanes"),
                        QStringLiteral("running time on 1-xx, ordered by rank"),
                        QStringLiteral("running time on 0, ordered by lanes"),
                        QStringLiteral("running time on 0, ordered by rank"), QStringLiteral("1x 8 digit Lumar"),
                        QStringLiteral("2x 6 digit Lumar"), QStringLiteral("1x 8 digit Lumar rank ordered alternating")},
                       QStringLiteral("mode how display boards shows information"));
    LumarNrDigitsL = label(LumarGB, "LumarNrDigitsL", QStringLiteral("Number of digits:"));
    // The stored digit count is the index plus 7, so 7 digits must remain first.
    LumarNrDigitsCB = list(LumarGB, "LumarNrDigitsCB", {QStringLiteral("7 digits"), QStringLiteral("8 digits")},
                           QStringLiteral("choose how many digits your display have"));
    LumarDisplayTimeL = label(LumarGB, "LumarDisplayTimeL", QStringLiteral("display time:"));
    LumarDisplayTime = new TNumberEntry(LumarGB, QStringLiteral("LumarDisplayTime"), TNumberEntry::Kind::Integer, 0, 99, 5);
    setHint(LumarDisplayTime->edit(), QStringLiteral("choose display time for intermediates"));
    setHint(LumarDisplayTime->upDown(), QStringLiteral("choose display time for intermediates"));
    ShowReactionTimeL = label(LumarGB, "ShowReactionTimeL", QStringLiteral("Show reaction time:"));
    DisplayReactionTimeCB = list(LumarGB, "DisplayReactionTimeCB",
                                 {QStringLiteral("start reaction time and relay takeover time"),
                                  QStringLiteral("only with start reaction time"),
                                  QStringLiteral("no start reaction time and no relay takeover time")},
                                 QStringLiteral("Please choose if the reaction time and the takeover time is  shown on "
                                                "display board"));
    DisplayReactionTimeCB->setCurrentIndex(0);
    ShowRankingCB = checkBox(LumarGB, "ShowRankingCB", QStringLiteral("Show ranking when heat is finished"),
                             QStringLiteral("Shows the ranking when the heat is finished if checked; only available "
                                            "in lane oriented mode"));
    // Stays disabled until LumarModeCBChange finds a mode ordered by lanes.
    ShowRankingCB->setEnabled(false);
    ShowTeamPointsCB = checkBox(LumarGB, "ShowTeamPointsCB", QStringLiteral("Show team points"),
                                QStringLiteral("Shows the team points on the display board"));
    AddressTeamPointsCB = list(LumarGB, "AddressTeamPointsCB", letters(),
                               QStringLiteral("Please chose the address of the team points display board"));
    auto* lumar = new QGridLayout(LumarGB);
    lumar->addWidget(LumarBrightnessL, 0, 0);
    lumar->addWidget(LumarBrightnessCB, 0, 1);
    lumar->addWidget(LumarModeL, 1, 0);
    lumar->addWidget(LumarModeCB, 1, 1, 1, 2);
    lumar->addWidget(LumarNrDigitsL, 2, 0);
    lumar->addWidget(LumarNrDigitsCB, 2, 1);
    lumar->addWidget(LumarDisplayTimeL, 3, 0);
    lumar->addWidget(LumarDisplayTime, 3, 1);
    lumar->addWidget(ShowReactionTimeL, 4, 0);
    lumar->addWidget(DisplayReactionTimeCB, 4, 1, 1, 2);
    lumar->addWidget(ShowRankingCB, 5, 0, 1, 3);
    lumar->addWidget(ShowTeamPointsCB, 6, 0);
    lumar->addWidget(AddressTeamPointsCB, 6, 1);
    lumar->setColumnStretch(2, 1);
    column->addWidget(LumarGB);

    EventinfoRG = new platform::TRadioGroup(page);
    EventinfoRG->setObjectName(QStringLiteral("EventinfoRG"));
    EventinfoRG->setTitle(QStringLiteral("Event info:"));
    setHint(EventinfoRG, QStringLiteral("Please choose the display mode for the event information"));
    // The first entry must remain the compatibility mode, because index 0 is what sets
    // UseOldEventinfo.
    EventinfoRG->setItems({QStringLiteral("Standard event info (Compatibility Mode)"),
                           QStringLiteral("Advanced event info (With next heat prediction)")});
    EventinfoRG->setItemIndex(0);
    column->addWidget(EventinfoRG);

    CalypsoGB = group(page, "CalypsoGB", QStringLiteral("Omega Calypso display board"),
                      QStringLiteral("Options for Omega Calypso display board"));
    CalypsoPortL = label(CalypsoGB, "CalypsoPortL", QStringLiteral("Com Port:"));
    CalypsoPortCB = list(CalypsoGB, "CalypsoPortCB", {}, QStringLiteral("Choose serial port for Calypso display board"));
    auto* calypso = new QHBoxLayout(CalypsoGB);
    calypso->addWidget(CalypsoPortL);
    calypso->addWidget(CalypsoPortCB, 1);
    ColoradoGB = group(page, "ColoradoGB", QStringLiteral("Colorado display board"),
                       QStringLiteral("Options for Colorado display board"));
    ColoradoPortL = label(ColoradoGB, "ColoradoPortL", QStringLiteral("Com Port:"));
    ColoradoPortCB = list(ColoradoGB, "ColoradoPortCB", {}, QStringLiteral("Choose serial port for Colorado display board"));
    auto* colorado = new QHBoxLayout(ColoradoGB);
    colorado->addWidget(ColoradoPortL);
    colorado->addWidget(ColoradoPortCB, 1);
    auto* boards = new QHBoxLayout;
    boards->addWidget(CalypsoGB);
    boards->addWidget(ColoradoGB);
    column->addLayout(boards);
    column->addStretch(1);
    return page;
}

// Wires the controls to the working record. Buttons are followed through clicked and lists through
// activated, which Qt emits for user actions and not for setChecked or setCurrentIndex. Code that
// changes such a control itself must therefore update Settings and the dependent controls on its
// own, as SetSettings and FinishFirstLaneRBClick do.
void TSettingsForm::connectHandlers()
{
    connect(OKB, &QPushButton::clicked, this, &QDialog::accept);
    // Rejecting does not roll Settings back, since edits are written as they are made. A caller
    // has to check the dialog result before using the record, and call SetSettings to start again
    // from known values.
    connect(CancelB, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvancedSettingsB, &QPushButton::clicked, this, [this] { AdvancedSettingsBClick(AdvancedSettingsB); });

    // Entries that show whole seconds, each with the field it feeds. The table is local, but the
    // lambdas copy the member pointer, so they stay valid after this function returns.
    const std::pair<TNumberEntry*, int TSettings::*> scaledBySecond[] = {
        {BlockTimeStart, &TSettings::BlockTimeForStart},
        {BlockTimeFinish, &TSettings::BlockTimeForFinish},
        {MonitorLapTimes, &TSettings::LapOverTime},
        {LumarDisplayTime, &TSettings::DisplayTime},
    };
    for (const auto& [entry, field] : scaledBySecond)
        connect(entry, &TNumberEntry::valueChanged, this, [this, field](int value) { Settings.*field = value * 10000; });
    // The decimal entries use a factor of 100 instead: position 30 becomes 3000. SetSettings
    // divides by the same factors, so a changed factor has to be changed in both places.
    for (const auto& [entry, field] : {std::pair{BlockOffTime, &TSettings::MaxBlockOffTime},
                                       std::pair{DiffTP_MB, &TSettings::MaxDiffTouchpadManual}})
        connect(entry, &TNumberEntry::valueChanged, this, [this, field](int value) { Settings.*field = value * 100; });
    connect(TakeManualAutomatic, &TNumberEntry::valueChanged, this,
            [this](int value) { Settings.TakeManualAutomaticTime = value; });
    connect(NumberOfLanes, &TNumberEntry::valueChanged, this, [this](int value) { Settings.NumberOfLanes = value; });

    // Both buttons read the state of SyncWithPC, so a click on either one yields the same single
    // flag.
    connect(SyncWithPC, &QRadioButton::clicked, this, [this] { Settings.SyncTimingWithPC = SyncWithPC->isChecked(); });
    connect(SyncWithC0, &QRadioButton::clicked, this, [this] { Settings.SyncTimingWithPC = SyncWithPC->isChecked(); });
    const std::pair<QComboBox*, int TSettings::*> precisions[] = {
        {PrecTouchPadCB, &TSettings::PrecisionTouchpads},
        {PrecManualButtonsCB, &TSettings::PrecisionManualButtons},
        {PrecStartBlockCB, &TSettings::PrecisionStartblock},
    };
    // Turns the list index into the stored precision: picking 1/100s, index 1, stores 2.
    for (const auto& [box, field] : precisions)
        connect(box, &QComboBox::activated, this, [this, field](int index) { Settings.*field = index + 1; });
    connect(FinishFirstLaneRB, &QRadioButton::clicked, this, [this] { FinishFirstLaneRBClick(FinishFirstLaneRB); });
    connect(FinishLastLaneRB, &QRadioButton::clicked, this, [this] { FinishFirstLaneRBClick(FinishLastLaneRB); });
    connect(TurnFirstLaneRB, &QRadioButton::clicked, this, [this] { TurnFirstLaneRBClick(TurnFirstLaneRB); });
    connect(TurnLastLaneRB, &QRadioButton::clicked, this, [this] { TurnFirstLaneRBClick(TurnLastLaneRB); });
    connect(FinishFirstLaneCB, &QComboBox::activated, this, [this] { FinishFirstLaneCBChange(FinishFirstLaneCB); });
    connect(InversViewCB, &QCheckBox::clicked, this,
            [this] { Settings.InversCountingDirection = InversViewCB->isChecked(); });
    connect(BeepControlCB, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index <= 2)
            Settings.BeepControl = index;
    });
    // The bounds check guards the table access: an index beyond kPoolLengths leaves the old length
    // in place.
    connect(PoolLengthCB, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(settings::kPoolLengths.size()))
            Settings.PoolLength = settings::kPoolLengths[static_cast<std::size_t>(index)];
    });
    connect(LumarBrightnessCB, &QComboBox::activated, this, [this](int index) { Settings.DisplayBrightness = index; });
    connect(LumarModeCB, &QComboBox::activated, this, [this] { LumarModeCBChange(LumarModeCB); });
    // Index 0 stores 7 and index 1 stores 8.
    connect(LumarNrDigitsCB, &QComboBox::activated, this, [this](int index) { Settings.DisplayDigits = index + 7; });
    connect(DisplayReactionTimeCB, &QComboBox::activated, this,
            [this](int index) { Settings.DisplayReactionTime = index; });
    connect(ShowRankingCB, &QCheckBox::clicked, this,
            [this] { Settings.ShowRankingAfterHeatFinished = ShowRankingCB->isChecked(); });
    // Stores the flag and then refreshes the enabled state of the address list, as clicking the
    // box does not do that by itself. The three monitoring boxes below follow the same pattern.
    connect(ShowTeamPointsCB, &QCheckBox::clicked, this, [this] {
        Settings.ShowTeamPoints = ShowTeamPointsCB->isChecked();
        applyCheckRules();
    });
    connect(AddressTeamPointsCB, &QComboBox::activated, this,
            [this](int index) { Settings.ShowTeamPointsAddress = index; });
    connect(EventinfoRG, &platform::TRadioGroup::itemIndexChanged, this,
            [this](int index) { Settings.UseOldEventinfo = index == 0; });
    connect(MonitorLapTimesCB, &QCheckBox::clicked, this, [this] {
        Settings.MonitorLapTimes = MonitorLapTimesCB->isChecked();
        applyCheckRules();
    });
    connect(MonitorDiffTP_MBCB, &QCheckBox::clicked, this, [this] {
        Settings.MonitorDiffTouchpadManual = MonitorDiffTP_MBCB->isChecked();
        applyCheckRules();
    });
    connect(TakeManualAutomaticCB, &QCheckBox::clicked, this, [this] {
        Settings.TakeManualAutomatic = TakeManualAutomaticCB->isChecked();
        applyCheckRules();
    });
    connect(PortCB, &QComboBox::activated, this, [this] { PortCBChange(PortCB); });
    connect(CalypsoPortCB, &QComboBox::activated, this, [this] { CalypsoPortCBChange(CalypsoPortCB); });
    connect(ColoradoPortCB, &QComboBox::activated, this, [this] { ColoradoPortCBChange(ColoradoPortCB); });
}

// Prepares the form for use and may be called again, for instance to load another language. The
// part guarded by created_ runs once until FormDestroy; the rest is repeated. It refills the
// brightness list and so loses that selection, which is why SetSettings has to follow it.
void TSettingsForm::FormCreate(QObject* Sender)
{
    // Scaling is tied to a call in which the form passes itself, so calls with another sender do
    // not scale it again.
    if (Sender == this)
        KeTools::ScaleForm(this);
    if (!created_) {
        RegTools = std::make_unique<TRegTools>();
        PortFriendlyNames.clear();
        created_ = true;
    }
    // Puts the built-in texts back before the language is loaded, so that loading starts from them
    // and not from the result of an earlier call.
    Messages = builtInSettingsMessages();
    setFont(QFont());
    language::LoadFormLanguage(this, Messages, language::ChosenLanguageFile(),
                               language::SettingsFormSection());
    // Has to come after the language is loaded, because it copies the current lane entry into the
    // caption of the turn side button. It also stores the current index as CountLanesFrom.
    FinishFirstLaneCBChange(this);
    SettingsPC->setCurrentWidget(LimitTimesTS);
    for (TNumberEntry* entry : {BlockOffTime, DiffTP_MB, TakeManualAutomatic})
        entry->updateMask();
    // Clearing first keeps a repeated call from doubling the entries. The loop then adds ten
    // steps, so index 0 is 10 % and index 9 is 100 %; the index is what DisplayBrightness holds.
    LumarBrightnessCB->clear();
    for (int percent = 10; percent <= 100; percent += 10)
        LumarBrightnessCB->addItem(QStringLiteral("%1 %").arg(percent));
    // Comes after the brightness list is filled, so those entries are present when the drop-downs
    // are fitted.
    FitComboDropDowns(this);
    NumberOfLanes->upDown()->setRange(1, 32);
}

// Releases what FormCreate set up and clears created_, so a later FormCreate builds the registry
// helper anew. Until then PortCBChange copes with the missing helper by counting zero devices.
void TSettingsForm::FormDestroy(QObject* Sender)
{
    Q_UNUSED(Sender);
    RegTools.reset();
    PortFriendlyNames.clear();
    created_ = false;
}

// Shows a record in the widgets and makes it the working record, returning a copy. Programmatic
// changes do not emit clicked or activated, so dependent controls are updated by explicit calls.
// The port lists keep their selection, while the port numbers of the record are taken over with
// the rest.
TSettings TSettingsForm::SetSettings(TSettings settings)
{
    setChecked(SyncWithPC, settings.SyncTimingWithPC);
    setChecked(SyncWithC0, !settings.SyncTimingWithPC);
    // Reverses the index plus one rule: a stored 3 selects index 2, 1/1000s. A stored 0 gives -1,
    // which leaves the list without a selection.
    PrecTouchPadCB->setCurrentIndex(settings.PrecisionTouchpads - 1);
    PrecManualButtonsCB->setCurrentIndex(settings.PrecisionManualButtons - 1);
    PrecStartBlockCB->setCurrentIndex(settings.PrecisionStartblock - 1);
    setChecked(FinishFirstLaneRB, settings.FinishBusOnFirstLane);
    setChecked(FinishLastLaneRB, !settings.FinishBusOnFirstLane);
    FinishFirstLaneCB->setCurrentIndex(settings.CountLanesFrom);
    // Called by hand because setCurrentIndex does not emit activated; without it the turn side
    // button would keep the caption of the former lane.
    FinishFirstLaneCBChange(this);
    InversViewCB->setChecked(settings.InversCountingDirection);
    setChecked(TurnFirstLaneRB, settings.TurnBusOnFirstLane);
    setChecked(TurnLastLaneRB, !settings.TurnBusOnFirstLane);
    // A decimal entry is set to its minimum first, so its edit is rewritten
    // also when the position stays.
    BlockOffTime->setPosition(BlockOffTime->upDown()->minimum());
    // A stored 300 gives position 3. The division drops a remainder, so 350 also shows as 3.
    BlockOffTime->setPosition(settings.MaxBlockOffTime / 100);
    // Converts to whole seconds by integer division: 105000 shows as 10. The record still keeps
    // 105000, because it is assigned after the widgets are filled.
    BlockTimeStart->setPosition(settings.BlockTimeForStart / 10000);
    BlockTimeFinish->setPosition(settings.BlockTimeForFinish / 10000);
    MonitorLapTimesCB->setChecked(settings.MonitorLapTimes);
    MonitorLapTimes->setPosition(settings.LapOverTime / 10000);
    MonitorDiffTP_MBCB->setChecked(settings.MonitorDiffTouchpadManual);
    DiffTP_MB->setPosition(DiffTP_MB->upDown()->minimum());
    DiffTP_MB->setPosition(settings.MaxDiffTouchpadManual / 100);
    LumarBrightnessCB->setCurrentIndex(settings.DisplayBrightness);
    // Looks up the list entry for the stored length, the reverse of the table access in the
    // PoolLengthCB handler.
    PoolLengthCB->setCurrentIndex(settings::poolLengthEntry(settings.PoolLength));
    // Set before the mode rule runs, so that LumarModeCBChange can clear the tick again for a mode
    // that is not ordered by lanes.
    ShowRankingCB->setChecked(settings.ShowRankingAfterHeatFinished);
    LumarModeCB->setCurrentIndex(settings.DisplayMode);
    LumarModeCBChange(this);
    // Set after the mode rule, which puts the list back to index 0 for modes 4 to 6 and would
    // otherwise overwrite this choice. A stored 8 selects index 1.
    LumarNrDigitsCB->setCurrentIndex(settings.DisplayDigits - 7);
    LumarDisplayTime->setPosition(settings.DisplayTime / 10000);
    DisplayReactionTimeCB->setCurrentIndex(settings.DisplayReactionTime);
    NumberOfLanes->setPosition(settings.NumberOfLanes);
    EventinfoRG->setItemIndex(settings.UseOldEventinfo ? 0 : 1);
    BeepControlCB->setCurrentIndex(settings.BeepControl);
    ShowTeamPointsCB->setChecked(settings.ShowTeamPoints);
    AddressTeamPointsCB->setCurrentIndex(settings.ShowTeamPointsAddress);
    TakeManualAutomaticCB->setChecked(settings.TakeManualAutomatic);
    TakeManualAutomatic->setPosition(TakeManualAutomatic->upDown()->minimum());
    TakeManualAutomatic->setPosition(settings.TakeManualAutomaticTime);
    // Needed because setChecked emits no clicked, so the entries would otherwise keep the enabled
    // state of the previous record.
    applyCheckRules();
    // Must stay behind the widget updates. The handlers called above write into Settings, and this
    // assignment replaces those values with the record as it was passed in.
    Settings = std::move(settings);
    return Settings;
}

// Brings four controls in line with their check boxes. It changes the enabled state and leaves
// Settings alone, so it can be called at any point after the controls exist.
void TSettingsForm::applyCheckRules()
{
    MonitorLapTimes->setEnabled(MonitorLapTimesCB->isChecked());
    DiffTP_MB->setEnabled(MonitorDiffTP_MBCB->isChecked());
    TakeManualAutomatic->setEnabled(TakeManualAutomaticCB->isChecked());
    AddressTeamPointsCB->setEnabled(ShowTeamPointsCB->isChecked());
}

// Copies the chosen lane name to the turn side and stores the counting start. It runs on a user
// choice, after a language load and from SetSettings.
void TSettingsForm::FinishFirstLaneCBChange(QObject* Sender)
{
    Q_UNUSED(Sender);
    TurnFirstLaneRB->setText(FinishFirstLaneCB->currentText());
    // Without a selection the index is -1; qMax turns that into 0, so the record does not get a
    // negative lane number.
    Settings.CountLanesFrom = qMax(0, FinishFirstLaneCB->currentIndex());
}

// Serves both finish buttons and reads the state of the first one, so it does not matter which of
// them was clicked.
void TSettingsForm::FinishFirstLaneRBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // The finish bus leads: the turn bus follows its side and can then be
    // changed by itself.
    const bool first = FinishFirstLaneRB->isChecked();
    Settings.FinishBusOnFirstLane = first;
    setChecked(TurnFirstLaneRB, first);
    setChecked(TurnLastLaneRB, !first);
    // Stored directly, because setting the turn buttons in code does not emit clicked and so does
    // not run TurnFirstLaneRBClick.
    Settings.TurnBusOnFirstLane = first;
}

// Changes the turn side alone. The choice lasts until a finish button is clicked, which sets the
// turn side again.
void TSettingsForm::TurnFirstLaneRBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    Settings.TurnBusOnFirstLane = TurnFirstLaneRB->isChecked();
}

// Stores the display mode and applies its two rules: which modes let the user choose a digit
// count, and which allow a ranking after the heat. SetSettings calls it as well, since selecting a
// list entry in code does not trigger it.
void TSettingsForm::LumarModeCBChange(QObject* Sender)
{
    Q_UNUSED(Sender);
    const int mode = LumarModeCB->currentIndex();
    Settings.DisplayMode = mode;
    // Modes 4 to 6 name their own digit count in the list, so the separate choice is disabled for
    // them. No selection, -1, also counts as no choice.
    const bool digits = mode >= 0 && mode <= 3;
    LumarNrDigitsCB->setEnabled(digits);
    LumarNrDigitsL->setEnabled(digits);
    if (!digits)
        LumarNrDigitsCB->setCurrentIndex(0);
    // The two modes ordered by lanes. Here the box is merely enabled, so going from mode 0 to 1
    // and back leaves it unticked.
    if (mode == 0 || mode == 2) {
        ShowRankingCB->setEnabled(true);
    } else {
        ShowRankingCB->setChecked(false);
        // Cleared by hand because setChecked emits no clicked, and the record would otherwise keep
        // a ranking that the box no longer shows.
        Settings.ShowRankingAfterHeatFinished = false;
        ShowRankingCB->setEnabled(false);
    }
}

// Handles the choice of the timing device port. The automatic entry stores 0 and checks the
// machine for a driver and device, warning the user if needed; a named entry stores its port
// number and shows the matching friendly name as a hint.
void TSettingsForm::PortCBChange(QObject* Sender)
{
    Q_UNUSED(Sender);
    if (PortCB->currentIndex() <= 0) {
        Settings.TimingComPort = 0;
        // Picks the source of a count: a probe function if one is set, otherwise the registry
        // helper, and 0 if FormCreate has not built that helper or FormDestroy has released it.
        // The member pointer lets one lambda serve three counters.
        const auto count = [this](const std::function<int()>& probe, int (TRegTools::*own)()) {
            if (probe)
                return probe();
            return RegTools ? ((*RegTools).*own)() : 0;
        };
        settings::MachinePorts machine;
        machine.usbTimingDevices = count(usbProbe_.countUsbDevices, &TRegTools::CountUsbDevices);
        machine.usbTimingPorts = count(usbProbe_.countUsbComPorts, &TRegTools::CountUsbComPorts);
        machine.handTimers = count(usbProbe_.countQuibDevices, &TRegTools::CountQuibDevices);
        // Serial ports come from the machine's device list and not from the registry helper, so
        // this count works without FormCreate.
        machine.serialPorts = usbProbe_.countSerialPorts
            ? usbProbe_.countSerialPorts()
            : static_cast<int>(machine::machineDevices().serialPorts().size());
        // The warning is advice: the automatic choice was stored above and stays in force
        // whichever message appears.
        switch (settings::automaticPortWarning(machine)) {
        case settings::AutomaticPortWarning::NoUsbDriver:
            platform::messageBoxService().show(Messages[0], Messages[1], platform::MB_OK);
            break;
        case settings::AutomaticPortWarning::NoTimingDevice:
            platform::messageBoxService().show(Messages[2], Messages[3], platform::MB_OK);
            break;
        case settings::AutomaticPortWarning::None:
            break;
        }
        setHint(PortCB, QStringLiteral("Taktor automatic"));
        return;
    }
    const QString entry = PortCB->currentText();
    Settings.TimingComPort = settings::portNumberOfEntry(entry);
    // The closing bracket belongs to the search text: for port 1 it looks for (COM1), which does
    // not match a name containing (COM12).
    const QString needle = QStringLiteral("(COM%1)").arg(Settings.TimingComPort);
    // Stops at the first name that fits. If none does, the hint stays as it was.
    for (const QString& name : PortFriendlyNames) {
        if (name.contains(needle)) {
            setHint(PortCB, name);
            break;
        }
    }
}

// Shared by both display boards: stores the chosen port in the given field, or 0 for no port. The
// caller passes the port of the other board, so the check works in both directions.
void TSettingsForm::boardPortChanged(QComboBox* box, int TSettings::*field, int otherBoardPort)
{
    if (box->currentIndex() <= 0) {
        Settings.*field = 0;
        return;
    }
    const int port = settings::portNumberOfEntry(box->currentText());
    // Two devices cannot share a port. With the timing device on 3, choosing COM3 for a board puts
    // its list back to entry 0 and stores 0. An automatic timing port is held as 0, so it blocks
    // no numbered port.
    if (port == Settings.TimingComPort || port == otherBoardPort) {
        // Does not start this handler again, since activated is not emitted for a change made in
        // code.
        box->setCurrentIndex(0);
        Settings.*field = 0;
        return;
    }
    Settings.*field = port;
}

void TSettingsForm::CalypsoPortCBChange(QObject* Sender)
{
    Q_UNUSED(Sender);
    boardPortChanged(CalypsoPortCB, &TSettings::CalypsoComPort, Settings.ColoradoComPort);
}

void TSettingsForm::ColoradoPortCBChange(QObject* Sender)
{
    Q_UNUSED(Sender);
    boardPortChanged(ColoradoPortCB, &TSettings::ColoradoComPort, Settings.CalypsoComPort);
}

// Opens the advanced dialog on the current record, including edits not yet confirmed here. A
// dialog set in advanced_ takes precedence over the global one, and with neither present the click
// does nothing.
void TSettingsForm::AdvancedSettingsBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TAdvancedSettings* advanced = advanced_ ? advanced_ : AdvancedSettings;
    if (!advanced)
        return;
    advanced->SetSettings(Settings);
    // Blocks until the advanced dialog closes. Accepting replaces the whole working record with
    // its result; cancelling leaves Settings as it was.
    if (advanced->exec() == QDialog::Accepted)
        Settings = advanced->GetSettings();
}
