/*
 * Builds the modal network settings dialog, one tab for each exchange partner or display, and
 * moves its values between widgets and a settings structure. The constructor creates the pages and
 * wires their signals; FormCreate then loads the texts, SetNetworkSettings fills the widgets,
 * showing the dialog fills the share list, and GetNetworkSettings reads everything back. Click and
 * change handlers keep dependent widgets enabled, cleared or coloured to match, and
 * SetNetworkSettings calls many of them itself, because setting a value from code does not always
 * emit a signal. Camera rows live in a table whose rows the helper methods count from 1.
 */
#include "settings/NetworkSettingsUnit.h"

#include "foundations/KeTools.h"
#include "foundations/RegTools.h"
#include "language/FormLanguage.h"
#include "language/LanguageChoice.h"
#include "language/SettingsSections.h"
#include "platform/FileDialogService.h"
#include "platform/FileDialogs.h"
#include "platform/RadioGroup.h"
#include "platform/UpDownEdit.h"
#include "platform/WaitCursor.h"
#include "settings/DialogRules.h"
#include "settings/DialogWidgets.h"
#include "settings/SettingsTable.h"
#include "settings/VexlBoardControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace settings::widgets;
using platform::TNumberEntry;

// Does not own the dialog. The destructor resets it when it still points to the dialog being
// destroyed.
TNetworkSettingsForm* NetworkSettingsForm = nullptr;

namespace {

// Relative to HKEY_LOCAL_MACHINE. The value names under this key are what FormShow offers as share
// names.
const QString kSharesKey = QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares");
// Column 0 holds the "PC n" label, 1 the side (M or T), 2 the first lane, 3 the last lane and 4
// the host. The header texts, the delegate and the read and write loops all rely on this order.
constexpr int kColumns = 5;

// The board sizes in the order of the Board enumeration.
const std::array<const char*, TNetworkSettingsForm::BoardCount> kBoardSizes{"16x2", "21x2", "26x2", "26x5", "26x8"};

// The camera grid's editor: every change of a cell's text while the operator
// types goes through the dialog's cell rule and into the cell at once, so a
// dialog closed with Enter keeps what was typed.
class CameraCellDelegate final : public QStyledItemDelegate {
public:
    // The form is both the QObject parent, which deletes the delegate, and the target of the cell
    // rule, so form_ cannot outlive its object.
    explicit CameraCellDelegate(TNetworkSettingsForm* form)
        : QStyledItemDelegate(form)
        , form_(form)
    {
    }

    // Lets the base class make the editor and then hooks into its typing. The base class still
    // handles the normal commit when editing ends.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // An editor that is not a line edit is returned as it is, without correction while typing.
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            // Row and column are copied now because the index reference is only valid during this
            // call, while the lambda runs later at each keystroke.
            const int row = index.row();
            const int column = index.column();
            // textEdited is emitted for user input only, so the setText below does not call this
            // lambda again. With the editor as context object, the connection ends when the editor
            // is destroyed.
            QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit, row, column](const QString& typed) {
                QString value = typed;
                // The model counts rows from 0 and the form's grid methods count from 1, hence row
                // + 1. The rule changes value in place.
                form_->FotrakStringGridSetEditText(column, row + 1, value);
                // The text is written back only when the rule changed it, since setText moves the
                // cursor to the end and would disturb typing in the middle of a text.
                if (value != typed)
                    edit->setText(value);
                // A cell that was never filled has no item, so the pointer has to be checked.
                if (QTableWidgetItem* item = form_->FotrakStringGrid->item(row, column))
                    item->setText(value);
            });
        }
        return editor;
    }

private:
    TNetworkSettingsForm* form_;
};

// Default texts by index: 0 is the title of the folder dialogs, 1 to 4 are the headings of the
// same-numbered camera columns, and the other five are empty. Reordering them would put texts in
// the wrong places.
std::array<QString, 10> builtInNetworkMessages()
{
    return {QStringLiteral("Please choose Splash exchange directory"), QStringLiteral("(M)ain or (T)urn"),
            QStringLiteral("Lane from"), QStringLiteral("Lane until"), QStringLiteral("Fotrak PC"),
            QString(), QString(), QString(), QString(), QString()};
}

// Qt passes the disabled state down to child widgets, so switching the group box is enough. A
// child that was disabled on its own stays disabled when the group is enabled again.
void enableTree(QWidget* widget, bool enabled)
{
    widget->setEnabled(enabled);
}

} // namespace

