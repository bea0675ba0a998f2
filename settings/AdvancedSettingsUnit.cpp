/*
 * Builds the advanced settings dialog and keeps its controls in step with Settings, the copy of
 * the record being edited. The constructor creates the controls and then connects them;
 * SetSettings loads a record into both the controls and the copy, and from then on each user
 * action writes its own field. List entries are stored by index or looked up in the baud rate
 * arrays, while times are stored in 1/10000 s and shown in hundredths or whole seconds. The dialog
 * saves nothing itself: its user reads the copy back with GetSettings once it has closed.
 */
#include "settings/AdvancedSettingsUnit.h"

#include "foundations/KeFunctions.h"
#include "foundations/KeTools.h"
#include "language/FormLanguage.h"
#include "language/LanguageChoice.h"
#include "language/SettingsSections.h"
#include "platform/UpDownEdit.h"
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
#include <QVBoxLayout>

#include <array>

using namespace settings::widgets;
using platform::TNumberEntry;

// The destructor clears this pointer when it refers to the dialog being destroyed; the constructor
// does not set it, so whoever creates the dialog has to.
TAdvancedSettings* AdvancedSettings = nullptr;

namespace {

// A rate's position here is also its position in the drop-down list. rateTexts builds the list
// from the array, rateEntry finds the entry for a stored rate, and the handlers index the array
// with the chosen entry, so a rate added here reaches the three of them together.
constexpr std::array<int, 4> kVideoRates{4800, 9600, 19200, 38400};
constexpr std::array<int, 5> kSerialRates{2400, 4800, 9600, 19200, 38400};

template <std::size_t N>
QStringList rateTexts(const std::array<int, N>& rates)
{
    QStringList texts;
    for (int rate : rates)
        texts << QString::number(rate);
    return texts;
}

// The entry of a baud rate, -1 (none) for a rate that is not listed.
template <std::size_t N>
int rateEntry(const std::array<int, N>& rates, int rate)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (rates[i] == rate)
            return static_cast<int>(i);
    }
    // QComboBox takes -1 as "nothing selected", so an unlisted rate shows as an empty choice
    // instead of a wrong one.
    return -1;
}

// The index of the chosen text is what the record stores for touchpads and start blocks, so
// reordering these entries would change the meaning of saved settings.
const QStringList kTriggerDirections{QStringLiteral("NO"), QStringLiteral("NC"), QStringLiteral("both, NO for timing"),
                                     QStringLiteral("both, NC for timing")};

// A number entry consists of an edit field and its arrows, two separate widgets, so each needs the
// hint for it to appear over the whole control.
void hintBoth(TNumberEntry* entry, const QString& hint)
{
    setHint(entry->edit(), hint);
    setHint(entry->upDown(), hint);
}

} // namespace

// The controls must exist before connectHandlers, which uses their pointers. Connecting last also
// means that the start values set during creation do not write into Settings. Until SetSettings is
// called, the copy starts from the cleared record, so load a record before showing the dialog.
TAdvancedSettings::TAdvancedSettings(QWidget* parent)
    : QDialog(parent)
    , Settings(settings::clearedSettings())
{
    setObjectName(QStringLiteral("AdvancedSettings"));
    setWindowTitle(QStringLiteral("Advanced settings"));
    setHint(this, QStringLiteral("Edit advanced settings"));
    setModal(true);
    createControls();
    connectHandlers();
    installDialogKeys(this);
}

// The controls need no delete, as the layouts make them children of the dialog or of its groups
// and Qt destroys them with it. The global pointer is cleared only if it refers to this dialog, so
// destroying a second instance leaves it alone.
TAdvancedSettings::~TAdvancedSettings()
{
    if (AdvancedSettings == this)
        AdvancedSettings = nullptr;
}

