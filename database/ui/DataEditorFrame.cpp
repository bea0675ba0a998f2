/*
 * Runs the common part of a dialog that edits one row of a table. The constructor wires the data
 * source, the navigator and the two buttons; a derived editor then registers its tables and lays
 * out its fields, and FormCreate connects those tables, loads the texts and hides or shows the
 * advanced fields. It works on the lists filled while building, so registration has to come before
 * it. OK and Enter post through BOKClick and close on success, while Cancel and Esc drop the
 * pending row through reject.
 */
#include "database/ui/DataEditorFrame.h"

#include "database/ui/FormKeyPreview.h"
#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "foundations/RegTools.h"
#include "language/FormLanguage.h"
#include "platform/MessageBoxService.h"
#include "platform/WidgetHint.h"
#include "settings/SettingValues.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Names a data control, gives it its hint and binds it to a field of the table.
template <typename Control>
Control* bindDataControl(Control* control, platform::DataSet* table, const QString& name, const QString& field,
                         const QString& hint)
{
    control->setObjectName(name);
    control->setDataSet(table);
    control->setDataField(field);
    platform::setHint(control, hint);
    return control;
}

} // namespace

TDataEditor::TDataEditor(const QString& name, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    // These forms keep their designed size whatever the screen's font.
    setProperty("Scaled", false);
    DataSource1.setDataSet(&ADOTable1);
    // The lambdas call virtual handlers, so a change reaches a derived editor's override only once
    // that editor's own constructor has begun.
    DataSource1.onDataChange = [this](const QString& field) { DataSource1DataChange(field); };
    DataSource1.onStateChange = [this] { DataSource1StateChange(); };

    DBNavigator = new platform::TDBNavigator(this);
    DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
    DBNavigator->setDataSet(&ADOTable1);
    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    // A QDialog otherwise lets its push buttons answer Enter by themselves; here Enter belongs to
    // FormShortCut.
    BOK->setAutoDefault(false);
    BCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    BCancel->setAutoDefault(false);
    // A refused post leaves the dialog open with the row still pending, so the operator can
    // correct it.
    connect(BOK, &QPushButton::clicked, this, [this] {
        if (BOKClick())
            accept();
    });
    connect(BCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TDataEditor::~TDataEditor()
{
    // The controls' sources leave the tables before the tables go.
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Left to the QWidget base destructor, the children would be deleted only after the member
    // ADOTable1 is gone.
    qDeleteAll(children);
}

QString TDataEditor::ErrorPrefix() const
{
    // An editor named EditAgeGroup logs with the prefix "TEditAgeGroup Database Error: ".
    return QStringLiteral("T") + objectName() + QStringLiteral(" Database Error: ");
}

void TDataEditor::FormCreate(QObject* Sender)
{
    // Scaling happens at the creation only; a second run for a new language must not scale the
    // form again.
    if (Sender == this)
        KeTools::ScaleForm(this);
    TEditorHost& host = EditorHost();
    FillMessages();
    language::LoadFormLanguage(this, LanguageMessages(), host.LanguageFileName(),
                               Section());

    // Stays false when the setting cannot be read: the failure is logged, the advanced fields are
    // hidden and the creation goes on.
    bool advancedEdit = false;
    try {
        TRegTools tools;
        const TSettings defaults;
        advancedEdit = settings::SettingValues(tools, {}, defaults).readBool(kEnableAdvancedEdit);
    } catch (const std::exception& error) {
        host.WriteLog(QString::fromUtf8(error.what()));
    }
    for (QWidget* control : advanced_)
        control->setVisible(advancedEdit);

    const QString connection = host.ConnectionName();
    for (platform::DataSet* table : tables_) {
        table->setConnectionName(connection);
        // The handler only writes the log; telling the operator about a refused post is left to
        // BOKClick.
        const auto handler = [this](platform::DataSet& set, const EDatabaseError& error) { DatabaseError(set, error); };
        table->onEditError = handler;
        table->onPostError = handler;
        table->onDeleteError = handler;
    }
    // Comes after the loop, so an override finds the registered tables with their connection and
    // error handlers set.
    CreateExtras();
    PreviewControlKeys(this);
}

void TDataEditor::DatabaseError(platform::DataSet& DataSet, const EDatabaseError& E)
{
    EditorHost().WriteLog(ErrorPrefix() + DataSet.className() + QLatin1Char(' ') + E.message());
}

bool TDataEditor::BOKClick()
{
    // Outside Edit and Insert nothing waits to be posted, so the answer is true and the dialog may
    // close without touching the table.
    const auto state = ADOTable1.state();
    if (state != platform::DataSetState::Edit && state != platform::DataSetState::Insert)
        return true;
    try {
        ADOTable1.post();
        return true;
    } catch (const AppException& error) {
        // This message is shown as it is, while the what() bytes of other exceptions are decoded
        // from the local 8-bit encoding first.
        platform::messageBoxService().show(error.message(), windowTitle(), platform::MB_OK | platform::MB_ICONERROR);
    } catch (const std::exception& error) {
        platform::messageBoxService().show(QString::fromLocal8Bit(error.what()), windowTitle(),
                                           platform::MB_OK | platform::MB_ICONERROR);
    }
    return false;
}

void TDataEditor::BCancelClick()
{
    ADOTable1.cancel();
}

void TDataEditor::reject()
{
    // The pending row is dropped before the dialog closes. QDialog also calls reject when a
    // visible dialog is closed by its title bar, so that way out cancels the row too.
    BCancelClick();
    QDialog::reject();
}

bool TDataEditor::FormShortCut(int key, Qt::KeyboardModifiers)
{
    switch (key) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (BOKClick())
            accept();
        // The key counts as used even when the post was refused; otherwise the same Enter would
        // travel on to the control or to QDialog.
        return true;
    default:
        return false;
    }
}

void TDataEditor::ApplyDeleteRule()
{
    // While a heat runs, an editor that has not opted in leaves the button as it was. Otherwise
    // one row hides it and two rows show it, so the navigator's button is not offered for the last
    // row.
    if (!DeleteRuleWhileRunning() && EditorHost().HeatRunning())
        return;
    DBNavigator->setButtonVisible(platform::TDBNavigator::Delete, ADOTable1.isActive() && ADOTable1.recordCount() >= 2);
}

bool TDataEditor::InsertStarted() const
{
    return ADOTable1.state() == platform::DataSetState::Insert;
}

void TDataEditor::EditLastRow()
{
    // The requery comes first so that last() also sees rows written to the database since the
    // table was read.
    ADOTable1.requery();
    ADOTable1.last();
    ADOTable1.edit();
}

// --- building ------------------------------------------------------------------------

void TDataEditor::addTable(platform::DataSet& table, const QString& tableName)
{
    table.setTableName(tableName);
    // Only the address is kept, so the table must still exist whenever FormCreate runs.
    tables_ << &table;
}

QLabel* TDataEditor::label(const QString& name, const QString& caption, const QString& hint)
{
    auto* control = new QLabel(caption, this);
    control->setObjectName(name);
    platform::setHint(control, hint);
    return control;
}

platform::TDBEdit* TDataEditor::edit(const QString& name, const QString& field, const QString& hint)
{
    return bindDataControl(new platform::TDBEdit(this), &ADOTable1, name, field, hint);
}

platform::TDBText* TDataEditor::text(const QString& name, const QString& field, const QString& hint)
{
    return bindDataControl(new platform::TDBText(this), &ADOTable1, name, field, hint);
}

// Unlike edit and text, the list is not bound to a field: the editor has to set its position from
// the row and write picks back itself.
QComboBox* TDataEditor::list(const QString& name, const QStringList& items, const QString& hint)
{
    auto* control = new QComboBox(this);
    control->setObjectName(name);
    control->addItems(items);
    // Adding items to an empty combo box selects the first one; -1 clears that, so no value shows
    // that the row does not hold.
    control->setCurrentIndex(-1);
    platform::setHint(control, hint);
    return control;
}

void TDataEditor::row(QGridLayout* grid, int row, QLabel* label, QWidget* control, bool advanced, int column)
{
    // A label or control may be null, which leaves its cell empty. The pair takes two columns, so
    // a second pair on the same row starts at column 2.
    if (label) {
        grid->addWidget(label, row, column);
        label->setBuddy(control);
    }
    if (control)
        grid->addWidget(control, row, column + 1);
    if (advanced) {
        if (label)
            advanced_ << label;
        if (control)
            advanced_ << control;
    }
}

void TDataEditor::finishLayout(QLayout* fields)
{
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator);
    buttons->addStretch(1);
    buttons->addWidget(BOK);
    buttons->addWidget(BCancel);
    // Installs the dialog's own layout, so this is called once, when the fields are complete; a
    // widget accepts only one layout.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

// --- keys ------------------------------------------------------------------------------

bool TDataEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the key before the focused control does, and true stops it there.
    const QKeyEvent* key = KeyPressedInForm(this, watched, event);
    if (key && FormShortCut(key->key(), key->modifiers()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TDataEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (ADOTable1.isActive())
        DataSource1DataChange(QString());
}

void TDataEditor::keyPressEvent(QKeyEvent* event)
{
    // Keys that a control ignored arrive here. FormShortCut goes first, because QDialog has its
    // own handling of Esc and Enter that would bypass the post.
    if (FormShortCut(event->key(), event->modifiers()))
        return;
    QDialog::keyPressEvent(event);
}