// Every page has to exist before the tab loop runs, because the loop names the pages and hands
// them to the tab widget. Texts set here are the built-in ones; FormCreate loads the chosen
// language over them.
TNetworkSettingsForm::TNetworkSettingsForm(QWidget* parent)
    : QDialog(parent)
    , Messages(builtInNetworkMessages())
{
    setObjectName(QStringLiteral("NetworkSettingsForm"));
    setWindowTitle(QStringLiteral("Network settings"));
    setModal(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The create methods return pages without a parent; addTab below gives them to the tab widget,
    // which then deletes them with the dialog.
    Splash = createSplashPage();
    Skorvid = createSkorvidPage();
    EuroconsultTS = createEuroconsultPage();
    FotrakTS = createFotrakPage();
    VEXLTS = createVexlPage();
    HyTekTS = createHyTekPage();
    // Object name and caption are separate columns because they can differ: the page named Skorvid
    // is shown as "Network display".
    const std::tuple<QWidget*, const char*, const char*> pages[] = {
        {Splash, "Splash", "Splash"},          {Skorvid, "Skorvid", "Network display"},
        {EuroconsultTS, "EuroconsultTS", "Euroconsult"}, {FotrakTS, "FotrakTS", "Fotrak"},
        {VEXLTS, "VEXLTS", "VEXL"},            {HyTekTS, "HyTekTS", "Hy-Tek"},
    };
    for (const auto& [page, name, caption] : pages) {
        page->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(page, QString::fromLatin1(caption));
    }

    OKB = button(this, "OKB", QStringLiteral("OK"), {});
    CancelB = button(this, "CancelB", QStringLiteral("Cancel"), {});
    // OK and Cancel only close the dialog with a result. Nothing is stored here; the chosen values
    // have to be fetched with GetNetworkSettings.
    connect(OKB, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelB, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKB);
    buttons->addWidget(CancelB);
    auto* column = new QVBoxLayout(this);
    column->addWidget(PageControl1, 1);
    column->addLayout(buttons);

    // Both file dialogs are created once as children of the form and reused, so each search only
    // sets the file name before running them.
    HyTekScheduleFileOpenDialog = new platform::TOpenDialog(this);
    HyTekScheduleFileOpenDialog->setObjectName(QStringLiteral("HyTekScheduleFileOpenDialog"));
    HyTekScheduleFileOpenDialog->Title = QStringLiteral("Select Hy-Tek scedule file");
    HyTekScheduleFileOpenDialog->Filter = QStringLiteral("Hy-Tek scedule file|*.sch");
    HyTekScheduleFileOpenDialog->DefaultExt = QStringLiteral("sch");
    HyTekScoreboardleFileOpenDialog = new platform::TOpenDialog(this);
    HyTekScoreboardleFileOpenDialog->setObjectName(QStringLiteral("HyTekScoreboardleFileOpenDialog"));
    HyTekScoreboardleFileOpenDialog->Title = QStringLiteral("Select Hy-Tek scoreboard file");
    HyTekScoreboardleFileOpenDialog->Filter = QStringLiteral("Hy-Tek scoreboard file|*.slx");
    HyTekScoreboardleFileOpenDialog->DefaultExt = QStringLiteral("slx");

    installDialogKeys(this);
    resize(560, 400);
}

TNetworkSettingsForm::~TNetworkSettingsForm()
{
    // Another dialog may have been stored in the global pointer in the meantime; only a pointer to
    // this object is cleared, so that one stays reachable.
    if (NetworkSettingsForm == this)
        NetworkSettingsForm = nullptr;
}

// Lays out the Splash page and connects it. Most widgets sit inside the group box, so
// EnableSplashExchangeCBClick can switch them together, while the enabling check box stays outside
// it and remains usable.
QWidget* TNetworkSettingsForm::createSplashPage()
{
    auto* page = new QWidget;
    EnableSplashExchangeCB = checkBox(page, "EnableSplashExchangeCB", QStringLiteral("Enable Splash exchange"), {});
    SplashExchangeGB = group(page, "SplashExchangeGB", QStringLiteral("Splash exchange settings"), {});
    SplashExchangeDirL = label(SplashExchangeGB, "SplashExchangeDirL", QStringLiteral("Exchange dir:"));
    SplashExchangeDirE = new QLineEdit(SplashExchangeGB);
    SplashExchangeDirE->setObjectName(QStringLiteral("SplashExchangeDirE"));
    SplashExchangeDirB = button(SplashExchangeGB, "SplashExchangeDirB", QStringLiteral("Search"), {});
    SplashShareL = label(SplashExchangeGB, "SplashShareL", QStringLiteral("Share name:"));
    SplashShareCB = list(SplashExchangeGB, "SplashShareCB", {}, {});
    SplashAutoImportCB = checkBox(SplashExchangeGB, "SplashAutoImportCB", QStringLiteral("Auto import Splash data"), {});
    SplashAskForAllNamesAutoCB = checkBox(SplashExchangeGB, "SplashAskForAllNamesAutoCB",
                                          QStringLiteral("Import all competitor data in the current event"), {});
    SplashSendStatusAutomaticCB = checkBox(SplashExchangeGB, "SplashSendStatusAutomaticCB",
                                           QStringLiteral("Send status automatic"), {});
    CreateShareB = button(SplashExchangeGB, "CreateShareB", QStringLiteral("Create share"),
                          QStringLiteral("Creates a standard share on the exchange dir"));
    CreateShareB->setVisible(false);

    auto* grid = new QGridLayout(SplashExchangeGB);
    grid->addWidget(SplashExchangeDirL, 0, 0);
    grid->addWidget(SplashExchangeDirE, 0, 1);
    grid->addWidget(SplashExchangeDirB, 0, 2);
    grid->addWidget(SplashShareL, 1, 0);
    grid->addWidget(SplashShareCB, 1, 1);
    grid->addWidget(CreateShareB, 1, 2);
    grid->addWidget(SplashAutoImportCB, 2, 0, 1, 3);
    // The indent shows that this box depends on the automatic import box above it;
    // SplashAutoImportCBClick enforces that dependency.
    auto* indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(SplashAskForAllNamesAutoCB, 1);
    grid->addLayout(indented, 3, 0, 1, 3);
    grid->addWidget(SplashSendStatusAutomaticCB, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    auto* column = new QVBoxLayout(page);
    column->addWidget(EnableSplashExchangeCB);
    column->addWidget(SplashExchangeGB);
    column->addStretch(1);

    // clicked is emitted for user actions but not for setChecked, so code that sets these boxes
    // must call the handlers itself, as SetNetworkSettings does.
    connect(EnableSplashExchangeCB, &QCheckBox::clicked, this, [this] { EnableSplashExchangeCBClick(EnableSplashExchangeCB); });
    connect(SplashAutoImportCB, &QCheckBox::clicked, this, [this] { SplashAutoImportCBClick(SplashAutoImportCB); });
    // activated is emitted only when the user picks an entry. With a signal for index changes,
    // refilling the list in FormShow would overwrite SplashShareName before it could be selected
    // again.
    connect(SplashShareCB, &QComboBox::activated, this, [this] { SplashShareCBChange(SplashShareCB); });
    connect(SplashExchangeDirB, &QPushButton::clicked, this, [this] { SplashExchangeDirBClick(SplashExchangeDirB); });
    connect(CreateShareB, &QPushButton::clicked, this, [this] { CreateShareBClick(CreateShareB); });
    return page;
}

// Lays out the network display page. Its two group boxes follow the enabling check box through
// EnableSkorvidCBClick.
QWidget* TNetworkSettingsForm::createSkorvidPage()
{
    auto* page = new QWidget;
    EnableSkorvidCB = checkBox(page, "EnableSkorvidCB", QStringLiteral("Enable display via network"), {});
    SkorvidNetworkSettingsGB = group(page, "SkorvidNetworkSettingsGB", QStringLiteral("Network settings"), {});
    BroadcastSkorvidRB = radio(SkorvidNetworkSettingsGB, "BroadcastSkorvidRB", QStringLiteral("Broadcast in the network"), {});
    SendOnlyLocalSkorvidRB = radio(SkorvidNetworkSettingsGB, "SendOnlyLocalSkorvidRB", QStringLiteral("Send only local"), {});
    auto* network = new QVBoxLayout(SkorvidNetworkSettingsGB);
    network->addWidget(BroadcastSkorvidRB);
    network->addWidget(SendOnlyLocalSkorvidRB);

    SkorvidDisplaySettingsGB = group(page, "SkorvidDisplaySettingsGB", QStringLiteral("Display settings"), {});
    SkorvidDisplayTimeL = label(SkorvidDisplaySettingsGB, "SkorvidDisplayTimeL", QStringLiteral("Intermediates:"));
    SkorvidDisplayTime = new TNumberEntry(SkorvidDisplaySettingsGB, QStringLiteral("SkorvidDisplayTime"),
                                          TNumberEntry::Kind::Integer, 0, 99, 5);
    SkorvidReactionTimeL = label(SkorvidDisplaySettingsGB, "SkorvidReactionTimeL", QStringLiteral("Reaction times:"));
    SkorvidReactionTime = new TNumberEntry(SkorvidDisplaySettingsGB, QStringLiteral("SkorvidReactionTime"),
                                           TNumberEntry::Kind::Integer, 0, 99, 5);
    auto* display = new QGridLayout(SkorvidDisplaySettingsGB);
    display->addWidget(SkorvidDisplayTimeL, 0, 0);
    display->addWidget(SkorvidDisplayTime, 0, 1);
    display->addWidget(SkorvidReactionTimeL, 1, 0);
    display->addWidget(SkorvidReactionTime, 1, 1);
    display->setColumnStretch(2, 1);

    auto* column = new QVBoxLayout(page);
    column->addWidget(EnableSkorvidCB);
    column->addWidget(SkorvidNetworkSettingsGB);
    column->addWidget(SkorvidDisplaySettingsGB);
    column->addStretch(1);
    // toggled also fires when code changes the state, but not when the new state equals the old
    // one. SetNetworkSettings therefore still calls the handler directly.
    connect(EnableSkorvidCB, &QCheckBox::toggled, this, [this] { EnableSkorvidCBClick(EnableSkorvidCB); });
    return page;
}

// Lays out the Euroconsult page. FormCreate hides its tab, yet the widgets stay alive and carry
// their values from SetNetworkSettings to GetNetworkSettings.
QWidget* TNetworkSettingsForm::createEuroconsultPage()
{
    auto* page = new QWidget;
    EnableEuroconsultExchangeCB = checkBox(page, "EnableEuroconsultExchangeCB",
                                           QStringLiteral("Enable Euroconsult exchange"), {});
    EuroconsultExchangeGB = group(page, "EuroconsultExchangeGB", QStringLiteral("Euroconsult exchange settings"), {});
    EuroconsultUDPReceivePortL = label(EuroconsultExchangeGB, "EuroconsultUDPReceivePortL", QStringLiteral("UDP receive port:"));
    EuroconsultUDPReceivePort = new TNumberEntry(EuroconsultExchangeGB, QStringLiteral("EuroconsultUDPReceivePort"),
                                                 TNumberEntry::Kind::Integer, 1, 32767, 4460);
    EuroconsultUDPSendPortL = label(EuroconsultExchangeGB, "EuroconsultUDPSendPortL", QStringLiteral("UDP send port:"));
    EuroconsultUDPSendPort = new TNumberEntry(EuroconsultExchangeGB, QStringLiteral("EuroconsultUDPSendPort"),
                                              TNumberEntry::Kind::Integer, 1, 32767, 4461);
    EuroconsultAutoImportCB = checkBox(EuroconsultExchangeGB, "EuroconsultAutoImportCB",
                                       QStringLiteral("Auto import Euroconsult data"), {});
    EuroconsultSendStatusAutomaticCB = checkBox(EuroconsultExchangeGB, "EuroconsultSendStatusAutomaticCB",
                                                QStringLiteral("Send status automatically"), {});
    auto* grid = new QGridLayout(EuroconsultExchangeGB);
    grid->addWidget(EuroconsultUDPReceivePortL, 0, 0);
    grid->addWidget(EuroconsultUDPReceivePort, 0, 1);
    grid->addWidget(EuroconsultUDPSendPortL, 1, 0);
    grid->addWidget(EuroconsultUDPSendPort, 1, 1);
    grid->addWidget(EuroconsultAutoImportCB, 2, 0, 1, 2);
    grid->addWidget(EuroconsultSendStatusAutomaticCB, 3, 0, 1, 2);
    auto* column = new QVBoxLayout(page);
    column->addWidget(EnableEuroconsultExchangeCB);
    column->addWidget(EuroconsultExchangeGB);
    column->addStretch(1);
    connect(EnableEuroconsultExchangeCB, &QCheckBox::toggled, this,
            [this] { EnableEuroconsultExchangeCBClick(EnableEuroconsultExchangeCB); });
    return page;
}

// Builds the camera table, its buttons and the recording options. The table starts with one blank
// row, which stands for "no cameras".
QWidget* TNetworkSettingsForm::createFotrakPage()
{
    auto* page = new QWidget;
    FotrakStringGrid = new QTableWidget(1, kColumns, page);
    FotrakStringGrid->setObjectName(QStringLiteral("FotrakStringGrid"));
    FotrakStringGrid->verticalHeader()->hide();
    FotrakStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without this delegate the text would reach the cell only when editing ends, and the lane and
    // side rule would not be applied.
    FotrakStringGrid->setItemDelegate(new CameraCellDelegate(this));
    FotrakStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FotrakStringGrid->horizontalHeader()->setStretchLastSection(true);
    // Header items are created empty here because FormCreate sets their texts through
    // horizontalHeaderItem, which returns null for a column without an item.
    for (int column = 0; column < kColumns; ++column)
        FotrakStringGrid->setHorizontalHeaderItem(column, new QTableWidgetItem(QString()));
    // Gives the single row its empty cells, so that GET_FotrakCount reports 0 from the start.
    SET_FotrakCount(0);
    AddFotrakB = button(page, "AddFotrakB", QStringLiteral("Add"), {});
    DelFotrakB = button(page, "DelFotrakB", QStringLiteral("Del"), {});
    FotrakRecordingEnabled = checkBox(page, "FotrakRecordingEnabled", QStringLiteral("Enable Fotrak recording"), {});
    FotrakRecordOnlyLastTouch = checkBox(page, "FotrakRecordOnlyLastTouch", QStringLiteral("Record only finish touch"), {});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddFotrakB);
    buttons->addWidget(DelFotrakB);
    buttons->addStretch(1);
    auto* column = new QVBoxLayout(page);
    column->addWidget(FotrakStringGrid, 1);
    column->addLayout(buttons);
    column->addWidget(FotrakRecordingEnabled);
    column->addWidget(FotrakRecordOnlyLastTouch);
    connect(AddFotrakB, &QPushButton::clicked, this, [this] { AddFotrakBClick(AddFotrakB); });
    connect(DelFotrakB, &QPushButton::clicked, this, [this] { DelFotrakBClick(DelFotrakB); });
    connect(FotrakRecordingEnabled, &QCheckBox::toggled, this,
            [this] { FotrakRecordingEnabledClick(FotrakRecordingEnabled); });
    return page;
}

// Creates the same set of widgets once per board size and stores them in VEXLRows under the Board
// value. The handlers take that value, so one handler serves all boards.
QWidget* TNetworkSettingsForm::createVexlPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int board = 0; board < BoardCount; ++board) {
        const QString size = QString::fromLatin1(kBoardSizes[static_cast<std::size_t>(board)]);
        // Inserts the size into an object name, for example "IP_VEXL%1E" with 16x2 gives
        // "IP_VEXL16x2E". The result is a temporary byte array, so a constData pointer taken from
        // it is valid only within the same statement.
        const auto name = [&size](const char* pattern) { return QString::fromLatin1(pattern).arg(size).toLatin1(); };
        VexlRow& row = VEXLRows[static_cast<std::size_t>(board)];
        row.enable = checkBox(page, name("EnableVEXL%1CB").constData(), QStringLiteral("Enable VEXL %1 char").arg(size), {});
        row.addressLabel = label(page, name("IP_VEXL%1L").constData(), QStringLiteral("IP address of VEXL:"));
        row.address = new QLineEdit(QStringLiteral("127.0.0.1"), page);
        row.address->setObjectName(QString::fromLatin1(name("IP_VEXL%1E")));
        // IP_VEXLEKeyUp colours this field white or red through its palette.
        row.address->setAutoFillBackground(true);
        row.address->setMinimumWidth(120);
        row.mode = new platform::TRadioGroup(page);
        row.mode->setObjectName(QString::fromLatin1(name("VEXL%1ModeGB")));
        row.mode->setItems({QStringLiteral("Advertising"), QStringLiteral("Race mode")});
        // Puts the two mode choices side by side. If the group's layout is not a box layout, its
        // direction is left alone.
        auto* modeLayout = qobject_cast<QBoxLayout*>(row.mode->layout());
        if (modeLayout)
            modeLayout->setDirection(QBoxLayout::LeftToRight);
        row.brightnessLabel = label(page, name("Brightness_VEXL%1L").constData(), QStringLiteral("Brightness"));
        row.brightness = new QSlider(Qt::Horizontal, page);
        row.brightness->setObjectName(QString::fromLatin1(name("Brightness_VEXL%1TB")));
        row.brightness->setRange(0, 99);
        row.brightness->setValue(9);
        row.brightness->setMinimumWidth(80);

        // Each board takes two grid rows: board 0 uses rows 0 and 1, board 3 uses rows 6 and 7.
        // The mode group spans both, while the address and brightness share the second.
        const int r = board * 2;
        grid->addWidget(row.enable, r, 0, 1, 2);
        grid->addWidget(row.addressLabel, r + 1, 0);
        grid->addWidget(row.address, r + 1, 1);
        grid->addWidget(row.mode, r, 2, 2, 1);
        grid->addWidget(row.brightnessLabel, r + 1, 3);
        grid->addWidget(row.brightness, r + 1, 4);

        // A copy of the board value is captured; the loop variable no longer exists when the
        // signals arrive.
        const auto which = static_cast<Board>(board);
        connect(row.enable, &QCheckBox::clicked, this, [this, which] { EnableVEXLCBClick(which); });
        connect(row.mode, &platform::TRadioGroup::itemIndexChanged, this, [this, which] { VEXLModeGBClick(which); });
        // Connected after the range and start value are set, so building the page does not call
        // the handler.
        connect(row.brightness, &QSlider::valueChanged, this, [this, which] { Brightness_VEXLTBChange(which); });
        connect(row.address, &QLineEdit::textEdited, this, [this, which] { IP_VEXLEKeyUp(which); });
        // The enabling box starts unchecked and clicked has not been emitted, so the matching
        // disabled state is set by hand. EnableVEXLCBClick switches the same five widgets.
        for (QWidget* w : std::initializer_list<QWidget*>{row.addressLabel, row.address, row.mode, row.brightnessLabel,
                                                          row.brightness})
            w->setEnabled(false);
    }
    grid->setColumnStretch(4, 1);
    // The row below the last board takes all spare height, which keeps the boards together at the
    // top.
    grid->setRowStretch(BoardCount * 2, 1);
    return page;
}