void TAdvancedSettings::createControls()
{
    using K = TNumberEntry::Kind;
    // These entries count in hundredths of a second from 0 up to the given maximum: 255 stands for
    // 2.55 s and 999 for 9.99 s. The handlers and SetSettings convert by a factor of 100 and rely
    // on this unit.
    const auto decimal = [](QWidget* parent, const char* name, int maximum, int fallback) {
        return new TNumberEntry(parent, QString::fromLatin1(name), K::Decimal, 0, maximum, fallback);
    };

    VideoGB = group(this, "VideoGB", QStringLiteral("Video settings"), QStringLiteral("Change video settings"));
    VideoBaudL = label(VideoGB, "VideoBaudL", QStringLiteral("Baud rate:"));
    VideoBaudCB = list(VideoGB, "VideoBaudCB", rateTexts(kVideoRates), QStringLiteral("Set baud rate of video interface"));
    VideoModeL = label(VideoGB, "VideoModeL", QStringLiteral("Mode:"));
    VideoModeCB = list(VideoGB, "VideoModeCB", {QStringLiteral("Standard"), QStringLiteral("Mode 1"), QStringLiteral("Mode 2")},
                       QStringLiteral("Set mode of video interface"));
    VideoModeCB->setCurrentIndex(0);
    VideoDisplayTimeL = label(VideoGB, "VideoDisplayTimeL", QStringLiteral("Display time: [s]"));
    VideoDisplayTime = new TNumberEntry(VideoGB, QStringLiteral("VideoDisplayTime"), K::Integer, 0, 99, 5);
    hintBoth(VideoDisplayTime, QStringLiteral("Set display time of video interface"));
    // Mode and display time are shown but cannot be edited. They have no handler in
    // connectHandlers either, so the record's values pass through the dialog untouched. The list
    // type is spelled out because the pointers are of different classes and no common type can be
    // deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{VideoModeL, VideoModeCB, VideoDisplayTimeL, VideoDisplayTime})
        w->setEnabled(false);
    auto* video = new QGridLayout(VideoGB);
    video->addWidget(VideoBaudL, 0, 0);
    video->addWidget(VideoBaudCB, 0, 1);
    video->addWidget(VideoModeL, 1, 0);
    video->addWidget(VideoModeCB, 1, 1);
    video->addWidget(VideoDisplayTimeL, 2, 0);
    video->addWidget(VideoDisplayTime, 2, 1);

    PrinterGB = group(this, "PrinterGB", QStringLiteral("Printer settings"), QStringLiteral("Change printer settings"));
    PrinterBaudL = label(PrinterGB, "PrinterBaudL", QStringLiteral("Baud rate:"));
    PrinterBaudCB = list(PrinterGB, "PrinterBaudCB", rateTexts(kSerialRates),
                         QStringLiteral("Set baud rate of printer interface"));
    PrinterModeL = label(PrinterGB, "PrinterModeL", QStringLiteral("Mode:"));
    PrinterModeCB = list(PrinterGB, "PrinterModeCB", {QStringLiteral("Day times"), QStringLiteral("Run times")},
                         QStringLiteral("Set mode of printer interface"));
    PrinterHandshakeCB = checkBox(PrinterGB, "PrinterHandshakeCB", QStringLiteral("Handshake"),
                                  QStringLiteral("Use handshake at printer interface"));
    auto* printer = new QGridLayout(PrinterGB);
    printer->addWidget(PrinterBaudL, 0, 0);
    printer->addWidget(PrinterBaudCB, 0, 1);
    printer->addWidget(PrinterModeL, 1, 0);
    printer->addWidget(PrinterModeCB, 1, 1);
    printer->addWidget(PrinterHandshakeCB, 2, 0, 1, 2);

    DelayTimesGB = group(this, "DelayTimesGB", QStringLiteral("Delay times: [s]"),
                         QStringLiteral("Choose the values for the timing impulse"));
    DelayTimeTPL = label(DelayTimesGB, "DelayTimeTPL", QStringLiteral("Touchpad:"));
    DelayTimeMBL = label(DelayTimesGB, "DelayTimeMBL", QStringLiteral("Buttons:"));
    DelayTimeSBL = label(DelayTimesGB, "DelayTimeSBL", QStringLiteral("Start block:"));
    DelayTimeC0L = label(DelayTimesGB, "DelayTimeC0L", QStringLiteral("Start (C0):"));
    DelayTimeTP = decimal(DelayTimesGB, "DelayTimeTP", 255, 200);
    DelayTimeMB = decimal(DelayTimesGB, "DelayTimeMB", 255, 30);
    DelayTimeSB = decimal(DelayTimesGB, "DelayTimeSB", 255, 15);
    DelayTimeC0 = decimal(DelayTimesGB, "DelayTimeC0", 999, 50);
    hintBoth(DelayTimeTP, QStringLiteral("Choose delay time of touchpad in 1/100sec."));
    hintBoth(DelayTimeMB, QStringLiteral("Choose delay time of manual buttons in 1/100sec."));
    hintBoth(DelayTimeSB, QStringLiteral("Choose delay time of start block in 1/100sec."));
    hintBoth(DelayTimeC0, QStringLiteral("Choose delay time of start in 1/100sec."));
    auto* delays = new QGridLayout(DelayTimesGB);
    // Pairing each label with its entry keeps the two on the same grid row; the loop bound has to
    // match the number of pairs.
    const std::pair<QLabel*, TNumberEntry*> delayRows[] = {
        {DelayTimeTPL, DelayTimeTP}, {DelayTimeMBL, DelayTimeMB}, {DelayTimeSBL, DelayTimeSB}, {DelayTimeC0L, DelayTimeC0}};
    for (int row = 0; row < 4; ++row) {
        delays->addWidget(delayRows[row].first, row, 0);
        delays->addWidget(delayRows[row].second, row, 1);
    }

    InversDelayTimesGB = group(this, "InversDelayTimesGB", QStringLiteral("Inverse delay times: [s]"),
                               QStringLiteral("Choose the values for the inverse edge of timing impulse"));
    InversDelayTimeTPL = label(InversDelayTimesGB, "InversDelayTimeTPL", QStringLiteral("Touchpad:"));
    InversDelayTimeMBL = label(InversDelayTimesGB, "InversDelayTimeMBL", QStringLiteral("Buttons:"));
    InversDelayTimeSBL = label(InversDelayTimesGB, "InversDelayTimeSBL", QStringLiteral("Start block:"));
    InversDelayTimeTP = decimal(InversDelayTimesGB, "InversDelayTimeTP", 999, 15);
    InversDelayTimeMB = decimal(InversDelayTimesGB, "InversDelayTimeMB", 999, 30);
    InversDelayTimeSB = decimal(InversDelayTimesGB, "InversDelayTimeSB", 999, 15);
    hintBoth(InversDelayTimeTP, QStringLiteral("Choose inverse delay time of touchpad in 1/100sec."));
    hintBoth(InversDelayTimeMB, QStringLiteral("Choose inverse delay time of manual buttons in 1/100sec."));
    hintBoth(InversDelayTimeSB, QStringLiteral("Choose inverse delay time of start block in 1/100sec."));
    auto* inverse = new QGridLayout(InversDelayTimesGB);
    const std::pair<QLabel*, TNumberEntry*> inverseRows[] = {
        {InversDelayTimeTPL, InversDelayTimeTP}, {InversDelayTimeMBL, InversDelayTimeMB}, {InversDelayTimeSBL, InversDelayTimeSB}};
    for (int row = 0; row < 3; ++row) {
        inverse->addWidget(inverseRows[row].first, row, 0);
        inverse->addWidget(inverseRows[row].second, row, 1);
    }
    // The empty row below the three entries takes up the spare height, so they stay at the top
    // beside the taller group of four.
    inverse->setRowStretch(3, 1);

    TriggerDirectionGB = group(this, "TriggerDirectionGB", QStringLiteral("Trigger direction:"),
                               QStringLiteral("NO= Normally open; NC= normally closed"));
    const QString tpHint = QStringLiteral("Choose trigger direction for touchpad");
    const QString mbHint = QStringLiteral("Choose trigger direction for manual button");
    TriggerDirectionTPL = label(TriggerDirectionGB, "TriggerDirectionTPL", QStringLiteral("Touchpad:"), tpHint);
    TriggerDirectionMBL = label(TriggerDirectionGB, "TriggerDirectionMBL", QStringLiteral("Buttons:"), tpHint);
    TriggerDirectionSBL = label(TriggerDirectionGB, "TriggerDirectionSBL", QStringLiteral("Start block:"), tpHint);
    TriggerDirectionTPCB = list(TriggerDirectionGB, "TriggerDirectionTPCB", kTriggerDirections, tpHint);
    // The index is the stored value here too. Entries 2 and 3 carry the same texts as 0 and 1 but
    // stand for different stored numbers, so dropping the seeming duplicates would shift the six
    // mixed settings after them.
    TriggerDirectionMBCB = list(TriggerDirectionGB, "TriggerDirectionMBCB",
                                {QStringLiteral("Buttons NO, normally open"), QStringLiteral("Buttons NC, normally closed"),
                                 QStringLiteral("Buttons NO, normally open"), QStringLiteral("Buttons NC, normally closed"),
                                 QStringLiteral("B1+B3=NO; B2=NC"), QStringLiteral("B1=NC, B2+B3=NO"),
                                 QStringLiteral("B1+B2=NC, B3=NO"), QStringLiteral("B3=NC, B1+B2=NO"),
                                 QStringLiteral("B1=NO; B2+B3=NC"), QStringLiteral("B1+B3=NC, B2 NO")},
                                mbHint);
    TriggerDirectionSBCB = list(TriggerDirectionGB, "TriggerDirectionSBCB", kTriggerDirections, mbHint);
    auto* trigger = new QGridLayout(TriggerDirectionGB);
    const std::pair<QLabel*, QComboBox*> triggerRows[] = {{TriggerDirectionTPL, TriggerDirectionTPCB},
                                                          {TriggerDirectionMBL, TriggerDirectionMBCB},
                                                          {TriggerDirectionSBL, TriggerDirectionSBCB}};
    for (int row = 0; row < 3; ++row) {
        trigger->addWidget(triggerRows[row].first, row, 0);
        trigger->addWidget(triggerRows[row].second, row, 1);
    }
    trigger->setRowStretch(3, 1);

    StartsignalHeadsetL = label(this, "StartsignalHeadsetL", QStringLiteral("Length of start signal headset: [1/100s]"));
    StartsignalHeadset = decimal(this, "StartsignalHeadset", 999, 50);
    hintBoth(StartsignalHeadset, QStringLiteral("Choose length of start signal in headset in 1/100 seconds"));
    StartSoundLengthL = label(this, "StartSoundLengthL", QStringLiteral("Start sound length: [1/100s]"));
    StartSoundLength = decimal(this, "StartSoundLength", 999, 20);
    hintBoth(StartSoundLength, QStringLiteral("Choose length of start signal in 1/100 seconds"));
    TimingWindowStartBlocksL = label(this, "TimingWindowStartBlocksL", QStringLiteral("Timing window start blocks [s]:"));
    // This entry counts whole seconds, unlike the decimal ones around it, and so has its own
    // factor of 10000 in the handler and in SetSettings.
    TimingWindowStartBlocks = new TNumberEntry(this, QStringLiteral("TimingWindowStartBlocks"), K::Integer, 0, 99, 2);
    hintBoth(TimingWindowStartBlocks, QStringLiteral("Choose size of timing window in sec."));
    FrequencyStartSignalL = label(this, "FrequencyStartSignalL", QStringLiteral("Frequency start signal [Hz]:"));
    FrequencyStartSignal = new TNumberEntry(this, QStringLiteral("FrequencyStartSignal"), K::Integer, 200, 3000, 1800);
    hintBoth(FrequencyStartSignal, QStringLiteral("Choose the frequency of start signal in Hz"));
    DisplayBaudL = label(this, "DisplayBaudL", QStringLiteral("Baud rate Lumar:"));
    DisplayBaudCB = list(this, "DisplayBaudCB", rateTexts(kSerialRates),
                         QStringLiteral("Set baud rate of display board interface"));
    EventInfoAddressL = label(this, "EventInfoAddressL", QStringLiteral("Event info address"));
    EventInfoAddress = new TNumberEntry(this, QStringLiteral("EventInfoAddress"), K::Integer, 0, 26, 0);
    hintBoth(EventInfoAddress, QStringLiteral("Choose the address of the info display board"));
    EnableSimulatorCB = checkBox(this, "EnableSimulatorCB", QStringLiteral("Enable simulator"),
                                 QStringLiteral("makes simulator visible"));
    EnableManualStartButtonCB = checkBox(this, "EnableManualStartButtonCB", QStringLiteral("Enable manual start"),
                                         QStringLiteral("makes manual startbutton visible"));
    PrintResultAfterEndHeatCB = checkBox(this, "PrintResultAfterEndHeatCB", QStringLiteral("Print result after end heat"),
                                         QStringLiteral("Prints out a result after pressing end heat button"));
    ShowNewRecordCB = checkBox(this, "ShowNewRecordCB", QStringLiteral("Show new record message"),
                               QStringLiteral("Shows a new record message box if there is a new record"));

    DefaultB = button(this, "DefaultB", QStringLiteral("Default"), QStringLiteral("Set advanced settings to default values"));
    CancelB = button(this, "CancelB", QStringLiteral("Cancel"), QStringLiteral("Abort advanced settings"));
    OKB = button(this, "OKB", QStringLiteral("OK"), QStringLiteral("Apply advanced settings"));

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(VideoGB);
    left->addWidget(PrinterGB);
    top->addLayout(left);
    top->addWidget(DelayTimesGB);
    top->addWidget(InversDelayTimesGB);
    top->addWidget(TriggerDirectionGB, 1);

    auto* values = new QGridLayout;
    // The second member is a plain QWidget pointer because the rows mix number entries with a
    // list.
    const std::pair<QLabel*, QWidget*> valueRows[] = {
        {StartsignalHeadsetL, StartsignalHeadset}, {StartSoundLengthL, StartSoundLength},
        {TimingWindowStartBlocksL, TimingWindowStartBlocks}, {FrequencyStartSignalL, FrequencyStartSignal},
        {DisplayBaudL, DisplayBaudCB}, {EventInfoAddressL, EventInfoAddress}};
    for (int i = 0; i < 6; ++i) {
        // Fills the grid column by column, three rows high, with two grid columns for each label
        // and field. Row i = 4, the display baud rate, gets its label at row 1, column 2 and its
        // list at row 1, column 3.
        values->addWidget(valueRows[i].first, i % 3, (i / 3) * 2);
        values->addWidget(valueRows[i].second, i % 3, (i / 3) * 2 + 1);
    }
    auto* switches = new QVBoxLayout;
    for (QCheckBox* box : {EnableSimulatorCB, EnableManualStartButtonCB, PrintResultAfterEndHeatCB, ShowNewRecordCB})
        switches->addWidget(box);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(values);
    bottom->addSpacing(12);
    bottom->addLayout(switches);
    bottom->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(DefaultB);
    buttons->addWidget(OKB);
    buttons->addWidget(CancelB);

    // Only this outermost layout is given the dialog as its parent; the nested ones are adopted
    // through addLayout. The stretch between the settings and the buttons keeps the buttons at the
    // bottom edge when the dialog grows.
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(bottom);
    column->addStretch(1);
    column->addLayout(buttons);
    resize(656, 325);
}

