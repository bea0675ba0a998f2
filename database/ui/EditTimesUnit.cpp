/*
 * Lists the stored times of one lane, narrows them by the filter controls and hands a corrected
 * time to OnTimeChanged. FillTimesList is the centre: showing the dialog, changing a filter,
 * storing a correction and adding a time all lead to it. It passes the filter to times_ and shows
 * the rows that come back, then selects the first, which loads the edit controls. UpdateBClick
 * compares these controls with the selected row through times_. The database work of times_ runs
 * through two Runner objects back into this dialog, so errors are reported here.
 */
#include "database/ui/EditTimesUnit.h"

#include "database/ui/DataEditorFrame.h"
#include "database/ui/FormKeyPreview.h"
#include "foundations/KeTools.h"
#include "language/EditorSections.h"
#include "language/FormLanguage.h"
#include "platform/LocaleService.h"
#include "platform/MessageBoxService.h"
#include "platform/SqlText.h"
#include "platform/UpDownEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

TEditTimes* EditTimes = nullptr;

namespace {

// The position gives the meaning: 0 and 1 are the validity texts, 2 to 9 the sources in the order
// of the letters in SourceText, 10 the text for an unknown source. The table needs as many entries
// as Messages, because the copy loops run over Messages.size().
const char* const BuiltInMessages[] = {
    "valid",          "invalid",         "Start time internal", "Start time external", "Touchpad time",
    "Startblock time", "Manual button 1", "Manual button 2",     "Manual button 3",     "Corrected time",
    "Unknown time",   "",                "",                    "",                    "",
};

// A separator as a literal of an input mask.
QString maskLiteral(QChar c)
{
    // These characters have a meaning of their own in a Qt input mask; the backslash makes them
    // plain text. A colon or a full stop passes unchanged.
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\");
    return special.contains(c) ? QStringLiteral("\\") + c : QString(c);
}

// Hours, minutes and seconds with the locale's separator; unfilled
// positions read as "0".
QString timeMask(int decimals)
{
    const platform::LocaleSeparators separators = platform::localeSeparators();
    const QString ts = maskLiteral(separators.timeSeparator);
    QString mask = QStringLiteral("99") + ts + QStringLiteral("99") + ts + QStringLiteral("99");
    // With ':' and '.' as separators, 2 decimals give "99:99:99.99;0" and 0 decimals give
    // "99:99:99;0". More than 4 decimals are cut to 4.
    if (decimals > 0)
        mask += maskLiteral(separators.decimalSeparator) + QString(qMin(decimals, 4), QLatin1Char('9'));
    return mask + QStringLiteral(";0");
}

QString minutesText(int minutes)
{
    // 15 gives "00:15:00". The hours are fixed at 00, so the argument has to stay within 0 to 59.
    const QChar ts = platform::localeSeparators().timeSeparator;
    return QStringLiteral("00") + ts + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) + ts
           + QStringLiteral("00");
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, bool checked = false)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