// Lays out the Hy-Tek page. The exchange folder governs the two automatic boxes, so its change
// handler is the central one here.
QWidget* TNetworkSettingsForm::createHyTekPage()
{
    auto* page = new QWidget;
    HyTekExchangeGB = group(page, "HyTekExchangeGB", QStringLiteral("Hy-Tek Generic File Sharing Exchange settings"), {});
    HyTekAutoImportCB = checkBox(HyTekExchangeGB, "HyTekAutoImportCB", QStringLiteral("Auto import start list"), {});
    // Stays disabled until HyTekExchangeDirEChange finds an existing folder.
    HyTekAutoImportCB->setEnabled(false);
    HyTekAutoResultCB = checkBox(HyTekExchangeGB, "HyTekAutoResultCB", QStringLiteral("Create result automatically"), {});
    const auto edit = [](QWidget* parent, const char* name) {
        auto* result = new QLineEdit(parent);
        result->setObjectName(QString::fromLatin1(name));
        return result;
    };
    HyTekExchangeDirL = label(HyTekExchangeGB, "HyTekExchangeDirL", QStringLiteral("Exchange dir:"));
    HyTekExchangeDirE = edit(HyTekExchangeGB, "HyTekExchangeDirE");
    HyTekExchangeDirB = button(HyTekExchangeGB, "HyTekExchangeDirB", QStringLiteral("Search"), {});
    HyTekScheduleFileL = label(HyTekExchangeGB, "HyTekScheduleFileL", QStringLiteral("Schedule file:"));
    HyTekScheduleFileE = edit(HyTekExchangeGB, "HyTekScheduleFileE");
    HyTekScheduleFileSearchB = button(HyTekExchangeGB, "HyTekScheduleFileSearchB", QStringLiteral("Search"), {});
    HyTekScoreBoardFileL = label(HyTekExchangeGB, "HyTekScoreBoardFileL", QStringLiteral("Scoreboard file:"));
    HyTekScoreBoardFileE = edit(HyTekExchangeGB, "HyTekScoreBoardFileE");
    HyTekScoreBoardFileSearchB = button(HyTekExchangeGB, "HyTekScoreBoardFileSearchB", QStringLiteral("Search"), {});
    HyTekGenericFormatGB = new platform::TRadioGroup(HyTekExchangeGB);
    HyTekGenericFormatGB->setObjectName(QStringLiteral("HyTekGenericFormatGB"));
    HyTekGenericFormatGB->setTitle(QStringLiteral("Generic exchange format"));
    HyTekGenericFormatGB->setItems({QStringLiteral("Standard"), QStringLiteral("Format version 2")});
    auto* grid = new QGridLayout(HyTekExchangeGB);
    grid->addWidget(HyTekAutoImportCB, 0, 0, 1, 3);
    grid->addWidget(HyTekAutoResultCB, 1, 0, 1, 3);
    const std::tuple<QLabel*, QLineEdit*, QPushButton*> rows[] = {
        {HyTekExchangeDirL, HyTekExchangeDirE, HyTekExchangeDirB},
        {HyTekScheduleFileL, HyTekScheduleFileE, HyTekScheduleFileSearchB},
        {HyTekScoreBoardFileL, HyTekScoreBoardFileE, HyTekScoreBoardFileSearchB},
    };
    // Rows 0 and 1 hold the check boxes, so the three path lines go to rows 2 to 4 and the format
    // group to row 5.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(std::get<0>(rows[i]), i + 2, 0);
        grid->addWidget(std::get<1>(rows[i]), i + 2, 1);
        grid->addWidget(std::get<2>(rows[i]), i + 2, 2);
    }
    grid->addWidget(HyTekGenericFormatGB, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    auto* column = new QVBoxLayout(page);
    column->addWidget(HyTekExchangeGB);
    column->addStretch(1);
    connect(HyTekExchangeDirB, &QPushButton::clicked, this, [this] { HyTekExchangeDirBClick(HyTekExchangeDirB); });
    // textChanged covers typing as well as setText, so a folder chosen with the search button also
    // updates the automatic boxes.
    connect(HyTekExchangeDirE, &QLineEdit::textChanged, this, [this] { HyTekExchangeDirEChange(HyTekExchangeDirE); });
    connect(HyTekScheduleFileSearchB, &QPushButton::clicked, this,
            [this] { HyTekScheduleFileSearchBClick(HyTekScheduleFileSearchB); });
    connect(HyTekScoreBoardFileSearchB, &QPushButton::clicked, this,
            [this] { HyTekScoreBoardFileSearchBClick(HyTekScoreBoardFileSearchB); });
    return page;
}