void TAdvancedSettings::connectHandlers()
{
    // OK and Cancel only close the dialog with a different result code. The edits are already in
    // Settings and Cancel does not take them back, so the caller must check that code before using
    // the copy.
    connect(OKB, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelB, &QPushButton::clicked, this, &QDialog::reject);
    connect(DefaultB, &QPushButton::clicked, this, [this] { DefaultBClick(DefaultB); });

    // The activated signal comes only from a choice by the user, not from setCurrentIndex. Filling
    // the lists in SetSettings therefore never writes back, and the -1 of an unlisted rate cannot
    // reach the array as an index.
    connect(VideoBaudCB, &QComboBox::activated, this, [this](int i) { Settings.VideoBaudrate = kVideoRates[i]; });
    connect(PrinterBaudCB, &QComboBox::activated, this, [this](int i) { Settings.PrinterBaudrate = kSerialRates[i]; });
    connect(DisplayBaudCB, &QComboBox::activated, this, [this](int i) { Settings.DisplayBaudrate = kSerialRates[i]; });
    // Stores the list position itself: 0 for day times, 1 for run times.
    connect(PrinterModeCB, &QComboBox::activated, this, [this](int i) { Settings.PrinterRacetime = i; });
    // The handshake field is a number, not a bool, hence its own handler apart from the switches
    // below. Like activated, clicked is not sent when setChecked changes the box.
    connect(PrinterHandshakeCB, &QCheckBox::clicked, this,
            [this](bool checked) { Settings.PrinterHandshake = checked ? 1 : 0; });
    connect(TriggerDirectionTPCB, &QComboBox::activated, this, [this](int i) { Settings.TriggerDirectionTouchpads = i; });
    connect(TriggerDirectionMBCB, &QComboBox::activated, this,
            [this](int i) { Settings.TriggerDirectionManualButtons = i; });
    connect(TriggerDirectionSBCB, &QComboBox::activated, this, [this](int i) { Settings.TriggerDirectionStartBlocks = i; });
    // Each box is paired with a pointer to the record field it controls, so one generic handler
    // serves the four. A new bool switch needs a line here as well as one in SetSettings.
    const std::pair<QCheckBox*, bool TSettings::*> switches[] = {
        {EnableSimulatorCB, &TSettings::EnableSimulator},
        {EnableManualStartButtonCB, &TSettings::EnableStartButton},
        {PrintResultAfterEndHeatCB, &TSettings::PrintProtocolAfterEndHeat},
        {ShowNewRecordCB, &TSettings::ShowNewRecord},
    };
    for (const auto& [box, field] : switches)
        connect(box, &QCheckBox::clicked, this, [this, field](bool checked) { Settings.*field = checked; });

    // The fields in this table are stored in 1/10000 s but edited in hundredths, hence the factor
    // of 100: an entry of 15 is stored as 1500, which is 0.15 s. SetSettings divides by the same
    // factor, and the two must stay in step.
    const std::pair<TNumberEntry*, int TSettings::*> hundredths[] = {
        {DelayTimeTP, &TSettings::DelayTimeTouchpads},
        {DelayTimeMB, &TSettings::DelayTimeManualButtons},
        {DelayTimeSB, &TSettings::DelayTimeStartBlocks},
        {DelayTimeC0, &TSettings::DelayTimeC0},
        {InversDelayTimeTP, &TSettings::DelayTimeTouchpadsInvers},
        {InversDelayTimeMB, &TSettings::DelayTimeManualButtonsInvers},
        {InversDelayTimeSB, &TSettings::DelayTimeStartBlocksInvers},
        {StartsignalHeadset, &TSettings::StartsignalHeadset},
        {StartSoundLength, &TSettings::StartSoundLength},
    };
    for (const auto& [entry, field] : hundredths)
        connect(entry, &TNumberEntry::valueChanged, this, [this, field](int value) { Settings.*field = value * 100; });
    connect(TimingWindowStartBlocks, &TNumberEntry::valueChanged, this,
            [this](int value) { Settings.TimingWindowStartBlocks = value * 10000; });
    connect(FrequencyStartSignal, &TNumberEntry::valueChanged, this,
            [this](int value) { Settings.FrequencyOfStartSignal = value; });
    connect(EventInfoAddress, &TNumberEntry::valueChanged, this, [this](int value) { Settings.EventInfoAddress = value; });
}

