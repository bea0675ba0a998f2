/*
 * Edits the events of a session, keeps the derived swim style name and overall distance up to
 * date, and creates new events together with their heats. The tables form a chain from meet to
 * session to event to age group, so moving in one narrows the next. List choices are turned into
 * codes and stored through storeCode, and DataSource1DataChange turns the stored codes back into
 * list entries when a row is shown. An insert is replaced by a prefilled, posted event before
 * AddHeats runs, because the heats need the event's ID. RunningEventID locks distance and relay
 * count for the event being swum.
 */
#include "database/ui/EditEventUnit.h"

#include "database/CodeVocabularies.h"
#include "database/HeatInsertion.h"
#include "database/ui/EditAddHeatsUnit.h"
#include "database/ui/EditAgeGroupUnit.h"
#include "foundations/KeFunctions.h"
#include "foundations/KeTools.h"
#include "foundations/Record.h"
#include "language/EditorSections.h"
#include "platform/DialogPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TEditEvent* EditEvent = nullptr;

namespace {

// Upper limit for an event's distance: typed values above it are cut to it, and a new event does
// not copy a distance beyond it.
constexpr int MaxDistance = 25000;
// Suggestions for the distance list; the list is editable, so other values can be typed.
const QStringList Distances = {"25", "50", "100", "150", "200", "400", "800", "1500", "1650", "3000", "5000", "10000", "25000"};
const char* const TechniqueNames[6] = {"dive", "glide", "leg movement", "arms movement", "start", "turn"};
// The order gives the column in the records grid. With the row number added these become the
// object names by which ShowRecords finds the labels, so both places must use the same names.
const char* const RecordLabels[7] = {"RecordTypeL", "RecordNameL", "RecordAthleteL", "RecordClubL",
                                     "RecordDateL", "RecordTimeL", "RecordNationL"};

// Spaces around the number are ignored; empty or partly numeric text gives the fallback. With
// fallback 50, " 200 " gives 200 and "4x" gives 50.
int integerOf(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

bool editing(const platform::DataSet& table)
{
    return table.state() == platform::DataSetState::Edit || table.state() == platform::DataSetState::Insert;
}

} // namespace

TEditEvent::TEditEvent(QWidget* parent)
    : TDataEditor(QStringLiteral("EditEvent"), QStringLiteral("Edit event"), parent)
{
    addTable(ADOTable1, QStringLiteral("Event"));
    addTable(MeetADOTable, QStringLiteral("Meet"));
    addTable(SessionADOTable, QStringLiteral("Sessions"));
    addTable(AgeGroupADOTable, QStringLiteral("AgeGroup"));
    addTable(CurrencyADOTable, QStringLiteral("CurrencyCodes"));
    MeetDataSource.setDataSet(&MeetADOTable);
    SessionDataSource.setDataSet(&SessionADOTable);
    AgeGroupDataSource.setDataSet(&AgeGroupADOTable);
    CurrencyDataSource.setDataSet(&CurrencyADOTable);
    // Each setMaster call ties a detail table to its master: the master's ID must equal the
    // detail's MeetID, SessionID or EventID. The events listed are therefore those of the current
    // session.
    SessionADOTable.setMaster(&MeetADOTable, QStringLiteral("ID"), QStringLiteral("MeetID"));
    ADOTable1.setMaster(&SessionADOTable, QStringLiteral("ID"), QStringLiteral("SessionID"));
    AgeGroupADOTable.setMaster(&ADOTable1, QStringLiteral("ID"), QStringLiteral("EventID"));

    auto* grid = new QGridLayout;
    int r = 0;
    row(grid, r++, label("IDL", "ID:"), text("IDLabel", "ID"));
    findChild<QWidget*>("IDL")->hide();
    findChild<QWidget*>("IDLabel")->hide();
    auto* sessionName = new platform::TDBText(this);
    sessionName->setObjectName("SessionLabel");
    sessionName->setDataSet(&SessionADOTable);
    sessionName->setDataField("SessionName");
    row(grid, r++, label("SessionL", "Session:"), sessionName);
    row(grid, r++, label("EventNrL", "Event No:"), edit("EditEventNr", "EventNr"));
    platform::TDBEdit* lenexId = edit("LenexIDEdit", "Len_EventID");
    lenexId->setReadOnly(true);
    lenexId->setEnabled(false);
    row(grid, r++, label("LenexIDL", "Lenex event ID:"), lenexId);
    row(grid, r++, label("DayTimeL", "Day time:"), edit("EditDayTime", "DayTime"));
    row(grid, r++, label("OrderL", "Order:"), edit("EditOrder", "Order"));
    DistanceCB = list("DistanceCB", {},
                      "Distance for this event. Unit depends on pool length unit. Must be greater than 0 and smaller "
                      "than 499951");
    DistanceCB->setEditable(true);
    // Typed distances are accepted as text but not added to the list of suggestions.
    DistanceCB->setInsertPolicy(QComboBox::NoInsert);
    OverallDistanceL = label("OverallDistanceL", QString());
    auto* distance = new QHBoxLayout;
    distance->addWidget(DistanceCB, 1);
    distance->addWidget(OverallDistanceL, 1);
    grid->addWidget(label("DistanceL", "Distance:"), r, 0);
    grid->addLayout(distance, r++, 1);
    StrokeCB = list("StrokeCB", StrokeCode.texts());
    row(grid, r++, label("StrokeL", "Stroke:"), StrokeCB);
    GenderCB = list("GenderCB", EventGenderCode.texts());
    row(grid, r++, label("GenderL", "Gender:"), GenderCB);
    EditRelayCount = edit("EditRelayCount", "RelayCount");
    row(grid, r++, label("RelayCountL", "Relay count:"), EditRelayCount);
    EditSwimStyleName = edit("EditSwimStyleName", "SwimStyleName");
    row(grid, r++, label("SwimStyleNameL", "Swim style name:"), EditSwimStyleName);
    TimimgTypeCB = list("TimimgTypeCB", TimingTypeCode.texts());
    row(grid, r++, label("TimimgTypeL", "Timing type:"), TimimgTypeCB);

    auto* currency = new platform::TDBLookupComboBox(this);
    currency->setObjectName("CountryDBLookupComboBox");
    currency->setDataSet(&ADOTable1);
    currency->setDataField("CurrencyCode");
    currency->setListSource(&CurrencyADOTable, "Abb", {"Abb", "Name"}, "Abb");
    int a = 0;
    row(grid, a++, label("CurrencyCodeL", "Currency code:"), currency, true, 2);
    CurrencyTypeCB = list("CurrencyTypeCB", CurrencyTypeCode.texts());
    row(grid, a++, label("CurrencyTypeL", "Currency type:"), CurrencyTypeCB, true, 2);
    row(grid, a++, label("CurrencyValueL", "Currency value:"), edit("EditCurrencyValue", "CurrencyValue"), true, 2);
    row(grid, a++, label("MaxEntriesL", "Max entries:"), edit("EditMaxEntries", "MaxEntries"), true, 2);
    RoundCB = list("RoundCB", RoundCode.texts());
    row(grid, a++, label("RoundL", "Round:"), RoundCB, true, 2);
    row(grid, a++, label("RunL", "Run:"), edit("EditRun", "Run"), true, 2);
    platform::TDBEdit* styleId = edit("EditLEN_SwimstyleID", "LEN_SwimstyleID");
    styleId->setReadOnly(true);
    row(grid, a++, label("LEN_SwimstyleIDL", "Swim style ID:"), styleId, true, 2);
    TechniqueCB = list("TechniqueCB", TechniqueCode.texts(),
                       "Empty for normal swimming; Delete empties the technique");
    row(grid, a++, label("TechniqueL", "Technique:"), TechniqueCB, true, 2);
    TechniqueCB->installEventFilter(this);

    // The age groups of the event.
    QLabel* ageGroups = label("AgeGroupL", "Age groups for this event:");
    DBLookupListBox1 = new platform::TDBLookupListBox(this);
    DBLookupListBox1->setObjectName("DBLookupListBox1");
    DBLookupListBox1->setDataSet(&AgeGroupADOTable);
    DBLookupListBox1->setListField("AgeGroupName");
    DBLookupListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    AgeGroupPopup = new QMenu(this);
    AgeGroupPopup->setObjectName("AgeGroupPopup");
    AgeGroupEdit = AgeGroupPopup->addAction(QStringLiteral("Edit &age group"));
    AgeGroupEdit->setObjectName("AgeGroupEdit");
    // The requested position is relative to the list box, while a popup menu needs screen
    // coordinates, hence the mapping.
    connect(DBLookupListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { AgeGroupPopup->popup(DBLookupListBox1->mapToGlobal(at)); });
    EditAGB = new QPushButton(QStringLiteral("Edit age groups"), this);
    EditAGB->setObjectName("EditAGB");
    // Keeps Enter in an input field from pressing this button as the dialog's default.
    EditAGB->setAutoDefault(false);
    auto* ageColumn = new QVBoxLayout;
    ageColumn->addWidget(ageGroups);
    ageColumn->addWidget(DBLookupListBox1, 1);
    ageColumn->addWidget(EditAGB);

    // The records of the three record lists.
    RecordsGB = new QGroupBox(QStringLiteral("Records"), this);
    RecordsGB->setObjectName("RecordsGB");
    auto* records = new QGridLayout(RecordsGB);
    for (int n = 0; n < 3; ++n) {
        for (int i = 0; i < 7; ++i) {
            auto* value = new QLabel(QStringLiteral("-"), RecordsGB);
            // Names run from RecordTypeL0 to RecordNationL2, the digit being the record list's
            // row.
            value->setObjectName(QString::fromLatin1(RecordLabels[i]) + QString::number(n));
            // Index 5 is RecordTimeL, so the time stands out in bold; this number has to follow
            // any reordering of RecordLabels.
            if (i == 5) {
                QFont bold = value->font();
                bold.setBold(true);
                value->setFont(bold);
            }
            records->addWidget(value, n, i);
        }
    }

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 3);
    top->addLayout(ageColumn, 1);
    auto* fields = new QVBoxLayout;
    fields->addLayout(top);
    fields->addWidget(RecordsGB);
    finishLayout(fields);