// Prepares the texts and the start state after construction. It can be called again: Tools is
// created only when absent, and the messages are set back to their defaults before the language is
// loaded.
void TNetworkSettingsForm::FormCreate(QObject* Sender)
{
    if (!Tools)
        Tools = std::make_unique<TRegTools>();
    // Scaling runs only when the dialog passes itself as Sender; a call with another sender renews
    // the texts without scaling.
    if (Sender == this)
        KeTools::ScaleForm(this);
    // Starts from the built-in texts, so messages from an earlier language load do not remain.
    Messages = builtInNetworkMessages();
    language::LoadFormLanguage(this, Messages, language::ChosenLanguageFile(),
                               language::NetworkSettingsFormSection());
    // Brings the group into line with its check box, whose toggled signal has not fired if the
    // state never changed.
    EnableEuroconsultExchangeCBClick(this);
    // Hides the tab only; the page stays in the tab widget and keeps its index.
    PageControl1->setTabVisible(PageControl1->indexOf(EuroconsultTS), false);
    PageControl1->setCurrentWidget(Splash);
    // The headings have to be set after the language is loaded, because they come from Messages 1
    // to 4. Column 0, with the PC labels, keeps an empty heading.
    for (int column = 1; column <= 4; ++column)
        FotrakStringGrid->horizontalHeaderItem(column)->setText(Messages[static_cast<std::size_t>(column)]);
}

