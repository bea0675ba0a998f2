/*
 * Runs the dialog that sends a text, the day time, a heat's result or a blank to the display
 * boards during an intermission. The constructor builds and connects the widgets; FormCreate then
 * opens the settings store and fills the texts and addresses. RunIntermission copies the caller's
 * lists, installs the callbacks and blocks in exec, while SendDataBClick turns the checked radio
 * button into a call of OnSend. HeatIDs runs parallel to the rows of HeatCB, so the two have to be
 * refilled together.
 */
#include "boards/LumarControlUnit.h"

#include "boards/IntermissionRules.h"
#include "foundations/Constants.h"
#include "foundations/KeFunctions.h"
#include "foundations/KeTools.h"
#include "foundations/RegTools.h"
#include "language/FormLanguage.h"
#include "language/LanguageChoice.h"
#include "language/LanguageLoaders.h"
#include "platform/CodePages.h"
#include "platform/WidgetHint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

TLumarControl* LumarControl = nullptr;

namespace {

// These two strings are the names the values are stored under; after a rewording, values saved
// earlier would no longer be found.
const QString kFixedTextsValue = QStringLiteral("Lumar Text for Intermission Control");
const QString kOnlyFirst3Value = QStringLiteral("Show only first 3 at ranking");
const QString kTimeBlank = QStringLiteral("  :  .  ");

// The position counts: FormCreate makes the first text the opening row of AddressCB and the second
// its closing row.
std::array<QString, 3> intermissionMessages()
{
    return {QStringLiteral("no address"), QStringLiteral("all addresses"), QString()};
}

template <class Widget>
Widget* namedControl(Widget* widget, const char* name, const QString& hint)
{
    widget->setObjectName(QString::fromLatin1(name));
    platform::setHint(widget, hint);
    return widget;
}

} // namespace