    FillMessages();
    // The lists are connected to activated, which a user's choice sends and setCurrentIndex does
    // not. DataSource1DataChange can therefore fill them without storing anything.
    connect(StrokeCB, &QComboBox::activated, this, &TEditEvent::StrokeCBChange);
    connect(GenderCB, &QComboBox::activated, this, &TEditEvent::GenderCBChange);
    connect(TimimgTypeCB, &QComboBox::activated, this, &TEditEvent::TimimgTypeCBChange);
    connect(CurrencyTypeCB, &QComboBox::activated, this, &TEditEvent::CurrencyTypeCBChange);
    connect(RoundCB, &QComboBox::activated, this, &TEditEvent::RoundCBChange);
    connect(TechniqueCB, &QComboBox::activated, this, &TEditEvent::TechniqueCBChange);
    connect(DistanceCB, &QComboBox::activated, this, [this] { DistanceCBChange(); });
    // The textEdited signal comes from typing and not from setEditText, so correcting the text
    // inside DistanceCBChange does not call it again.
    connect(DistanceCB->lineEdit(), &QLineEdit::textEdited, this, [this] { DistanceCBChange(); });
    connect(EditRelayCount, &QLineEdit::textEdited, this, [this] { EditRelayCountChange(); });
    // Unlike textEdited, textChanged also comes when the program sets the text, so the overall
    // distance follows a change of row as well.
    connect(EditRelayCount, &QLineEdit::textChanged, this, [this] { ShowOverallDistance(); });
    connect(AgeGroupEdit, &QAction::triggered, this, [this] { AgeGroupEditClick(); });
    connect(EditAGB, &QPushButton::clicked, this, [this] { EditAGBClick(); });
}