// Releases the registry helper. FormShow tolerates its absence, and FormCreate makes a new one.
void TNetworkSettingsForm::FormDestroy(QObject* Sender)
{
    Q_UNUSED(Sender);
    Tools.reset();
}

// The share list is filled before the base class handles the event, and is read again at every
// show event, so shares added in the meantime appear.
void TNetworkSettingsForm::showEvent(QShowEvent* event)
{
    FormShow(this);
    QDialog::showEvent(event);
}

void TNetworkSettingsForm::FormShow(QObject* Sender)
{
    Q_UNUSED(Sender);
    QStringList names;
    // A share source that has been set takes precedence, and the registry is then not read at all.
    // With neither source nor Tools the list simply stays empty.
    if (shareSource_)
        names = shareSource_();
    else if (Tools)
        Tools->GetValueNames(HKEY_LOCAL_MACHINE, kSharesKey, names);
    // Windows marks hidden and administrative shares such as C$ with a dollar sign. The test finds
    // the sign anywhere in the name, not just at the end.
    names.removeIf([](const QString& name) { return name.contains(QLatin1Char('$')); });
    SplashShareCB->clear();
    SplashShareCB->addItems(names);
    // MatchFixedString ignores case, so a stored "results" selects the share "Results". A name
    // that is not in the list gives -1 and selects nothing, but SplashShareName keeps its value
    // and is still returned by GetNetworkSettings.
    SplashShareCB->setCurrentIndex(SplashShareCB->findText(SplashShareName, Qt::MatchFixedString));
}

// --- Splash, display library, Euroconsult -----------------------------------

void TNetworkSettingsForm::EnableSplashExchangeCBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    enableTree(SplashExchangeGB, EnableSplashExchangeCB->isChecked());
    // The box for all competitor data depends on this check box too, so its own rule has to run
    // after the group has been switched.
    SplashAutoImportCBClick(Sender);
}

void TNetworkSettingsForm::SplashAutoImportCBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Importing all competitor data makes sense only with automatic import, so switching that off
    // also removes the tick. Switching it on again does not bring the tick back.
    if (!SplashAutoImportCB->isChecked())
        SplashAskForAllNamesAutoCB->setChecked(false);
    // Both conditions are needed: the box has its own enabled flag, which this handler sets from
    // the automatic import and the exchange as a whole.
    SplashAskForAllNamesAutoCB->setEnabled(SplashAutoImportCB->isChecked() && EnableSplashExchangeCB->isChecked());
}

void TNetworkSettingsForm::SplashShareCBChange(QObject* Sender)
{
    Q_UNUSED(Sender);
    // The name is kept in this field and not read from the list later, so a configured share that
    // the list does not contain survives OK.
    SplashShareName = SplashShareCB->currentText();
}

void TNetworkSettingsForm::SplashExchangeDirBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    const QString folder = platform::fileDialogService().getExistingDirectory(Messages[0], SplashExchangeDirE->text());
    // An empty result means the user cancelled; the folder entered before is then kept. Qt returns
    // forward slashes, which are converted for display.
    if (!folder.isEmpty())
        SplashExchangeDirE->setText(QDir::toNativeSeparators(folder));
}