// HeatIDs gets its full size here. Later code fills it but doesn't grow it, which is why rows are
// checked against its size.
TLumarControl::TLumarControl(QWidget* parent)
    : QDialog(parent)
    , Messages(intermissionMessages())
    , HeatIDs(MaxNavigationEntries, 0)
{
    setObjectName(QStringLiteral("LumarControl"));
    setWindowTitle(QStringLiteral("Intermission control"));
    platform::setHint(this, QStringLiteral("intermission control for display boards"));
    setProperty("HelpContext", 80);
    resize(413, 401);

    DisplayBoardControlGB = namedControl(new QGroupBox(QStringLiteral("Display board control:"), this),
                                  "DisplayBoardControlGB", QStringLiteral("Control of display board"));
    ShowDayTimeRB = namedControl(new QRadioButton(QStringLiteral("Show daytime"), DisplayBoardControlGB), "ShowDayTimeRB",
                          QStringLiteral("Shows daytime on choosen address"));
    AddressCB = namedControl(new QComboBox(DisplayBoardControlGB), "AddressCB",
                      QStringLiteral("choose address of display board"));
    ShowResultRB = namedControl(new QRadioButton(QStringLiteral("Show result for this Heat:"), DisplayBoardControlGB),
                         "ShowResultRB", QStringLiteral("Sends result to display board"));
    EventCB = namedControl(new QComboBox(DisplayBoardControlGB), "EventCB",
                    QStringLiteral("please choose an event from current meeting"));
    HeatCB = namedControl(new QComboBox(DisplayBoardControlGB), "HeatCB", QStringLiteral("please choose a heat"));
    SendDataB = namedControl(new QPushButton(QStringLiteral("Send now"), DisplayBoardControlGB), "SendDataB",
                      QStringLiteral("Sends choosen data to display board"));
    ClearLumarRB = namedControl(new QRadioButton(QStringLiteral("Clear display board"), DisplayBoardControlGB),
                         "ClearLumarRB", QStringLiteral("Clears whole display to blank"));
    SendTextRB = namedControl(new QRadioButton(QStringLiteral("Send custom text"), DisplayBoardControlGB), "SendTextRB",
                       QStringLiteral("check here to send custom data"));
    NumberME = namedControl(new QLineEdit(DisplayBoardControlGB), "NumberME",
                     QStringLiteral("Enter text or number to display"));
    TimeME = namedControl(new QLineEdit(DisplayBoardControlGB), "TimeME", QStringLiteral("Enter text or time to display"));
    FixTextCB = namedControl(new QComboBox(DisplayBoardControlGB), "FixTextCB",
                      QStringLiteral("choose fixed text or enter text for storage"));
    ShowDPCB = namedControl(new QCheckBox(QStringLiteral("Show : and . on display board"), DisplayBoardControlGB),
                     "ShowDPCB", QStringLiteral("Shows colon and comma on display board: Needed for time"));
    OnlyFirst3CB = namedControl(new QCheckBox(QStringLiteral("Show only first 3"), DisplayBoardControlGB), "OnlyFirst3CB",
                         QStringLiteral("if checked only first 3 competitors are shown"));
    StopB = namedControl(new QPushButton(QStringLiteral("End intermission"), this), "StopB",
                  QStringLiteral("Stop intermission control"));

    // Any character at every position; an empty position reads as a blank.
    NumberME->setInputMask(QStringLiteral("xx; "));
    TimeME->setInputMask(QStringLiteral("xx:xx.xx; "));
    TimeME->setText(kTimeBlank);
    FixTextCB->setEditable(true);
    // The box must not add entries on Enter by itself: FixTextCBKeyDown adds the text and stores
    // the list in one go.
    FixTextCB->setInsertPolicy(QComboBox::NoInsert);
    // In an editable combo box the key presses go to the inner line edit, so the filter sits there
    // and not on the box.
    FixTextCB->lineEdit()->installEventFilter(this);
    ClearLumarRB->setChecked(true);
    // ClearLumarRB was checked before its signal is connected, so updateAddressEnabled doesn't run
    // for it and the matching state is set by hand.
    AddressCB->setEnabled(false);
    // Enter belongs to the fixed-text box: no button takes it.
    StopB->setAutoDefault(false);
    SendDataB->setAutoDefault(false);

    auto* grid = new QGridLayout(DisplayBoardControlGB);
    grid->addWidget(ClearLumarRB, 0, 0, 1, 3);
    grid->addWidget(SendTextRB, 1, 0);
    grid->addWidget(NumberME, 1, 1);
    grid->addWidget(TimeME, 1, 2);
    grid->addWidget(FixTextCB, 2, 1, 1, 2);
    grid->addWidget(ShowDPCB, 3, 1, 1, 2);
    grid->addWidget(ShowDayTimeRB, 4, 0);
    grid->addWidget(AddressCB, 4, 1, 1, 2);
    grid->addWidget(ShowResultRB, 5, 0, 1, 3);
    grid->addWidget(EventCB, 6, 0, 1, 3);
    grid->addWidget(HeatCB, 7, 0, 1, 3);
    grid->addWidget(OnlyFirst3CB, 8, 0, 1, 3);
    grid->addWidget(SendDataB, 9, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(StopB);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DisplayBoardControlGB);
    layout->addLayout(buttons);

    // The handlers are connected once here; the creation handler only fills.
    connect(StopB, &QPushButton::clicked, this, &QDialog::accept);
    connect(SendDataB, &QPushButton::clicked, this, [this] { SendDataBClick(SendDataB); });
    // activated reports a user's choice and not a change made in code, so filling the lists
    // neither checks ShowResultRB nor calls OnEventChange.
    connect(EventCB, &QComboBox::activated, this, [this] { EventCBChange(EventCB); });
    connect(HeatCB, &QComboBox::activated, this, [this] { HeatCBChange(HeatCB); });
    connect(FixTextCB, &QComboBox::textActivated, this, [this] { FixTextCBChange(FixTextCB); });
    connect(FixTextCB->lineEdit(), &QLineEdit::textEdited, this, [this] { FixTextCBChange(FixTextCB); });
    // textEdited is not emitted for setText, so FixTextCBChange can fill TimeME without setting
    // off TimeMEChange.
    connect(NumberME, &QLineEdit::textEdited, this, [this] { NumberMEChange(NumberME); });
    connect(TimeME, &QLineEdit::textEdited, this, [this] { TimeMEChange(TimeME); });
    connect(ShowDPCB, &QCheckBox::clicked, this, [this] { ShowDPCBClick(ShowDPCB); });
    // toggled also fires for setChecked in code, so a handler that checks a radio button for the
    // user updates AddressCB as well.
    connect(ClearLumarRB, &QRadioButton::toggled, this, [this] { ClearLumarRBClick(ClearLumarRB); });
    connect(SendTextRB, &QRadioButton::toggled, this, [this] { SendTextRBClick(SendTextRB); });
    connect(ShowDayTimeRB, &QRadioButton::toggled, this, [this] { ShowDayTimeRBClick(ShowDayTimeRB); });
    connect(ShowResultRB, &QRadioButton::toggled, this, [this] { ShowResultRBClick(ShowResultRB); });
    connect(OnlyFirst3CB, &QCheckBox::toggled, this, [this] { OnlyFirst3CBClick(OnlyFirst3CB); });
}