const language::Section& TEditEvent::Section() const
{
    return language::EditEventSection();
}

void TEditEvent::FillMessages()
{
    // The technique names; the language file replaces all ten entries.
    for (int i = 0; i < 6; ++i)
        Messages[static_cast<std::size_t>(i)] = QString::fromLatin1(TechniqueNames[i]);
}

void TEditEvent::CreateExtras()
{
    // Clearing first keeps a repeated call from doubling the entries. Adding to an empty list
    // selects its first entry, so the selection is removed afterwards.
    DistanceCB->clear();
    DistanceCB->addItems(Distances);
    DistanceCB->setCurrentIndex(-1);
    FitComboDropDowns(this);
    // Zero stands for no running event; DataSource1DataChange and DistanceCBChange test for it
    // before comparing IDs.
    RunningEventID = 0;
    AddHeatsOnShow = false;
}

// --- keys and showing -----------------------------------------------------------------

bool TEditEvent::FormShortCut(int key, Qt::KeyboardModifiers modifiers)
{
    // Plus on the number pad starts a new row. The key counts as used even when the append fails,
    // so it never ends up as a character in a field.
    if (key == Qt::Key_Plus && (modifiers & Qt::KeypadModifier)) {
        try {
            ADOTable1.append();
        } catch (const EDatabaseError&) {
            // Logged by the table's error handler.
        }
        return true;
    }
    // Delete or Backspace in the technique list stores null, which marks normal swimming.
    // setCurrentIndex sends no activated signal, so the field has to be written here as well.
    if (TechniqueCB->hasFocus() && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
        TechniqueCB->setCurrentIndex(-1);
        storeCode("Technique", QVariant());
        return true;
    }
    return TDataEditor::FormShortCut(key, modifiers);
}

