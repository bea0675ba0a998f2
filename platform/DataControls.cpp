/*
 * Connects Qt widgets to a DataSet in both directions. Callbacks on each control's source_ repaint
 * it when the row, a field or the set's state changes, while user input first puts the set into
 * edit state through startEdit and then stores a value with setField. The line edit differs from
 * the other controls: it holds typed text back behind modified_ until the focus leaves or the
 * source asks for pending data. The navigator drives the set's cursor and its edit, post and
 * cancel calls, and the lookup controls also mirror rows of a set as list items.
 */
#include "platform/DataControls.h"

#include "platform/ApplicationTitle.h"
#include "platform/FieldText.h"
#include "platform/MessageBoxService.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

namespace platform {
namespace {

// Field names match without regard to case, so a change reported for "NAME" reaches a control
// bound to "Name".
bool isField(const QString& changed, const QString& field)
{
    return changed.compare(field, Qt::CaseInsensitive) == 0;
}

// True when the set has a current row holding the field; callers rely on it before they
// dereference the pointer or read the field. A row being inserted counts even while recNo() is 0.
bool showsRow(const DataSet* dataSet, const QString& field)
{
    return dataSet && dataSet->isActive() && !field.isEmpty() && dataSet->fieldIndex(field) >= 0
           && (dataSet->recNo() > 0 || dataSet->state() == DataSetState::Insert);
}

void showError(const QString& text)
{
    messageBoxService().show(text, applicationTitle(), MB_OK | MB_ICONERROR);
}

// Starts editing the row; a set that refuses is reported and the control
// shows the stored value again.
bool startEdit(DataSet* dataSet)
{
    // Without a set the edit is refused silently; only a set that throws brings up a message.
    if (!dataSet)
        return false;
    try {
        dataSet->edit();
        return true;
    } catch (const std::exception& error) {
        // An AppException carries its text as a QString; for other exceptions what() is decoded in
        // the local 8-bit encoding.
        const auto* own = dynamic_cast<const AppException*>(&error);
        showError(own ? own->message() : QString::fromLocal8Bit(error.what()));
        return false;
    }
}

} // namespace

// --- TDBEdit -----------------------------------------------------------------------

TDBEdit::TDBEdit(QWidget* parent)
    : QLineEdit(parent)
{
    source_.onDataChange = [this](const QString& field) {
        // An empty name means the whole row changed, so typed text belongs to the old row and is
        // dropped. A change of just this field leaves typed text that is not stored yet alone.
        if (field.isEmpty() || isField(field, field_)) {
            if (field.isEmpty())
                modified_ = false;
            if (!modified_)
                showField();
        }
    };
    source_.onStateChange = [this] {
        // Leaving edit or insert state discards what was typed and shows the stored value again.
        // Entering edit state does nothing here, otherwise the keystroke that started the edit
        // would be lost.
        if (source_.state() == DataSetState::Browse || source_.state() == DataSetState::Inactive) {
            modified_ = false;
            showField();
        }
    };
    source_.onUpdateData = [this] { updateRecord(); };
    // textEdited is raised by the user's input and not by setText, so showField cannot start an
    // edit.
    connect(this, &QLineEdit::textEdited, this, [this] { typed(); });
}

void TDBEdit::setDataSet(DataSet* dataSet)
{
    source_.setDataSet(dataSet);
    // Text typed for the previous set must not be written into the new one.
    modified_ = false;
    showField();
}

void TDBEdit::setDataField(const QString& field)
{
    field_ = field;
    modified_ = false;
    showField();
}

void TDBEdit::showField()
{
    const DataSet* dataSet = source_.dataSet();
    // Showing a stored value is no user change, so listeners of this widget's signals are not told
    // about it.
    const QSignalBlocker block(this);
    if (!showsRow(dataSet, field_)) {
        clear();
        return;
    }
    setText(fieldText(dataSet->field(field_), dataSet->displayFormat(field_)));
}

void TDBEdit::typed()
{
    // The first keystroke has already started the edit; later ones only change the text, which
    // updateRecord reads when it stores.
    if (modified_)
        return;
    // Taken before startEdit, because modified_ is still false there and a row change raised by
    // edit() repaints the field. If the set holds "12" and the user makes it "125", the repaint
    // brings back "12" and the saved "125" is put in again below.
    const QString text = this->text();
    if (!startEdit(source_.dataSet())) {
        showField();
        return;
    }
    // Entering edit state may have shown the row again.
    if (this->text() != text)
        setText(text);
    modified_ = true;
}

void TDBEdit::updateRecord()
{
    if (!modified_)
        return;
    DataSet* dataSet = source_.dataSet();
    if (!dataSet || dataSet->fieldIndex(field_) < 0)
        return;
    // The conversion runs while modified_ is still set: if it throws, the text stays pending and
    // the next loss of focus tries again.
    const QVariant value = fieldValueOfText(text(), dataSet->field(field_).kind());
    // Cleared before setField, so that a change event raised by the store may repaint the edit
    // with the formatted value.
    modified_ = false;
    dataSet->setField(field_, value);
}

void TDBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The message box and setFocus below move the focus themselves; refusing_ keeps such a nested
    // focus loss from reporting the same text a second time.
    if (!modified_ || refusing_)
        return;
    try {
        updateRecord();
    } catch (const EFieldTextError& error) {
        refusing_ = true;
        showError(error.message());
        // Text that does not convert brings the user back to the field with everything selected,
        // ready to be overtyped.
        setFocus();
        selectAll();
        refusing_ = false;
    } catch (const std::exception& error) {
        showError(QString::fromLocal8Bit(error.what()));
    }
}