void TAdvancedSettings::FormCreate(QObject* Sender)
{
    // Scaling is tied to the dialog being its own sender. A later call that only changes the
    // language has to pass another sender, or the form would go through ScaleForm again.
    if (Sender == this)
        KeTools::ScaleForm(this);
    // An empty QFont drops any font set on the dialog earlier, so it follows the application's
    // font again. This and the texts come before the drop-down list is fitted at the end.
    setFont(QFont());
    language::LoadFormLanguage(this, {}, language::ChosenLanguageFile(),
                               language::AdvancedSettingsSection());
    // These are the nine entries created with the decimal kind; another one added to
    // createControls belongs in this list too.
    for (TNumberEntry* entry : {DelayTimeTP, DelayTimeSB, DelayTimeMB, DelayTimeC0, InversDelayTimeTP,
                                InversDelayTimeSB, InversDelayTimeMB, StartsignalHeadset, StartSoundLength})
        entry->updateMask();
    FitComboDropDown(TriggerDirectionMBCB);
}

// Loads a record in two steps: first the controls, then the copy. Whatever a handler writes into
// Settings while the controls are being filled is replaced by the assignment at the end, so the
// copy comes from the record and not from rounded control values.
TSettings TAdvancedSettings::SetSettings(TSettings settings)
{
    // A rate outside the list leaves the box without a selection, while the copy keeps the stored
    // rate until the user picks another.
    VideoBaudCB->setCurrentIndex(rateEntry(kVideoRates, settings.VideoBaudrate));
    VideoModeCB->setCurrentIndex(settings.VideoMode);
    // Integer division drops what the control cannot show: 25000 appears as 2 seconds.
    VideoDisplayTime->setPosition(settings.VideoDisplayTime / 10000);
    PrinterBaudCB->setCurrentIndex(rateEntry(kSerialRates, settings.PrinterBaudrate));
    PrinterModeCB->setCurrentIndex(settings.PrinterRacetime);
    // Any number other than 0 shows as ticked; a click then stores exactly 1 or 0.
    PrinterHandshakeCB->setChecked(settings.PrinterHandshake != 0);
    TriggerDirectionTPCB->setCurrentIndex(settings.TriggerDirectionTouchpads);
    TriggerDirectionMBCB->setCurrentIndex(settings.TriggerDirectionManualButtons);
    TriggerDirectionSBCB->setCurrentIndex(settings.TriggerDirectionStartBlocks);
    StartsignalHeadset->setPosition(settings.StartsignalHeadset / 100);
    StartSoundLength->setPosition(settings.StartSoundLength / 100);
    TimingWindowStartBlocks->setPosition(settings.TimingWindowStartBlocks / 10000);
    FrequencyStartSignal->setPosition(settings.FrequencyOfStartSignal);
    EnableSimulatorCB->setChecked(settings.EnableSimulator);
    EnableManualStartButtonCB->setChecked(settings.EnableStartButton);
    EventInfoAddress->setPosition(settings.EventInfoAddress);
    DisplayBaudCB->setCurrentIndex(rateEntry(kSerialRates, settings.DisplayBaudrate));
    // The arrows of the touch pads, buttons and start blocks stop at 2.55 s;
    // a longer stored delay is cut to that, so the copy holds what is shown.
    settings = settings::withDelaysCut(std::move(settings));
    // The delays are read only after the cut. A touchpad delay of 30000, or 3 s, has become 25500
    // by now and shows as 255, the top of its range.
    DelayTimeTP->setPosition(settings.DelayTimeTouchpads / 100);
    DelayTimeMB->setPosition(settings.DelayTimeManualButtons / 100);
    DelayTimeSB->setPosition(settings.DelayTimeStartBlocks / 100);
    DelayTimeC0->setPosition(settings.DelayTimeC0 / 100);
    InversDelayTimeTP->setPosition(settings.DelayTimeTouchpadsInvers / 100);
    InversDelayTimeMB->setPosition(settings.DelayTimeManualButtonsInvers / 100);
    InversDelayTimeSB->setPosition(settings.DelayTimeStartBlocksInvers / 100);
    PrintResultAfterEndHeatCB->setChecked(settings.PrintProtocolAfterEndHeat);
    ShowNewRecordCB->setChecked(settings.ShowNewRecord);
    // This has to stay the last step, after the controls are filled. It also leaves the parameter
    // moved from, which is why the result is taken from Settings.
    Settings = std::move(settings);
    return Settings;
}

// Starts from the current copy, so fields that the defaults do not touch keep their values. Going
// through SetSettings updates the controls and the copy together; nothing is final yet, as the
// user can still edit or cancel.
void TAdvancedSettings::DefaultBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    SetSettings(settings::withAdvancedDefaults(Settings));
}