void TEditEvent::showEvent(QShowEvent* event)
{
    TDataEditor::showEvent(event);
    FormShow();
}

void TEditEvent::FormShow()
{
    ShowOverallDistance();
    // The flag is cleared before the dialog is scheduled, so showing the editor again does not add
    // heats a second time. The zero timer waits for the event loop, by which time the show event
    // has finished.
    if (AddHeatsOnShow) {
        AddHeatsOnShow = false;
        // The count dialog opens over the shown editor.
        QTimer::singleShot(0, this, [this] { AddHeats(this); });
    }
}

// --- showing a row ------------------------------------------------------------------------

void TEditEvent::DataSource1DataChange(const QString&)
{
    // The delete rule is applied before the check for an open table, so it is also brought up to
    // date when the table is closed.
    ApplyDeleteRule();
    if (!ADOTable1.isActive())
        return;
    const bool hasRow = !ADOTable1.isEmpty() || ADOTable1.state() == platform::DataSetState::Insert;
    // Distance and relay count of the event being swum must not change, so both inputs are
    // disabled while its row is shown.
    const bool running = hasRow && RunningEventID != 0 && ADOTable1.field("ID").asInteger() == RunningEventID;
    DistanceCB->setEnabled(!running);
    EditRelayCount->setEnabled(!running);
    // During an edit the lists already hold the user's choices. Refilling them here would also
    // overwrite a distance while it is being typed, since DistanceCBChange stores it at every
    // keystroke.
    if (ADOTable1.state() == platform::DataSetState::Edit)
        return;
    const auto stored = [&](const char* column) {
        // Without a row the lambda gives null, so the lists are set from an empty code and keep
        // nothing from the row before.
        return hasRow ? ADOTable1.field(QString::fromLatin1(column)).variant() : QVariant();
    };
    StrokeCB->setCurrentIndex(StrokeCode.entryOf(stored("Stroke")));
    GenderCB->setCurrentIndex(EventGenderCode.entryOf(stored("Gender")));
    TimimgTypeCB->setCurrentIndex(TimingTypeCode.entryOf(stored("TimimgType")));
    CurrencyTypeCB->setCurrentIndex(CurrencyTypeCode.entryOf(stored("CurrencyType")));
    RoundCB->setCurrentIndex(RoundCode.entryOf(stored("Round")));
    TechniqueCB->setCurrentIndex(TechniqueCode.entryOf(stored("Technique")));
    DistanceCB->setEditText(hasRow ? QString::number(ADOTable1.field("Distance").asInteger()) : QString());
    ShowOverallDistance();
}