void TNetworkSettingsForm::CreateShareBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // The wait cursor lasts until this object goes out of scope, which includes the refill of the
    // share list.
    const platform::WaitCursor waiting;
    const QString folder = SplashExchangeDirE->text();
    // Acts only with an existing folder and a share creator that has been set; otherwise the click
    // changes nothing.
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && shareCreator_) {
        shareCreator_(QStringLiteral("Tarvelon"), folder);
        // The name has to be stored before FormShow runs, because FormShow selects the list entry
        // that matches it.
        SplashShareName = QStringLiteral("Tarvelon");
        FormShow(this);
    }
}

void TNetworkSettingsForm::EnableSkorvidCBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // One check box controls two separate groups, so both are switched from the same value.
    const bool enabled = EnableSkorvidCB->isChecked();
    enableTree(SkorvidNetworkSettingsGB, enabled);
    enableTree(SkorvidDisplaySettingsGB, enabled);
}

void TNetworkSettingsForm::EnableEuroconsultExchangeCBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Runs from the toggled signal, from FormCreate and from SetNetworkSettings, so it reads the
    // check box and does not rely on the sender.
    enableTree(EuroconsultExchangeGB, EnableEuroconsultExchangeCB->isChecked());
}

// --- cameras -----------------------------------------------------------------

QString TNetworkSettingsForm::cell(int row, int column) const
{
    // Rows count from 1 here and from 0 in the table, so cell(1, 0) reads the table's row 0. A
    // cell that has no item yet reads as empty text.
    const QTableWidgetItem* item = FotrakStringGrid->item(row - 1, column);
    return item ? item->text() : QString();
}

// Writes one cell with the row counted from 1, creating its item on first use. It goes past the
// delegate, so the cell rule is not applied to texts set this way.
void TNetworkSettingsForm::setCell(int row, int column, const QString& text)
{
    QTableWidgetItem* item = FotrakStringGrid->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        // Leaving out the editable flag makes the label column read-only. The label must not be
        // typed over, because GET_FotrakCount uses it to recognise the blank row.
        if (column == 0)
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The table takes ownership of the item, so it is not deleted here.
        FotrakStringGrid->setItem(row - 1, column, item);
    }
    item->setText(text);
}

// The label follows the row's position, so row 3 shows "PC 3". It has to be renewed when rows
// above it are removed.
void TNetworkSettingsForm::setCameraRowLabel(int row)
{
    setCell(row, 0, QStringLiteral("PC %1").arg(row));
}

// The table never shrinks below one row through these methods, so a single row without a label
// counts as no camera. One row labelled "PC 1" gives 1, the same row without the label gives 0.
int TNetworkSettingsForm::GET_FotrakCount() const
{
    const int rows = FotrakStringGrid->rowCount();
    if (rows == 1 && cell(1, 0).isEmpty())
        return 0;
    return rows;
}

// Sets the number of camera rows and labels them. Added rows get only their label; the caller
// fills the other cells.
void TNetworkSettingsForm::SET_FotrakCount(int count)
{
    if (count > 0) {
        FotrakStringGrid->setRowCount(count);
    } else {
        // For no cameras one row remains and all its cells are emptied, the label included, which
        // GET_FotrakCount reads as 0.
        FotrakStringGrid->setRowCount(1);
        for (int column = 0; column < kColumns; ++column)
            setCell(1, column, QString());
    }
    // With a count of 0 the loop does not run, so the blank row stays without a label.
    for (int row = 1; row <= count; ++row)
        setCameraRowLabel(row);
}

void TNetworkSettingsForm::AddFotrakBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // At the limit the click is ignored, before any row is added.
    if (GET_FotrakCount() >= settings::maxCameras)
        return;
    int row = FotrakStringGrid->rowCount();
    // A last row with a label is in use, so a new one is appended. A blank row is reused: the
    // first camera fills row 1, the second makes the table two rows long.
    if (!cell(row, 0).isEmpty()) {
        FotrakStringGrid->setRowCount(row + 1);
        ++row;
    }
    setCameraRowLabel(row);
    setCell(row, 1, QStringLiteral("M"));
    // A new camera covers all lanes of the pool. With CountLanesFrom 0 and NumberOfLanes 10 it
    // runs from lane 0 to lane 9, with 1 and 8 from lane 1 to lane 8.
    setCell(row, 2, QString::number(CountLanesFrom));
    setCell(row, 3, QString::number(CountLanesFrom + NumberOfLanes - 1));
    setCell(row, 4, settings::kDefaultCameraHost);
}

void TNetworkSettingsForm::DelFotrakBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    QList<int> rows;
    // The selection lists cells, not rows: one selected row yields up to five indexes, so each row
    // number is collected once.
    for (const QModelIndex& index : FotrakStringGrid->selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row()))
            rows << index.row();
    }
    // Without a selection the row of the current cell is deleted. A current row of -1 means there
    // is none, and nothing happens.
    if (rows.isEmpty() && FotrakStringGrid->currentRow() >= 0)
        rows << FotrakStringGrid->currentRow();
    // Rows are removed from the bottom up, because each removal shifts the rows below it. For rows
    // 1 and 3, removing 1 first would turn row 3 into row 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) {
        if (FotrakStringGrid->rowCount() >= 2) {
            FotrakStringGrid->removeRow(row);
        } else {
            // The last remaining row is emptied and not removed. When all rows are selected, the
            // descending order makes this row 0, and the count then becomes 0.
            for (int column = 0; column < kColumns; ++column)
                setCell(1, column, QString());
        }
    }
    // Closes the gaps in the numbering: after deleting PC 2 of three, the former PC 3 is labelled
    // PC 2. A blank row gives the count 0 and gets no label.
    const int count = GET_FotrakCount();
    for (int row = 1; row <= count; ++row)
        setCameraRowLabel(row);
    FotrakStringGrid->clearSelection();
}

void TNetworkSettingsForm::FotrakRecordingEnabledClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Only the enabled state changes; the tick remains and is still returned by
    // GetNetworkSettings.
    FotrakRecordOnlyLastTouch->setEnabled(FotrakRecordingEnabled->isChecked());
}

void TNetworkSettingsForm::FotrakStringGridSetEditText(int column, int row, QString& value)
{
    Q_UNUSED(row);
    // The rule depends on the column and the current lane range, not on the row. The corrected
    // text goes back through the reference, and the delegate compares it with what was typed.
    value = settings::correctedCameraCell(column, value, CountLanesFrom, NumberOfLanes);
}