TLumarControl::~TLumarControl() = default;

// Clears the lists before filling them and resets the callbacks and heat ids, so a repeated call
// starts afresh. The form is scaled just when it is its own sender.
void TLumarControl::FormCreate(QObject* Sender)
{
    if (Sender == this)
        KeTools::ScaleForm(this);
    Tools = std::make_unique<TRegTools>();
    Messages = intermissionMessages();
    language::LoadFormLanguage(this, Messages, language::ChosenLanguageFile(), language::LumarControlSection());

    FixTextCB->clear();
    FixTextCB->addItems(Intermission::FixedTextItems(
        Tools->ReadString(kSettingsKey, kFixedTextsValue, Intermission::DefaultFixedTexts())));
    // Adding items to an empty combo box selects the first one; -1 undoes that, so the edit field
    // starts out empty.
    FixTextCB->setCurrentIndex(-1);
    // A nonzero number means checked, so the default of 3 checks the box when nothing is stored
    // yet; OnlyFirst3CBClick writes 1 or 0.
    OnlyFirst3CB->setChecked(Tools->ReadInteger(kSettingsKey, kOnlyFirst3Value, 3) != 0);

    OnSend = nullptr;
    OnEventChange = nullptr;
    std::fill(HeatIDs.begin(), HeatIDs.end(), 0);
    TimeME->setText(kTimeBlank);

    AddressCB->clear();
    AddressCB->addItem(Messages[0]);
    // SendDataBClick hands the bare row number to AddressOfRow, so the order must hold: row 0 is
    // no address, rows 1 to 32 are the boards and row 33 is all addresses.
    for (int board = 1; board <= 32; ++board)
        AddressCB->addItem(QString::number(board));
    AddressCB->addItem(Messages[1]);
    AddressCB->setCurrentIndex(0);
    FitComboDropDowns(this);
}

void TLumarControl::FormDestroy(QObject*)
{
    // From here on changes to the fixed texts or the box are no longer stored; the methods that
    // write them test Tools first.
    Tools.reset();
}

// When BeginIntermission fails, the dialog isn't shown and the lists and callbacks stay as they
// were. Otherwise EndIntermission follows, whether the dialog is accepted or rejected.
void TLumarControl::RunIntermission(const TIntermission& intermission)
{
    if (!intermission.commands.BeginIntermission())
        return;
    OnSend = intermission.send;
    OnEventChange = intermission.eventChange;

    EventCB->clear();
    for (int i = 0; i < intermission.events.count(); ++i)
        EventCB->addItem(intermission.events.itemText(i));
    EventCB->setCurrentIndex(intermission.events.currentIndex());
    HeatCB->clear();
    for (int i = 0; i < intermission.heats.count(); ++i)
        HeatCB->addItem(intermission.heats.itemText(i));
    HeatCB->setCurrentIndex(intermission.heats.currentIndex());
    // The smallest of the three sizes keeps the copy within both id arrays: with 12 rows, 10 ids
    // and room for more, 10 are copied.
    const size_t copied = std::min({static_cast<size_t>(HeatCB->count()), intermission.heatIds.size(), HeatIDs.size()});
    std::copy_n(intermission.heatIds.begin(), copied, HeatIDs.begin());

    if (intermission.runningTime)
        intermission.runningTime->stop();
    // Blocks until the dialog closes but keeps handling events, so the button handlers and OnSend
    // run inside this call while the running time's timer stands still.
    exec();
    if (intermission.runningTime)
        intermission.runningTime->start();

    intermission.commands.EndIntermission();
    OnSend = nullptr;
    OnEventChange = nullptr;
}

// The label counts by position, so the second heat reads "2. " and its name. A heat beyond the
// size of HeatIDs gets a row but no id, and SendDataBClick refuses to send that row.
void TLumarControl::FillHeatList(const std::vector<HeatResultQuery::THeatItem>& heats)
{
    HeatCB->clear();
    for (size_t i = 0; i < heats.size(); ++i) {
        HeatCB->addItem(QStringLiteral("%1. %2").arg(i + 1).arg(heats[i].name));
        if (i < HeatIDs.size())
            HeatIDs[i] = heats[i].id;
    }
    // With no heats the index stays at -1, and SendDataBClick then sends no result.
    HeatCB->setCurrentIndex(0);
}

// displayText keeps the blanks at empty positions, which text() would drop, so characters stay in
// their columns and the time has 8 of them even when nothing is typed. Windows-1252 turns each
// into one byte.
QByteArray TLumarControl::MaskEditText(const QLineEdit& edit)
{
    return platform::toWindows1252(edit.displayText());
}