// --- the coded lists -----------------------------------------------------------------------

void TEditEvent::storeCode(const char* column, const QVariant& code)
{
    // The table has to be in an editing state before the field is set; the handlers of all coded
    // lists rely on this order.
    ADOTable1.edit();
    ADOTable1.setField(QString::fromLatin1(column), code);
}

// Stroke and gender are part of the swim style name, so their handlers rebuild it after storing.
// Timing type, currency type, round and technique are not, and their handlers just store the code.
void TEditEvent::StrokeCBChange(int index)
{
    storeCode("Stroke", StrokeCode.codeOf(index));
    BuildSwimStyleName();
}

void TEditEvent::GenderCBChange(int index)
{
    storeCode("Gender", EventGenderCode.codeOf(index));
    BuildSwimStyleName();
}

void TEditEvent::TimimgTypeCBChange(int index)
{
    storeCode("TimimgType", TimingTypeCode.codeOf(index));
}

void TEditEvent::CurrencyTypeCBChange(int index)
{
    storeCode("CurrencyType", CurrencyTypeCode.codeOf(index));
}

void TEditEvent::RoundCBChange(int index)
{
    storeCode("Round", RoundCode.codeOf(index));
}

void TEditEvent::TechniqueCBChange(int index)
{
    storeCode("Technique", TechniqueCode.codeOf(index));
}

// --- name, distance and relay count ----------------------------------------------------------

int TEditEvent::distanceOfText() const
{
    // Text that is not a whole number counts as 50, so an emptied distance box gives 50 as well.
    return integerOf(DistanceCB->currentText(), 50);
}

// Joins distance, stroke text and gender text, with the relay count in front from two swimmers up:
// count 4 and distance 100 give "4x100m " followed by stroke and gender. The distance comes from
// the table and not from the input, so callers must store a new distance first. The relay count
// comes from the input, whose text may not have reached the field yet.
void TEditEvent::BuildSwimStyleName()
{
    if (!ADOTable1.isActive())
        return;
    const QString relayText = EditRelayCount->text();
    // While the relay input is not a number, the stored count decides whether this is a relay;
    // with no row it is 1.
    const int relayCount = integerOf(relayText, ADOTable1.isEmpty() ? 1 : ADOTable1.field("RelayCount").asInteger());
    const QString distance = ADOTable1.isEmpty() ? QString() : QString::number(ADOTable1.field("Distance").asInteger());
    QString name = distance + QStringLiteral("m ") + StrokeCB->currentText() + QLatin1Char(' ') + GenderCB->currentText();
    if (relayCount >= 2)
        name = relayText + QLatin1Char('x') + name;
    EditSwimStyleName->setText(name);
    // The name is stored just when an edit or insert is already under way, so rebuilding it does
    // not start an edit by itself.
    if (editing(ADOTable1))
        ADOTable1.setField("SwimStyleName", name);
}

void TEditEvent::ShowOverallDistance()
{
    if (!DistanceCB || !EditRelayCount || !OverallDistanceL)
        return;
    const int distance = distanceOfText();
    const QString relayText = EditRelayCount->text();
    // A single swimmer has no overall distance to show. Relay count 4 with distance 100 gives
    // "4x100=400".
    if (relayText == QStringLiteral("1")) {
        OverallDistanceL->clear();
        return;
    }
    OverallDistanceL->setText(relayText + QLatin1Char('x') + QString::number(distance) + QLatin1Char('=')
                              + QString::number(distance * integerOf(relayText, 1)));
}

void TEditEvent::EditRelayCountChange()
{
    BuildSwimStyleName();
    ShowOverallDistance();
}