// --- VEXL boards -----------------------------------------------------------

void TNetworkSettingsForm::EnableVEXLCBClick(Board board)
{
    const VexlRow& row = VEXLRows[board];
    const bool enabled = row.enable->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{row.addressLabel, row.address, row.mode, row.brightnessLabel,
                                                      row.brightness})
        w->setEnabled(enabled);
    // A board without a live control has a null entry here. With one, the change takes effect at
    // once, not only after OK.
    if (settings::VexlBoardControl* live = boards_[board])
        live->setEnabled(enabled);
    // The enabled flag is part of the address comparison, so switching a board on or off needs a
    // new check even though no address was edited.
    IP_VEXLEKeyUp(board);
}

void TNetworkSettingsForm::VEXLModeGBClick(Board board)
{
    // Modes count from 1 and list entries from 0: "Advertising" is sent as 1, "Race mode" as 2,
    // and no selection (-1) as 0.
    if (settings::VexlBoardControl* live = boards_[board])
        live->setRaceMode(VEXLRows[board].mode->itemIndex() + 1);
}

void TNetworkSettingsForm::Brightness_VEXLTBChange(Board board)
{
    // Brightness goes straight to the live board. SetNetworkSettings and GetNetworkSettings do not
    // carry it.
    if (settings::VexlBoardControl* live = boards_[board])
        live->setBrightness(VEXLRows[board].brightness->value());
}

void TNetworkSettingsForm::IP_VEXLEKeyUp(Board board)
{
    // Copies the field's palette and changes only its base colour, so its other colours are kept.
    const auto paint = [](QLineEdit* edit, const QColor& colour) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, colour);
        edit->setPalette(palette);
    };
    // The field starts out white, and only the result of the check below can turn it red again.
    paint(VEXLRows[board].address, Qt::white);
    QList<settings::BoardAddress> addresses;
    // The addresses are collected in the order of VEXLRows, so a board number returned by the
    // check is also the index of its row.
    for (const VexlRow& row : VEXLRows)
        addresses << settings::BoardAddress{row.enable->isChecked(), row.address->text()};
    for (int red : settings::duplicateAddressBoards(addresses, board))
        paint(VEXLRows[static_cast<std::size_t>(red)].address, Qt::red);
}

// --- Hy-Tek -------------------------------------------------------------------

void TNetworkSettingsForm::HyTekExchangeDirBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    QString folder = platform::fileDialogService().getExistingDirectory(Messages[0], HyTekExchangeDirE->text());
    if (folder.isEmpty())
        return;
    folder = QDir::toNativeSeparators(folder);
    // When the text changes, this triggers HyTekExchangeDirEChange, which enables the automatic
    // boxes for the new folder.
    HyTekExchangeDirE->setText(folder);
    const QString separator = QDir::separator();
    // Only empty file fields get a default name, so a path the user chose is kept. With the folder
    // D:\Meet the schedule file becomes D:\Meet\generic.sch.
    if (HyTekScheduleFileE->text().isEmpty())
        HyTekScheduleFileE->setText(folder + separator + QStringLiteral("generic.sch"));
    if (HyTekScoreBoardFileE->text().isEmpty())
        HyTekScoreBoardFileE->setText(folder + separator + QStringLiteral("startlist.slx"));
}

void TNetworkSettingsForm::HyTekExchangeDirEChange(QObject* Sender)
{
    Q_UNUSED(Sender);
    const QString folder = HyTekExchangeDirE->text();
    // The folder must exist at this moment; a path that names a file does not count.
    const bool exists = !folder.isEmpty() && QFileInfo(folder).isDir();
    for (QCheckBox* box : {HyTekAutoResultCB, HyTekAutoImportCB}) {
        // An existing folder enables the boxes but does not tick them. A folder that cannot be
        // found disables and clears them, and this is evaluated at each change of the text, typing
        // included.
        box->setEnabled(exists);
        if (!exists)
            box->setChecked(false);
    }
}

void TNetworkSettingsForm::HyTekScheduleFileSearchBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // The dialog starts from the current entry. The field is written only when Execute reports a
    // choice, so cancelling keeps the old path.
    HyTekScheduleFileOpenDialog->FileName = HyTekScheduleFileE->text();
    if (HyTekScheduleFileOpenDialog->Execute())
        HyTekScheduleFileE->setText(HyTekScheduleFileOpenDialog->FileName);
}

void TNetworkSettingsForm::HyTekScoreBoardFileSearchBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Works like the schedule file search, but with its own dialog and filter.
    HyTekScoreboardleFileOpenDialog->FileName = HyTekScoreBoardFileE->text();
    if (HyTekScoreboardleFileOpenDialog->Execute())
        HyTekScoreBoardFileE->setText(HyTekScoreboardleFileOpenDialog->FileName);
}

// --- the values shown and chosen ------------------------------------------------