// --- TDBText ---------------------------------------------------------------------

TDBText::TDBText(QWidget* parent)
    : QLabel(parent)
{
    source_.onDataChange = [this](const QString& field) {
        if (field.isEmpty() || isField(field, field_))
            showField();
    };
    // Opening, closing or inserting changes whether there is a row to show, so the label is
    // refreshed on state changes too.
    source_.onStateChange = [this] { showField(); };
}

void TDBText::setDataSet(DataSet* dataSet)
{
    source_.setDataSet(dataSet);
    showField();
}

void TDBText::setDataField(const QString& field)
{
    field_ = field;
    showField();
}

void TDBText::showField()
{
    const DataSet* dataSet = source_.dataSet();
    setText(showsRow(dataSet, field_) ? fieldText(dataSet->field(field_), dataSet->displayFormat(field_)) : QString());
}

// --- TDBCheckBox -----------------------------------------------------------------

TDBCheckBox::TDBCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    source_.onDataChange = [this](const QString& field) {
        if (field.isEmpty() || isField(field, field_))
            showField();
    };
    source_.onStateChange = [this] { showField(); };
    // clicked comes from the user and not from setChecked, so repainting never writes to the set.
    // The checked argument keeps the user's choice even if entering edit state repaints the box
    // with the stored value.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        DataSet* dataSet = source_.dataSet();
        if (!startEdit(dataSet)) {
            showField();
            return;
        }
        dataSet->setField(field_, checked);
    });
}

void TDBCheckBox::setDataSet(DataSet* dataSet)
{
    source_.setDataSet(dataSet);
    showField();
}

void TDBCheckBox::setDataField(const QString& field)
{
    field_ = field;
    showField();
}

void TDBCheckBox::showField()
{
    const DataSet* dataSet = source_.dataSet();
    const QSignalBlocker block(this);
    // With no row to show the box is unchecked.
    setChecked(showsRow(dataSet, field_) && dataSet->field(field_).asBoolean());
}

// --- TDBNavigator ------------------------------------------------------------------

TDBNavigator::TDBNavigator(QWidget* parent)
    : QWidget(parent)
{
    struct Look {
        const char* name;
        const char* symbol;
        const char* hint;
    };
    // The order must follow the Button enumeration: the loop index is cast to Button for the click
    // and also indexes buttons_ and visible_.
    static const Look looks[ButtonCount] = {
        {"nbFirst", "|<", "First record"},   {"nbPrior", "<", "Prior record"},
        {"nbNext", ">", "Next record"},      {"nbLast", ">|", "Last record"},
        {"nbInsert", "+", "Insert record"},  {"nbDelete", "-", "Delete record"},
        {"nbEdit", "^", "Edit record"},      {"nbPost", "\u2713", "Post edit"},
        {"nbCancel", "x", "Cancel edit"},    {"nbRefresh", "\u21bb", "Refresh data"},
    };
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(looks[i].name));
        button->setText(QString::fromUtf8(looks[i].symbol));
        button->setToolTip(QString::fromLatin1(looks[i].hint));
        button->setMinimumWidth(26);
        layout->addWidget(button);
        buttons_[i] = button;
        visible_[i] = true;
        connect(button, &QToolButton::clicked, this, [this, i] { btnClick(static_cast<Button>(i)); });
    }
    source_.onDataChange = [this](const QString& field) {
        // A change to a single field moves no cursor, so only changes of the whole row refresh the
        // buttons.
        if (field.isEmpty())
            updateButtons();
    };
    source_.onStateChange = [this] { updateButtons(); };
    updateButtons();
}