// Runs at each keystroke and each choice in the distance list. For the running event, or with the
// table closed, nothing is stored and the row's display is refreshed instead.
void TEditEvent::DistanceCBChange()
{
    const bool running = ADOTable1.isActive() && !ADOTable1.isEmpty() && RunningEventID != 0
                         && ADOTable1.field("ID").asInteger() == RunningEventID;
    if (running || !ADOTable1.isActive()) {
        DataSource1DataChange(QString());
    } else {
        ADOTable1.edit();
        int distance = distanceOfText();
        // A value above the limit is cut and announced by a beep: 30000 becomes 25000 in the input
        // and in the table.
        if (distance > MaxDistance) {
            EditorHost().WarningBeep();
            distance = MaxDistance;
        }
        const QString text = QString::number(distance);
        // The text is replaced when it differs from the number used, such as "050" for 50. Leaving
        // equal text alone keeps the cursor where the user is typing.
        if (DistanceCB->currentText() != text)
            DistanceCB->setEditText(text);
        // The distance must be stored before the name is built, because BuildSwimStyleName reads
        // it from the table.
        ADOTable1.setField("Distance", distance);
        BuildSwimStyleName();
    }
    ShowOverallDistance();
}

// --- new events and their heats -------------------------------------------------------------

void TEditEvent::DataSource1StateChange()
{
    if (!InsertStarted())
        return;
    // The blank row just started is dropped and InsertEventAfter adds a prefilled one in its
    // place. That row is posted, so its ID exists when AddHeats needs it, and is then put into
    // edit for the user's changes. Passing DBNavigator as sender makes the heats start at number
    // 1.
    ADOTable1.cancel();
    InsertEventAfter();
    ADOTable1.edit();
    AddHeats(DBNavigator);
}

// Takes distance, stroke and relay count from the current row as a pattern for the new event. They
// must be read before append, which makes the new row the current one.
void TEditEvent::InsertEventAfter()
{
    const bool hasRow = !ADOTable1.isEmpty();
    int distance = hasRow ? ADOTable1.field("Distance").asInteger() : 100;
    // A missing or out-of-range distance is replaced by 100 and not copied on.
    if (distance < 1 || distance > MaxDistance)
        distance = 100;
    const QVariant stroke = hasRow ? ADOTable1.field("Stroke").variant() : QVariant();
    const QString strokeText = StrokeCB->currentText();
    const QVariant relayCount = hasRow ? ADOTable1.field("RelayCount").variant() : QVariant(1);
    const QVariant sessionId = SessionADOTable.isEmpty() ? QVariant() : SessionADOTable.field("ID").variant();

    int highest = 0;
    TEditorHost& host = EditorHost();
    // The new event gets the number after the highest in its session, for both EventNr and Order:
    // after 12 comes 13. Without an SQL runner the highest stays 0 and the event gets number 1.
    if (TSqlRunner* sql = host.Sql())
        highest = RowInt(sql->Query(QStringLiteral("SELECT MAX(EventNr) FROM Event WHERE SessionID = ?"), {sessionId}), 0, 0);

    {
        // The notices of DataSource1 are held back while the row is filled. Otherwise this append
        // would be reported as another insert to DataSource1StateChange, which calls this method.
        // The block ends before post, so the finished row is announced normally.
        const platform::DataSource::Silence quiet(DataSource1);
        ADOTable1.append();
        ADOTable1.setField("EventNr", highest + 1);
        ADOTable1.setField("SessionID", sessionId);
        ADOTable1.setField("Order", highest + 1);
        ADOTable1.setField("Distance", distance);
        ADOTable1.setField("RelayCount", relayCount);
        ADOTable1.setField("Stroke", stroke);
        ADOTable1.setField("SwimStyleName", QString::number(distance) + QStringLiteral("m ") + strokeText
                                                + QLatin1Char(' ') + GenderCB->itemText(0));
        ADOTable1.setField("Gender", QStringLiteral("A"));
        ADOTable1.setField("TimimgType", QStringLiteral("AUTOMATIC"));
    }
    ADOTable1.post();
}