void TNetworkSettingsForm::SetNetworkSettings(const settings::NetworkSettingsChoice& c, int countLanesFrom,
                                              int numberOfLanes)
{
    // setChecked does not emit clicked, so the handler has to be called to switch the group.
    EnableSplashExchangeCB->setChecked(c.splashEnabled);
    EnableSplashExchangeCBClick(EnableSplashExchangeCB);
    SplashExchangeDirE->setText(c.splashFolder);
    SplashAutoImportCB->setChecked(c.splashAutoImport);
    // Only the name is stored here. The list selects it when FormShow runs, so the values should
    // be set before the dialog is shown.
    SplashShareName = c.splashShareName;
    SplashSendStatusAutomaticCB->setChecked(c.splashSendStatus);
    // Without the automatic import the box is cleared and disabled.
    SplashAskForAllNamesAutoCB->setChecked(c.splashAskForAllNames);
    // Runs after both import boxes are set, because it derives one from the other.
    SplashAutoImportCBClick(SplashAutoImportCB);

    EnableSkorvidCB->setChecked(c.displayLibraryOn);
    // toggled stays silent when the stored value equals the current state; the direct call covers
    // that case.
    EnableSkorvidCBClick(EnableSkorvidCB);
    BroadcastSkorvidRB->setChecked(c.displayLibraryBroadcast);
    SendOnlyLocalSkorvidRB->setChecked(!c.displayLibraryBroadcast);
    SkorvidDisplayTime->setPosition(c.laneTimeDelaySeconds);
    SkorvidReactionTime->setPosition(c.reactionTimeDelaySeconds);

    EnableEuroconsultExchangeCB->setChecked(c.euroconsultEnabled);
    EnableEuroconsultExchangeCBClick(EnableEuroconsultExchangeCB);
    EuroconsultUDPReceivePort->setPosition(c.euroconsultReceivePort);
    EuroconsultUDPSendPort->setPosition(c.euroconsultSendPort);
    EuroconsultAutoImportCB->setChecked(c.euroconsultAutoImport);
    EuroconsultSendStatusAutomaticCB->setChecked(c.euroconsultSendStatus);

    // Both boxes are ticked before the folder is set, so the folder check has the last word on
    // them.
    HyTekAutoImportCB->setChecked(c.hyTekAutoImport);
    HyTekAutoResultCB->setChecked(c.hyTekAutoResult);
    // textChanged is not emitted when the text stays the same, for example with an empty folder in
    // a new dialog, so the handler is also called directly below.
    HyTekExchangeDirE->setText(c.hyTekFolder);
    HyTekScheduleFileE->setText(c.hyTekScheduleFile);
    HyTekScoreBoardFileE->setText(c.hyTekScoreboardFile);
    // A folder that does not exist clears both automatic boxes.
    HyTekExchangeDirEChange(HyTekExchangeDirE);
    HyTekGenericFormatGB->setItemIndex(c.hyTekTimesFormat);

    const int cameras = static_cast<int>(c.cameras.cameras.size());
    // Rows and labels must exist before the cells are filled. The call also drops rows left from
    // values shown earlier.
    SET_FotrakCount(cameras);
    for (int row = 1; row <= cameras; ++row) {
        // Row numbers start at 1 and the list at 0, so row 1 shows camera 0.
        const settings::CameraSettings& camera = c.cameras.cameras[row - 1];
        setCell(row, 1, camera.mainSide ? QStringLiteral("M") : QStringLiteral("T"));
        setCell(row, 2, QString::number(camera.fromLane));
        setCell(row, 3, QString::number(camera.toLane));
        setCell(row, 4, camera.host);
    }
    // New cameras and the correction of typed cells use these two values from now on. The stored
    // lanes above are shown unchanged, whatever the range.
    CountLanesFrom = countLanesFrom;
    NumberOfLanes = numberOfLanes;
    FotrakRecordingEnabled->setChecked(c.cameras.recordingEnabled);
    FotrakRecordOnlyLastTouch->setChecked(c.cameras.recordOnlyLastTouch);
    FotrakRecordingEnabledClick(FotrakRecordingEnabled);

    // Each board is filled completely before its handler runs, since the handler reads the check
    // box and the address and passes the enabled state to a live board.
    for (const Board board : {VEXL26x8, VEXL26x5, VEXL16x2, VEXL21x2, VEXL26x2}) {
        const settings::TextBoardSetting& setting = c.boards[board];
        VexlRow& row = VEXLRows[board];
        row.address->setText(setting.address);
        // Mode 0 selects no item.
        row.mode->setItemIndex(setting.raceMode - 1);
        row.enable->setChecked(setting.enabled);
        EnableVEXLCBClick(board);
    }
}

// Collects the widgets' values into a new structure without changing the dialog. The values shown
// before are needed for the cameras only, where they supply what a row does not state.
settings::NetworkSettingsChoice TNetworkSettingsForm::GetNetworkSettings(const settings::NetworkSettingsChoice& shown) const
{
    settings::NetworkSettingsChoice c;
    c.splashEnabled = EnableSplashExchangeCB->isChecked();
    c.splashFolder = SplashExchangeDirE->text();
    c.splashAutoImport = SplashAutoImportCB->isChecked();
    // Taken from the field and not from the list, which may have no entry selected.
    c.splashShareName = SplashShareName;
    c.splashSendStatus = SplashSendStatusAutomaticCB->isChecked();
    c.splashAskForAllNames = SplashAskForAllNamesAutoCB->isChecked();

    c.displayLibraryOn = EnableSkorvidCB->isChecked();
    c.displayLibraryBroadcast = BroadcastSkorvidRB->isChecked();
    c.laneTimeDelaySeconds = SkorvidDisplayTime->value();
    c.reactionTimeDelaySeconds = SkorvidReactionTime->value();

    c.euroconsultEnabled = EnableEuroconsultExchangeCB->isChecked();
    c.euroconsultReceivePort = EuroconsultUDPReceivePort->value();
    c.euroconsultSendPort = EuroconsultUDPSendPort->value();
    c.euroconsultAutoImport = EuroconsultAutoImportCB->isChecked();
    c.euroconsultSendStatus = EuroconsultSendStatusAutomaticCB->isChecked();

    c.hyTekAutoImport = HyTekAutoImportCB->isChecked();
    c.hyTekAutoResult = HyTekAutoResultCB->isChecked();
    c.hyTekFolder = HyTekExchangeDirE->text();
    c.hyTekScheduleFile = HyTekScheduleFileE->text();
    c.hyTekScoreboardFile = HyTekScoreBoardFileE->text();
    c.hyTekTimesFormat = HyTekGenericFormatGB->itemIndex();

    // Turns a lane cell into a number: " 7 " gives 7, while an empty cell or "x" gives the
    // fallback.
    const auto number = [](const QString& text, int fallback) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok ? value : fallback;
    };
    // Gives 0 for the blank row, so it does not become a camera.
    const int cameras = GET_FotrakCount();
    for (int row = 1; row <= cameras; ++row) {
        // Begins with the camera shown at the same position, or with default values for rows
        // beyond the old list. Rows are matched by position, not by host.
        settings::CameraSettings camera
            = row <= shown.cameras.cameras.size() ? shown.cameras.cameras[row - 1] : settings::CameraSettings{};
        // Exactly "M" means the main side; any other text, an empty cell included, counts as the
        // turn side.
        camera.mainSide = cell(row, 1) == QLatin1String("M");
        // The fallback is the lane already in camera, so an unreadable cell keeps the previous or
        // default lane.
        camera.fromLane = number(cell(row, 2), camera.fromLane);
        camera.toLane = number(cell(row, 3), camera.toLane);
        camera.host = cell(row, 4);
        c.cameras.cameras.append(camera);
    }
    c.cameras.recordingEnabled = FotrakRecordingEnabled->isChecked();
    c.cameras.recordOnlyLastTouch = FotrakRecordOnlyLastTouch->isChecked();

    for (int board = 0; board < BoardCount; ++board) {
        const VexlRow& row = VEXLRows[board];
        // Reverses the subtraction in SetNetworkSettings: no selected entry is -1 and becomes mode
        // 0 again, "Race mode" at index 1 becomes 2.
        c.boards[board] = {row.enable->isChecked(), row.address->text(), row.mode->itemIndex() + 1};
    }
    return c;
}