void TDBNavigator::setDataSet(DataSet* dataSet)
{
    source_.setDataSet(dataSet);
    updateButtons();
}

void TDBNavigator::setButtonVisible(Button button, bool visible)
{
    visible_[button] = visible;
    buttons_[button]->setVisible(visible);
}

// Returns the setting made through setButtonVisible; the widget's own isVisible() would also be
// false while the navigator itself is hidden.
bool TDBNavigator::isButtonVisible(Button button) const
{
    return visible_[button];
}

void TDBNavigator::btnClick(Button button)
{
    DataSet* dataSet = source_.dataSet();
    if (!dataSet || !dataSet->isActive())
        return;
    try {
        switch (button) {
        case First: dataSet->first(); break;
        case Prior: dataSet->prior(); break;
        case Next: dataSet->next(); break;
        case Last: dataSet->last(); break;
        case Insert: dataSet->append(); break;
        case Delete:
            // The record is deleted only on OK; any other answer leaves the set untouched.
            if (messageBoxService().show(QStringLiteral("Delete record?"), applicationTitle(),
                                         MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
                dataSet->deleteRecord();
            break;
        case Edit: dataSet->edit(); break;
        case Post: dataSet->post(); break;
        case Cancel: dataSet->cancel(); break;
        case Refresh: dataSet->refresh(); break;
        }
    } catch (const AppException& error) {
        showError(error.message());
    } catch (const std::exception& error) {
        showError(QString::fromLocal8Bit(error.what()));
    }
    // Runs after a failed action too, so the buttons match whatever state the set was left in.
    updateButtons();
}

// Enables each button by state and position, without touching its visibility. While editing, only
// Post and Cancel work. While browsing, record 1 of 5 offers Next and Last but not First and
// Prior, record 5 of 5 the reverse, and with position and count both 0 none of the four.
void TDBNavigator::updateButtons()
{
    const DataSet* dataSet = source_.dataSet();
    const bool active = dataSet && dataSet->isActive();
    const bool editing = active && (dataSet->state() == DataSetState::Edit || dataSet->state() == DataSetState::Insert);
    const bool browsing = active && !editing;
    const bool hasRows = active && !dataSet->isEmpty();
    const int position = active ? dataSet->recNo() : 0;
    const int count = active ? dataSet->recordCount() : 0;
    buttons_[First]->setEnabled(browsing && position > 1);
    buttons_[Prior]->setEnabled(browsing && position > 1);
    buttons_[Next]->setEnabled(browsing && position < count);
    buttons_[Last]->setEnabled(browsing && position < count);
    buttons_[Insert]->setEnabled(browsing);
    buttons_[Delete]->setEnabled(browsing && hasRows);
    buttons_[Edit]->setEnabled(browsing && hasRows);
    buttons_[Post]->setEnabled(editing);
    buttons_[Cancel]->setEnabled(editing);
    buttons_[Refresh]->setEnabled(browsing);
}

// --- TDBLookupComboBox --------------------------------------------------------------

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent)
    : QComboBox(parent)
{
    auto* view = new QTableView(this);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setShowGrid(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // fillList casts model() to QStandardItemModel without a check, so no other kind of model may
    // be set on this box.
    setModel(new QStandardItemModel(this));
    setView(view);
    source_.onDataChange = [this](const QString& field) {
        if (field.isEmpty() || isField(field, field_))
            showField();
    };
    source_.onStateChange = [this] { showField(); };
    // Any event of the list set leads here, even a mere cursor move; the version test in fillList
    // keeps that cheap.
    listSource_.onDataChange = [this](const QString&) { fillList(); };
    listSource_.onStateChange = [this] { fillList(); };
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
}

void TDBLookupComboBox::setDataSet(DataSet* dataSet)
{
    source_.setDataSet(dataSet);
    showField();
}

void TDBLookupComboBox::setDataField(const QString& field)
{
    field_ = field;
    showField();
}

void TDBLookupComboBox::setListSource(DataSet* list, const QString& keyField, const QStringList& listFields,
                                      const QString& displayField)
{
    keyField_ = keyField;
    listFields_ = listFields;
    displayField_ = displayField;
    listSource_.setDataSet(list);
    // Two sets can have equal row versions, so the remembered one is reset to make an active new
    // list be read.
    listVersion_ = 0;
    fillList();
}

// Rebuilds the drop-down when the list's rows have changed. keys_ runs parallel to the model:
// entry i is the key of item row i, and showField and choose depend on that.
void TDBLookupComboBox::fillList()
{
    const DataSet* list = listSource_.dataSet();
    const bool active = list && list->isActive();
    // The 1 added keeps an active list apart from 0, which stands for no active list: row version
    // 0 becomes 1.
    const quint64 version = active ? list->rowsVersion() + 1 : 0;
    if (version == listVersion_)
        return;
    listVersion_ = version;
    auto* items = static_cast<QStandardItemModel*>(model());
    const QSignalBlocker block(this);
    items->clear();
    keys_.clear();
    items->setColumnCount(qMax(1, static_cast<int>(listFields_.size())));
    if (active) {
        const RowSet& rows = list->rows();
        const int key = rows.fieldIndex(keyField_);
        for (int row = 0; row < rows.rowCount(); ++row) {
            QList<QStandardItem*> cells;
            for (const QString& column : listFields_)
                cells << new QStandardItem(rows.value(row, column).asString());
            items->appendRow(cells);
            keys_ << (key >= 0 ? rows.row(row).at(key) : QVariant());
        }
    }
    // A display field that is not among the list fields gives index -1, which is raised to 0, the
    // first column.
    setModelColumn(qMax(0, static_cast<int>(listFields_.indexOf(displayField_))));
    // Clearing the model lost the selection, so the row's value is looked up again in the new
    // keys.
    showField();
}

void TDBLookupComboBox::showField()
{
    const DataSet* dataSet = source_.dataSet();
    const QSignalBlocker block(this);
    if (!showsRow(dataSet, field_)) {
        setCurrentIndex(-1);
        return;
    }
    const FieldValue value = dataSet->field(field_);
    int found = -1;
    if (!value.isNull()) {
        for (int i = 0; i < keys_.size(); ++i) {
            // Compared as text, so a numeric key 7 matches a field holding "7". The first match
            // wins; a null value or an unknown key selects nothing.
            if (keys_[i].toString() == value.asString()) {
                found = i;
                break;
            }
        }
    }
    setCurrentIndex(found);
}

QVariant TDBLookupComboBox::keyValue() const
{
    const int index = currentIndex();
    return index >= 0 && index < keys_.size() ? keys_[index] : QVariant();
}

void TDBLookupComboBox::choose(int index)
{
    DataSet* dataSet = source_.dataSet();
    // The index comes as an argument because entering edit state can repaint the box and change
    // currentIndex(). An index without a key, or a refused edit, puts the stored choice back.
    if (index < 0 || index >= keys_.size() || !startEdit(dataSet)) {
        showField();
        return;
    }
    dataSet->setField(field_, keys_[index]);
}

// --- TDBLookupListBox --------------------------------------------------------------

TDBLookupListBox::TDBLookupListBox(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    source_.onDataChange = [this](const QString&) { fillList(); };
    source_.onStateChange = [this] { fillList(); };
}

void TDBLookupListBox::setDataSet(DataSet* dataSet)
{
    source_.setDataSet(dataSet);
    fillList();
}

void TDBLookupListBox::setListField(const QString& field)
{
    field_ = field;
    fillList();
}

void TDBLookupListBox::fillList()
{
    const DataSet* dataSet = source_.dataSet();
    // Clearing and refilling moves the current row; blocked signals keep listeners from taking
    // that for a choice by the user.
    const QSignalBlocker block(this);
    clear();
    if (!dataSet || !dataSet->isActive() || dataSet->fieldIndex(field_) < 0)
        return;
    const RowSet& rows = dataSet->rows();
    for (int row = 0; row < rows.rowCount(); ++row)
        addItem(rows.value(row, field_).asString());
    // Record numbers start at 1 and list rows at 0: record 3 selects row 2, and record 0 gives -1,
    // which selects nothing.
    setCurrentRow(dataSet->recNo() - 1);
}

} // namespace platform