// Asks for the number of heats and inserts them for the current event, which must already be
// posted. The sender decides where numbering starts: the editor itself stands for an event that
// has its first heat, so it begins at 2, and other senders begin at 1.
void TEditEvent::AddHeats(QObject* Sender)
{
    if (!EditAddHeats || !ADOTable1.isActive() || ADOTable1.isEmpty())
        return;
    TUpDown* count = EditAddHeats->AddHeatsUD;
    count->setMin(1);
    platform::centreOnOwner(*EditAddHeats, this);
    const bool chosen = EditAddHeats->exec() == QDialog::Accepted;
    const int first = Sender == this ? 2 : 1;
    // With 5 chosen, the range is 1 to 5 for a new event and 2 to 5 when called from FormShow.
    // Cancelling leaves 1 as the end, so a new event still gets one heat, while from FormShow the
    // range 2 to 1 is empty.
    const int last = chosen ? count->position() : 1;
    TEditorHost& host = EditorHost();
    if (TSqlRunner* sql = host.Sql()) {
        // The main heat is cancelled before the heat rows are changed.
        host.CancelMainHeat();
        InsertHeats(*sql, ADOTable1.field("ID").asInteger(), first, last,
                    host.HeatWord());
    }
    host.HeatsAdded();
    DistanceCB->setFocus();
}

void TEditEvent::AgeGroupEditClick()
{
    if (!EditAgeGroup || !ADOTable1.isActive() || ADOTable1.isEmpty())
        return;
    // The other editor has its own tables. They are opened first and its event table is moved to
    // the event shown here, so it lists the right age groups.
    EditAgeGroup->EventADOTable.open();
    EditAgeGroup->ADOTable1.open();
    EditAgeGroup->EventADOTable.locate(QStringLiteral("ID"), ADOTable1.field("ID").variant());
    EditAgeGroup->exec();
    EditAgeGroup->ADOTable1.close();
    EditAgeGroup->EventADOTable.close();
    // The age groups were changed through another table object, so this one has to read its rows
    // again to show them.
    AgeGroupADOTable.requery();
}

// --- records ---------------------------------------------------------------------------------

void TEditEvent::ShowRecords(int n, const TRecord& record)
{
    // The label is found by name plus row number, 0 to 2; for another number no label exists and
    // nothing is shown.
    const auto show = [this, n](const char* name, const QString& text) {
        if (auto* target = findChild<QLabel*>(QString::fromLatin1(name) + QString::number(n)))
            target->setText(text);
    };
    const auto orDash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    show("RecordTypeL", orDash(record.RecordListType));
    show("RecordNameL", orDash(record.RecordListName));
    // Both an invalid date and the record's zero date mean that no date is known.
    const bool noDate = !record.MeetDate.isValid() || record.MeetDate == TRecord::zeroDate();
    show("RecordDateL", noDate ? QStringLiteral("-") : QLocale().toString(record.MeetDate.date(), QLocale::ShortFormat));
    // An athlete is named for individual records, where the count is 0 or 1; a relay record gets a
    // dash, since one name would not describe the team.
    if (record.RelayCount <= 1)
        show("RecordAthleteL", record.AthleteLastName.isEmpty()
                                   ? QStringLiteral("-")
                                   : record.AthleteLastName + QLatin1Char(' ') + record.AthleteFirstName);
    else
        show("RecordAthleteL", QStringLiteral("-"));
    // The nation is the first one filled in, tried in the order athlete, club, meet. For a relay
    // without an athlete this usually comes down to the club's nation.
    QString nation = record.AthleteNation;
    if (nation.isEmpty())
        nation = record.ClubNation;
    if (nation.isEmpty())
        nation = record.MeetNation;
    show("RecordNationL", nation);
    show("RecordClubL", orDash(record.ClubName));
    // A time of zero or less means that there is no record time, so a dash is shown and the value
    // is not formatted.
    show("RecordTimeL", record.RecordTime <= 0 ? QStringLiteral("-")
                                               : QString::fromLatin1(KeTools::FormatTimeLocal(record.RecordTime, 2, 0)));
}