QLabel* labelOf(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

// The list build and the update run the editor's own runners: the first
// query and the command, or the second query for the look-ups.
class TEditTimes::Runner : public TSqlRunner {
public:
    // Only a reference to the dialog is kept; the dialog owns its runners, so it outlives them.
    Runner(TEditTimes& form, bool second)
        : form_(form)
        , second_(second)
    {
    }
    TSqlRows Query(const QString& statement, const QVariantList& values) override
    {
        // Each runner has its own data set. A look-up made while the list is being built therefore
        // does not close the list's query.
        return second_ ? form_.SendSQLQry2(statement, values) : form_.SendSQLQry(statement, values);
    }
    bool Command(const QString& statement, const QVariantList& values, qint64*) override
    {
        return form_.SendSQLCmd(statement, values);
    }
    // The argument false keeps Qt from opening the connection just because its state is asked for.
    bool IsOpen() const override { return QSqlDatabase::database(form_.ConnectionName(), false).isOpen(); }

private:
    TEditTimes& form_;
    bool second_;
};

// Members are built in the order the class declares them, not in the order written here. times_
// takes references to both runners, so it must stay declared after them; it is then also destroyed
// before them.
TEditTimes::TEditTimes(QWidget* parent)
    : QDialog(parent)
    , listRunner_(std::make_unique<Runner>(*this, false))
    , lookupRunner_(std::make_unique<Runner>(*this, true))
    , times_(std::make_unique<TLaneTimesList>(*listRunner_, *lookupRunner_))
{
    setObjectName(QStringLiteral("EditTimes"));
    setWindowTitle(QStringLiteral("Edit times"));
    setStatusTip(QStringLiteral("Edit times for this lane"));

    EditTimesL = labelOf(this, "EditTimesL", QStringLiteral("Edit times for lane: "));
    LaneL = labelOf(this, "LaneL", QStringLiteral("X"));

    TimesListView = new QTreeWidget(this);
    TimesListView->setObjectName(QStringLiteral("TimesListView"));
    TimesListView->setColumnCount(5);
    TimesListView->setHeaderLabels({ QStringLiteral("Time"), QStringLiteral("Relay"), QStringLiteral("Source"),
                                     QStringLiteral("Valid"), QStringLiteral("ID") });
    // The hidden column carries the key of the Times row, which UpdateBClick reads back from the
    // selected item.
    TimesListView->setColumnHidden(IdColumn, true);
    TimesListView->setRootIsDecorated(false);
    TimesListView->setUniformRowHeights(true);
    TimesListView->setAllColumnsShowFocus(true);
    TimesListView->setSelectionMode(QAbstractItemView::SingleSelection);
    TimesListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TimesListView->header()->setSectionsClickable(false);
    TimesListView->header()->setStretchLastSection(false);
    TimesListView->header()->setSectionResizeMode(TimeColumn, QHeaderView::Stretch);
    TimesListView->setColumnWidth(RelayColumn, 45);
    TimesListView->setColumnWidth(SourceColumn, 45);
    TimesListView->setColumnWidth(ValidColumn, 55);
    TimesListView->setMinimumWidth(280);
    QFont fixed = TimesListView->font();
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFamily(QStringLiteral("monospace"));
    TimesListView->setFont(fixed);

    NewTimePopup = new QMenu(this);
    NewTimePopup->setObjectName(QStringLiteral("NewTimePopup"));
    NewTime1 = NewTimePopup->addAction(QStringLiteral("New time"));
    NewTime1->setObjectName(QStringLiteral("NewTime1"));
    TimesListView->setContextMenuPolicy(Qt::CustomContextMenu);

    TimeL = labelOf(this, "TimeL", QStringLiteral("Time:"));
    TimeME = new QLineEdit(this);
    TimeME->setObjectName(QStringLiteral("TimeME"));
    TouchesL = labelOf(this, "TouchesL", QStringLiteral("Touches:"));
    Touches = new platform::TNumberEntry(this, QStringLiteral("Touches"), platform::TNumberEntry::Kind::Integer, 0,
                                         999, 0);
    // Both pointers refer to parts of Touches and are kept for direct access.
    TouchesE = Touches->edit();
    TouchesUD = Touches->upDown();
    TimeValidCB = checkBox(this, "TimeValidCB", "Time valid", true);
    UpdateB = new QPushButton(QStringLiteral("Update"), this);
    UpdateB->setObjectName(QStringLiteral("UpdateB"));
    UpdateB->setEnabled(false);
    BOK = new QPushButton(QStringLiteral("Close"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    // In a QDialog, Enter presses an auto-default button. With this switched off, Enter is left to
    // FormShortCut and eventFilter.
    for (QPushButton* button : { UpdateB, BOK })
        button->setAutoDefault(false);

    FilterTimesGB = new QGroupBox(QStringLiteral("Filter times:"), this);
    FilterTimesGB->setObjectName(QStringLiteral("FilterTimesGB"));
    TimeValueCB = checkBox(FilterTimesGB, "TimeValueCB", "Time value:");
    FilterTimeFromL = labelOf(FilterTimesGB, "FilterTimeFromL", QStringLiteral("From:"));
    TimeFromME = new QLineEdit(FilterTimesGB);
    TimeFromME->setObjectName(QStringLiteral("TimeFromME"));
    FilterTimeToL = labelOf(FilterTimesGB, "FilterTimeToL", QStringLiteral("To:"));
    TimeToME = new QLineEdit(FilterTimesGB);
    TimeToME->setObjectName(QStringLiteral("TimeToME"));
    FilterLastRelayCB = checkBox(FilterTimesGB, "FilterLastRelayCB", "Show only last 2 relays", true);
    FilterSourceCB = checkBox(FilterTimesGB, "FilterSourceCB", "Source:");
    SourceCB = new QComboBox(FilterTimesGB);
    SourceCB->setObjectName(QStringLiteral("SourceCB"));
    SourceCB->addItems({ QStringLiteral("Touchpad and corrected"), QStringLiteral("Manual buttons"),
                         QStringLiteral("Start block"), QStringLiteral("Start"),
                         QStringLiteral("Touchpad, pushbuttons and corrected") });
    FilterValidityCB = checkBox(FilterTimesGB, "FilterValidityCB", "Validity:");
    ValidCB = new QComboBox(FilterTimesGB);
    ValidCB->setObjectName(QStringLiteral("ValidCB"));
    ValidCB->addItems({ QStringLiteral("Valid"), QStringLiteral("Invalid") });
    OrderASCCB = checkBox(FilterTimesGB, "OrderASCCB", "ascending");
    ShowInversCB = checkBox(FilterTimesGB, "ShowInversCB", "Show inverse times");
    ShowOtherStartsCB = checkBox(FilterTimesGB, "ShowOtherStartsCB", "Show other starts");
    // These controls start disabled because the check boxes that govern them start unticked; the
    // toggled handlers below keep the two in step from then on.
    for (QWidget* control : std::initializer_list<QWidget*> { FilterTimeFromL, TimeFromME, FilterTimeToL, TimeToME,
                                                              SourceCB, ValidCB })
        control->setEnabled(false);

    // --- layout ---------------------------------------------------------------------
    auto* filters = new QGridLayout(FilterTimesGB);
    // The number moves on with the last widget of a grid row, so a label and its edit field share
    // one row.
    int r = 0;
    filters->addWidget(TimeValueCB, r++, 0, 1, 2);
    filters->addWidget(FilterTimeFromL, r, 0);
    filters->addWidget(TimeFromME, r++, 1);
    filters->addWidget(FilterTimeToL, r, 0);
    filters->addWidget(TimeToME, r++, 1);
    filters->addWidget(FilterLastRelayCB, r++, 0, 1, 2);
    filters->addWidget(FilterSourceCB, r++, 0, 1, 2);
    filters->addWidget(SourceCB, r++, 0, 1, 2);
    filters->addWidget(FilterValidityCB, r++, 0, 1, 2);
    filters->addWidget(ValidCB, r++, 0, 1, 2);
    filters->addWidget(OrderASCCB, r++, 0, 1, 2);
    filters->addWidget(ShowInversCB, r++, 0, 1, 2);
    filters->addWidget(ShowOtherStartsCB, r++, 0, 1, 2);

    auto* edit = new QGridLayout;
    edit->addWidget(TimeL, 0, 0);
    edit->addWidget(TimeME, 0, 1);
    edit->addWidget(TouchesL, 1, 0);
    edit->addWidget(Touches, 1, 1);
    edit->addWidget(TimeValidCB, 2, 1);
    edit->addWidget(UpdateB, 3, 1);

    auto* side = new QVBoxLayout;
    side->addLayout(edit);
    side->addWidget(FilterTimesGB);
    side->addStretch(1);
    auto* close = new QHBoxLayout;
    close->addStretch(1);
    close->addWidget(BOK);
    side->addLayout(close);

    auto* title = new QHBoxLayout;
    title->addWidget(EditTimesL);
    title->addWidget(LaneL);
    title->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(title);
    left->addWidget(TimesListView, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);

    // --- events -----------------------------------------------------------------------
    connect(TimesListView, &QTreeWidget::itemSelectionChanged, this, [this] {
        // The signal also comes when the selection becomes empty, as on clearing the list; there
        // is no row to load then.
        if (!TimesListView->selectedItems().isEmpty())
            TimesListViewSelectItem();
    });
    connect(TimesListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { NewTimePopup->popup(TimesListView->viewport()->mapToGlobal(at)); });
    connect(NewTime1, &QAction::triggered, this, &TEditTimes::NewTime1Click);
    connect(UpdateB, &QPushButton::clicked, this, [this] { UpdateBClick(); });
    // Closing does not store a pending change; that takes the Update button or Enter.
    connect(BOK, &QPushButton::clicked, this, [this] {
        BOKClick();
        accept();
    });
    connect(TimeValueCB, &QCheckBox::toggled, this, [this](bool on) {
        // The bounds are enabled first, then the list is built with the new state of the check
        // box.
        for (QWidget* control : std::initializer_list<QWidget*> { FilterTimeFromL, TimeFromME, FilterTimeToL, TimeToME })
            control->setEnabled(on);
        FillTimesList();
    });
    connect(FilterLastRelayCB, &QCheckBox::toggled, this, [this] { FillTimesList(); });
    connect(FilterSourceCB, &QCheckBox::toggled, this, [this](bool on) {
        SourceCB->setEnabled(on);
        FillTimesList();
    });
    connect(FilterValidityCB, &QCheckBox::toggled, this, [this](bool on) {
        ValidCB->setEnabled(on);
        FillTimesList();
    });
    connect(SourceCB, &QComboBox::currentIndexChanged, this, [this] {
        // A change of the entry matters only while its filter is on; otherwise a rebuild would
        // give the same list.
        if (FilterSourceCB->isChecked())
            FillTimesList();
    });
    connect(ValidCB, &QComboBox::currentIndexChanged, this, [this] {
        if (FilterValidityCB->isChecked())
            FillTimesList();
    });
    for (QLineEdit* bound : { TimeFromME, TimeToME }) {
        connect(bound, &QLineEdit::textChanged, this, [this] {
            if (TimeValueCB->isChecked())
                FillTimesList();
        });
    }
    for (QCheckBox* box : { OrderASCCB, ShowInversCB, ShowOtherStartsCB })
        connect(box, &QCheckBox::toggled, this, [this] { FillTimesList(); });
    // These three signals also come when code sets the values, not just on typing. Code that loads
    // a row must therefore disable the button afterwards, as TimesListViewSelectItem does.
    connect(TimeME, &QLineEdit::textChanged, this, [this] { UpdateB->setEnabled(true); });
    connect(TimeValidCB, &QCheckBox::toggled, this, [this] { UpdateB->setEnabled(true); });
    connect(Touches, &platform::TNumberEntry::valueChanged, this, [this] { UpdateB->setEnabled(true); });

    for (int i = 0; i < static_cast<int>(Messages.size()); ++i)
        Messages[static_cast<std::size_t>(i)] = QString::fromLatin1(BuiltInMessages[i]);
    SetPrecision(4);
    // The mask goes in before the text, because the text is fitted to the mask in force.
    // TimeValueCB is still unticked here, so the text changes do not build the list.
    TimeFromME->setInputMask(timeMask(0));
    TimeToME->setInputMask(timeMask(0));
    TimeFromME->setText(minutesText(0));
    TimeToME->setText(minutesText(15));
}

// The destructor is defined here because unique_ptr needs the complete Runner class to delete it,
// and the header only declares that class.
TEditTimes::~TEditTimes() = default;

// Clears the lane and the receiver of corrections, so both have to be set again after each call.
// The precision returns to 4 as well.
void TEditTimes::FormCreate(QObject* Sender)
{
    LaneID = 0;
    LaneNr = 0;
    OnTimeChanged = nullptr;
    // Scaling is tied to the dialog being its own sender; a call with another sender, or with
    // null, leaves the size alone.
    if (Sender == this)
        KeTools::ScaleForm(this);
    // Starting from the built-in texts makes sure that no text of a previously loaded language is
    // left behind.
    for (int i = 0; i < static_cast<int>(Messages.size()); ++i)
        Messages[static_cast<std::size_t>(i)] = QString::fromLatin1(BuiltInMessages[i]);
    TEditorHost& host = EditorHost();
    language::LoadFormLanguage(this, Messages, host.LanguageFileName(),
                               language::EditTimesSection());
    SetPrecision(4);
    {
        // If the time window filter is on, setting the mask and the text would each start a list
        // build through textChanged. The blockers hold these signals back until the end of this
        // scope.
        const QSignalBlocker fromBlock(TimeFromME);
        const QSignalBlocker toBlock(TimeToME);
        TimeFromME->setInputMask(timeMask(0));
        TimeToME->setInputMask(timeMask(0));
        TimeFromME->setText(minutesText(0));
        TimeToME->setText(minutesText(15));
    }
    // Runs after the language has been loaded, since the entries may have other widths by then.
    FitComboDropDowns(this);
    PreviewControlKeys(this);
}

// --- lane and precision -----------------------------------------------------------

void TEditTimes::SetLaneNr(int laneNr)
{
    // The number is for display and is passed along with a correction; the rows of the list are
    // chosen by LaneID.
    LaneNr = laneNr;
    LaneL->setText(QString::number(laneNr));
}

void TEditTimes::SetLaneID(int laneId)
{
    // The list is not built again here; the new lane takes effect at the next FillTimesList.
    LaneID = laneId;
}

void TEditTimes::SetPrecision(int precision)
{
    // Values outside the range are moved to its nearest end: 7 becomes 4 and -1 becomes 0.
    Precision = qBound(0, precision, 4);
    // A new mask can change the text, which would enable Update although the user has typed
    // nothing.
    const QSignalBlocker block(TimeME);
    TimeME->setInputMask(timeMask(Precision));
}

// --- statements ---------------------------------------------------------------------

QString TEditTimes::ConnectionName() const
{
    return EditorHost().ConnectionName();
}

void TEditTimes::ReportError(const QString& text)
{
    LastError = text;
    platform::messageBoxService().show(text, windowTitle(), platform::MB_OK | platform::MB_ICONERROR);
}

TSqlRows TEditTimes::RunQuery(platform::DataSet& query, const QString& method, const QString& statement,
                              const QVariantList& values)
{
    // Closes the data set before it gets a new statement. After a success it stays open; after a
    // failure it is closed and an empty list is returned. A caller can't tell that from a query
    // without rows, and LastError is no proof either, since a success does not clear it.
    query.close();
    query.setConnectionName(ConnectionName());
    query.setSql(statement, values);
    try {
        query.open();
        return query.rows();
    } catch (const AppException& error) {
        ReportError(error.standardText());
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("SendSQLQry: Exception occured: TEditTimes::") + method
                    + QString::fromLocal8Bit(error.what()));
    }
    query.close();
    return {};
}

TSqlRows TEditTimes::SendSQLQry(const QString& statement, const QVariantList& values)
{
    return RunQuery(SQLADOQuery1, QStringLiteral("SendSQLQry"), statement, values);
}

TSqlRows TEditTimes::SendSQLQry2(const QString& statement, const QVariantList& values)
{
    return RunQuery(SQLADOQuery2, QStringLiteral("SendSQLQry2"), statement, values);
}

bool TEditTimes::SendSQLCmd(const QString& statement, const QVariantList& values)
{
    // The connection is fetched without opening it, so a closed one is reported below as a failure
    // of its own.
    QSqlDatabase connection = QSqlDatabase::database(ConnectionName(), false);
    QString failure;
    if (!connection.isOpen()) {
        failure = QStringLiteral("The database connection is not open");
    } else {
        QSqlQuery command(connection);
        bool ok = command.prepare(statement);
        if (ok) {
            // The values are bound by position, so their order must be that of the placeholders in
            // the statement.
            for (const QVariant& value : values)
                command.addBindValue(platform::toSqlValue(value));
            ok = command.exec();
        }
        if (ok)
            return true;
        failure = platform::sqlErrorText(command.lastError());
    }
    // A closed connection, a failed prepare and a failed execution all end here; a success has
    // already returned.
    ReportError(QStringLiteral("SendSQLCmd: Exception occured: TEditTimes::SendSQLCmd ") + failure);
    return false;
}

// --- the list -------------------------------------------------------------------------

TTimesFilter TEditTimes::Filter() const
{
    TTimesFilter filter;
    filter.ShowInverse = ShowInversCB->isChecked();
    filter.TimeWindow = TimeValueCB->isChecked();
    // displayText() keeps the blank character of the mask, so unfilled positions are parsed as
    // "0". text() would drop them and shift the digits.
    filter.From = KeTools::ParseTime(TimeFromME->displayText().toLatin1());
    filter.To = KeTools::ParseTime(TimeToME->displayText().toLatin1());
    filter.LastTwoTouches = FilterLastRelayCB->isChecked();
    filter.SourceFilter = FilterSourceCB->isChecked();
    filter.SourceEntry = SourceCB->currentIndex();
    filter.ValidityFilter = FilterValidityCB->isChecked();
    filter.ValidityEntry = ValidCB->currentIndex();
    filter.Ascending = OrderASCCB->isChecked();
    filter.OtherStarts = ShowOtherStartsCB->isChecked();
    return filter;
}

QString TEditTimes::SourceText(const QString& channel) const
{
    static const QString channels = QStringLiteral("IETB123C");
    // Only the first character counts. 'I' is at 0 and gives Messages[2], 'T' is at 2 and gives
    // Messages[4], 'C' is at 7 and gives Messages[9]. An empty or unknown channel gives
    // Messages[10].
    const int at = channel.isEmpty() ? -1 : static_cast<int>(channels.indexOf(channel.at(0)));
    return Messages[static_cast<std::size_t>(at < 0 ? 10 : at + 2)];
}

void TEditTimes::FillTimesList()
{
    // This build covers any rows stored so far, so a rebuild queued by TimeStored finds the flag
    // cleared and does nothing.
    refillPending_ = false;
    // The list is emptied before the connection is checked, so with a closed connection it shows
    // no outdated rows.
    TimesListView->clear();
    if (!listRunner_->IsOpen())
        return;
    // Lane and precision are handed over on each build, because their setters don't reach times_.
    times_->LaneID = LaneID;
    times_->Precision = Precision;
    const QList<TLaneTimeRow> rows = times_->Build(Filter());
    // Taken after Build and kept, since UpdateBClick and NewTime1Click give it back to times_ for
    // their own calculations.
    HeatStartTime = times_->HeatStartTime;
    for (const TLaneTimeRow& row : rows) {
        auto* item = new QTreeWidgetItem(TimesListView);
        item->setText(TimeColumn, row.Text);
        item->setTextAlignment(TimeColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(RelayColumn, QString::number(row.RelayNr));
        item->setText(SourceColumn, row.Channel);
        // The validity is stored as text in the language of Messages; it is read back elsewhere by
        // comparing with Messages[0].
        item->setText(ValidColumn, Messages[row.Valid ? 0 : 1]);
        item->setText(IdColumn, QString::number(row.ID));
    }
    // Selecting the first row loads it into the edit controls through the selection signal. An
    // empty list leaves those controls as they are, and without a selection UpdateBClick sends
    // nothing.
    if (TimesListView->topLevelItemCount() > 0)
        TimesListView->setCurrentItem(TimesListView->topLevelItem(0));
}

void TEditTimes::TimeStored(int laneId, char channel)
{
    // The flag is tested first, so during a burst the later rows return at once. Five rows in a
    // row queue one build.
    if (refillPending_ || !isVisible() || !TLaneTimesList::MayList(LaneID, laneId, channel))
        return;
    refillPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Both conditions are checked again because time has passed since queuing. If the
            // window has been hidden meanwhile, the flag stays set until showEvent builds the list
            // and clears it.
            if (refillPending_ && isVisible())
                FillTimesList();
        },
        Qt::QueuedConnection);
}

void TEditTimes::TimesListViewSelectItem()
{
    const QList<QTreeWidgetItem*> selected = TimesListView->selectedItems();
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem* item = selected.first();
    const platform::LocaleSeparators separators = platform::localeSeparators();
    const TTimeValue value = KeTools::ParseTime(item->text(TimeColumn).toLatin1());
    // The width is that of the full text: 8 for "hh:mm:ss", and with 2 decimals 11, which is 8
    // plus the separator plus 2 digits.
    const int width = Precision == 0 ? 8 : Precision + 9;
    TimeME->setText(QString::fromLatin1(KeTools::FormatTime(value, Precision, width,
                                                            separators.timeSeparator.toLatin1(),
                                                            separators.decimalSeparator.toLatin1(), true)));
    Touches->setPosition(item->text(RelayColumn).toInt());
    TimeL->setText(SourceText(item->text(SourceColumn)));
    // Compares with the same text that FillTimesList wrote, so Messages must not change between
    // the build and this point.
    TimeValidCB->setChecked(item->text(ValidColumn) == Messages[0]);
    // Has to come last: the setters above enable the button through their signals, although
    // nothing has been edited yet.
    UpdateB->setEnabled(false);
}

bool TEditTimes::UpdateBClick()
{
    const QList<QTreeWidgetItem*> selected = TimesListView->selectedItems();
    if (!selected.isEmpty()) {
        const QString typed = TimeME->displayText();
        // The check comes before anything is changed. On a refusal the typed text, the selection
        // and the enabled button remain, so the entry can be corrected.
        if (!TLaneTimesList::IsTypedTimeOfDay(typed, platform::localeSeparators().timeSeparator)) {
            platform::messageBoxService().show(
                QStringLiteral("%1 is no time of day: hours run from 0 to 23, minutes and seconds from 0 to 59.")
                    .arg(typed.trimmed()),
                windowTitle(), platform::MB_OK | platform::MB_ICONWARNING);
            return false;
        }
        const QTreeWidgetItem* item = selected.first();
        // Holds the row as it is listed, the state before the change; the new values come from the
        // edit controls.
        const TSelectedTime time { item->text(SourceColumn), item->text(RelayColumn).toInt(),
                                   item->text(IdColumn).toInt(), item->text(ValidColumn) == Messages[0] };
        if (!OnTimeChanged) {
            // Without race control a changed time could only be left invalid.
            EditorHost().WriteLog(QStringLiteral("TEditTimes: no receiver for changed times, time ")
                                  + QString::number(time.ID) + QStringLiteral(" left as it is"));
        } else {
            // The lane and the start time are set again so that times_ calculates from the values
            // this dialog holds.
            times_->LaneID = LaneID;
            times_->HeatStartTime = HeatStartTime;
            const std::optional<TTimeChange> change =
                times_->Update(time, KeTools::ParseTime(typed.toLatin1()), TimeValidCB->isChecked(),
                               Touches->value());
            // Without a value from Update() there is nothing to pass on, and the receiver is not
            // called.
            if (change)
                OnTimeChanged(this, change->DayTime, change->TimeID, change->Valid, change->WasValid,
                              change->Channel, LaneNr, LaneID, change->TouchCount);
        }
    }
    UpdateB->setEnabled(false);
    // The rebuild selects the first row again, so the selection doesn't stay on the corrected
    // time.
    FillTimesList();
    return true;
}

void TEditTimes::NewTime1Click()
{
    // The time is taken before any database work, so the duration of storing doesn't enter into
    // it.
    const TTimeValue now = KeTools::GetDayTime();
    TEditorHost& host = EditorHost();
    if (!host.SaveTimeInDatabase(LaneID, 1, now, 'C', 'U', 'N', 'I'))
        host.WriteLog(QStringLiteral("TEditTimes: no store for new times, nothing added"));
    // A list restricted to valid times could leave out the new one, so that filter is switched
    // off. Unticking the box already builds the list through its handler; the call below serves
    // the cases where the box was not changed.
    if (FilterValidityCB->isChecked() && ValidCB->currentIndex() == 0)
        FilterValidityCB->setChecked(false);
    FillTimesList();
    times_->HeatStartTime = HeatStartTime;
    // Gives the new time as a run time text, because the row is searched by its displayed text and
    // not by an id.
    const QString text = times_->RunTimeText(now);
    for (int i = 0; i < TimesListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = TimesListView->topLevelItem(i);
        if (item->text(TimeColumn) == text && item->text(SourceColumn) == QLatin1String("C")) {
            // NoUpdate moves the current row to the new time but leaves the selection alone. The
            // edit controls and UpdateBClick therefore still refer to the selected row.
            TimesListView->selectionModel()->setCurrentIndex(TimesListView->indexFromItem(item),
                                                             QItemSelectionModel::NoUpdate);
            break;
        }
    }
}

// --- keys and showing ---------------------------------------------------------------

bool TEditTimes::FormShortCut(int key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Escape) {
        // Esc drops a pending change: the button is disabled and the dialog closes as rejected.
        UpdateB->setEnabled(false);
        reject();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && UpdateB->isEnabled()) {
        // The dialog closes only if the time was accepted. After a refusal it stays open, yet the
        // key still counts as used and is not passed on.
        if (UpdateBClick())
            accept();
        return true;
    }
    return false;
}

bool TEditTimes::eventFilter(QObject* watched, QEvent* event)
{
    if (const QKeyEvent* key = KeyPressedInForm(this, watched, event)) {
        if (FormShortCut(key->key(), key->modifiers()))
            return true;
        // Reached with Enter only when no update is pending, as FormShortCut takes the key
        // otherwise. Enter in the time field then runs the update and leaves the dialog open.
        if (watched == TimeME && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            UpdateBClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEditTimes::keyPressEvent(QKeyEvent* event)
{
    // Returning without the base call keeps QDialog from handling Esc or Enter a second time.
    if (FormShortCut(event->key(), event->modifiers()))
        return;
    QDialog::keyPressEvent(event);
}

void TEditTimes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // An exception must not leave an event handler, since Qt doesn't support throwing through its
    // event loop. It is therefore logged and shown here, and the dialog stays open.
    try {
        FillTimesList();
    } catch (const std::exception& error) {
        LastError = standardErrorText(error, QStringLiteral("TEditTimes::FormShow"));
        EditorHost().WriteLog(LastError);
        platform::messageBoxService().show(LastError, windowTitle(), platform::MB_OK | platform::MB_ICONERROR);
    }
}