void TLumarControl::SendDataBClick(QObject*)
{
    if (!OnSend)
        return;
    // Used by the text and the day time alone. Those two pass clearFirst as false and leave the
    // other outputs as they stand; the blank and the result pass true.
    const char address = Intermission::AddressOfRow(AddressCB->currentIndex());
    if (ClearLumarRB->isChecked()) {
        OnSend(TLumarCommand::ClearLumar, 0, 0, true, "0");
    } else if (SendTextRB->isChecked()) {
        OnSend(TLumarCommand::SendText, address, 0, false,
               Intermission::CustomTextLine(address, MaskEditText(*NumberME), MaskEditText(*TimeME),
                                            ShowDPCB->isChecked()));
    } else if (ShowDayTimeRB->isChecked()) {
        OnSend(TLumarCommand::ShowDayTime, address, 0, false, "0");
    } else if (ShowResultRB->isChecked()) {
        // Without a chosen heat there is no result to send.
        const int row = HeatCB->currentIndex();
        if (row < 0 || row >= static_cast<int>(HeatIDs.size()))
            return;
        OnSend(TLumarCommand::ShowResult, 0, HeatIDs[static_cast<size_t>(row)], true, "0");
    }
}

// Selects the result first, which also disables AddressCB through updateAddressEnabled, and then
// reports the chosen row to the owner.
void TLumarControl::EventCBChange(QObject*)
{
    ShowResultRB->setChecked(true);
    if (OnEventChange)
        OnEventChange(this, EventCB->currentIndex());
}

void TLumarControl::HeatCBChange(QObject*)
{
    ShowResultRB->setChecked(true);
}

void TLumarControl::FixTextCBChange(QObject*)
{
    SendTextRB->setChecked(true);
    TimeME->setText(QString::fromLatin1(
        Intermission::FixedTextToTime(platform::toWindows1252(FixTextCB->currentText()))));
}

void TLumarControl::FixTextCBKeyDown(QObject*, int Key)
{
    // 13 and 46 are the codes eventFilter passes for Enter and Delete. Enter appends the typed
    // text as the last row and selects it.
    if (Key == 13) {
        FixTextCB->addItem(FixTextCB->currentText());
        FixTextCB->setCurrentIndex(FixTextCB->count() - 1);
        storeFixedTexts();
    } else if (Key == 46) {
        // The row is -1 while no entry is selected; then nothing is removed.
        const int row = FixTextCB->currentIndex();
        if (row >= 0 && row < FixTextCB->count())
            FixTextCB->removeItem(row);
        storeFixedTexts();
    }
}

// Writes the whole list as one value, so it has to run after a row has been added or removed.
void TLumarControl::storeFixedTexts()
{
    QStringList items;
    for (int i = 0; i < FixTextCB->count(); ++i)
        items << FixTextCB->itemText(i);
    if (Tools)
        Tools->WriteString(kSettingsKey, kFixedTextsValue, Intermission::StoredFixedTexts(items));
}

void TLumarControl::NumberMEChange(QObject*)
{
    SendTextRB->setChecked(true);
}

void TLumarControl::TimeMEChange(QObject*)
{
    SendTextRB->setChecked(true);
}

void TLumarControl::ShowDPCBClick(QObject*)
{
    SendTextRB->setChecked(true);
}

// Only the custom text and the day time go to a chosen board.
void TLumarControl::updateAddressEnabled()
{
    AddressCB->setEnabled(SendTextRB->isChecked() || ShowDayTimeRB->isChecked());
}

void TLumarControl::ClearLumarRBClick(QObject*) { updateAddressEnabled(); }

void TLumarControl::SendTextRBClick(QObject*) { updateAddressEnabled(); }

void TLumarControl::ShowDayTimeRBClick(QObject*) { updateAddressEnabled(); }

void TLumarControl::ShowResultRBClick(QObject*) { updateAddressEnabled(); }

void TLumarControl::OnlyFirst3CBClick(QObject*)
{
    // Hangs on toggled, so a change of the box made in code is stored just like a click.
    if (Tools)
        Tools->WriteInteger(kSettingsKey, kOnlyFirst3Value, OnlyFirst3CB->isChecked() ? 1 : 0);
}

bool TLumarControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FixTextCB->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            FixTextCBKeyDown(FixTextCB, 13);
        else if (key == Qt::Key_Delete)
            FixTextCBKeyDown(FixTextCB, 46);
    }
    // The key is not swallowed: the edit field still handles it after the list has been changed.
    return QDialog::eventFilter(watched, event);
}
