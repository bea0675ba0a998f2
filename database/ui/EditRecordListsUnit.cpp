/*
 * Runs the dialog that picks three record lists by name and shows the stored records in a grid.
 * Names go in and out through SetRecordType and GetRecordType, which accept nothing but existing
 * items. Keys pass through eventFilter, where the closing keys are tried before the grid's own
 * Ctrl keys; keyPressEvent handles the closing keys that reach the dialog itself. The record set
 * belongs to the caller and must be bound before the grid's keys have an effect.
 */
#include "database/ui/EditRecordListsUnit.h"

#include "database/ui/DataEditorFrame.h"
#include "database/ui/FormKeyPreview.h"
#include "foundations/KeTools.h"
#include "language/EditorSections.h"
#include "language/FormLanguage.h"
#include "platform/DataGrid.h"
#include "platform/MessageBoxService.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TEditRecordListsForm* EditRecordListsForm = nullptr;

TEditRecordListsForm::TEditRecordListsForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditRecordListsForm"));
    setWindowTitle(QStringLiteral("Edit Record lists"));

    auto* lists = new QGridLayout;
    const char* const hints[] = { "Chose the first Record type", "Chose the second Record type",
                                  "Chose the third Record type" };
    // The addresses of the named members, in list order, let the loop build the three rows and
    // still fill each member. All three arrays must keep the same order.
    QLabel** labels[] = { &RecordType0L, &RecordType1L, &RecordType2L };
    QComboBox** boxes[] = { &RecordType0CB, &RecordType1CB, &RecordType2CB };
    for (int n = 0; n < 3; ++n) {
        auto* label = new QLabel(QStringLiteral("Record type %1:").arg(n), this);
        label->setObjectName(QStringLiteral("RecordType%1L").arg(n));
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("RecordType%1CB").arg(n));
        // The operator can type into the box, but NoInsert keeps typed text from becoming an item.
        // GetRecordType relies on this to tell a listed name from a stray one.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setToolTip(QString::fromLatin1(hints[n]));
        box->setStatusTip(box->toolTip());
        label->setBuddy(box);
        lists->addWidget(label, n, 0);
        lists->addWidget(box, n, 1);
        *labels[n] = label;
        *boxes[n] = box;
    }
    lists->setColumnStretch(1, 1);

    EditRecordsGB = new QGroupBox(QStringLiteral("Edit Records:"), this);
    EditRecordsGB->setObjectName(QStringLiteral("EditRecordsGB"));
    EditRecordsDBGrid = new platform::TDBGrid(EditRecordsGB);
    EditRecordsDBGrid->setObjectName(QStringLiteral("EditRecordsDBGrid"));
    EditRecordsDBGrid->setToolTip(QStringLiteral("Here you can edit all of the stored records"));
    EditRecordsDBGrid->setStatusTip(EditRecordsDBGrid->toolTip());
    EditRecordsDBGrid->setMinimumSize(640, 260);
    auto* records = new QVBoxLayout(EditRecordsGB);
    records->addWidget(EditRecordsDBGrid);

    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setToolTip(QStringLiteral("Apply changes and close form"));
    BCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    BCancel->setToolTip(QStringLiteral("Abort edit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : { BOK, BCancel }) {
        // Keeps Qt from making either one the dialog's default button when it has the focus; Enter
        // is handled in FormShortCut.
        button->setAutoDefault(false);
        button->setStatusTip(button->toolTip());
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(EditRecordsGB, 1);
    layout->addLayout(buttons);

    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TEditRecordListsForm::FormCreate(QObject* Sender)
{
    // Scaling is done only when the form itself is the sender, so another sender can have the
    // texts loaded again without a second scaling.
    if (Sender == this)
        KeTools::ScaleForm(this);
    TEditorHost& host = EditorHost();
    language::LoadFormLanguage(this, {}, host.LanguageFileName(),
                               language::EditRecordListsFormSection());
    PreviewControlKeys(this);
}

QComboBox* TEditRecordListsForm::RecordTypeCB(int n) const
{
    // Relies on the object names set in the constructor. A number outside 0 to 2 finds no box, and
    // both callers then return an empty string.
    return findChild<QComboBox*>(QStringLiteral("RecordType%1CB").arg(n));
}

QString TEditRecordListsForm::SetRecordType(int n, const QString& name)
{
    QComboBox* box = RecordTypeCB(n);
    if (!box)
        return QString();
    // findText gives -1 for an unknown name, which clears the selection, so the result is empty.
    // Case counts: "wr" does not select "WR".
    box->setCurrentIndex(box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    return GetRecordType(n);
}

QString TEditRecordListsForm::GetRecordType(int n) const
{
    const QComboBox* box = RecordTypeCB(n);
    if (!box || box->currentIndex() < 0)
        return QString();
    // In an editable box the index can stay on the old item while other text is typed. With "WR"
    // selected and "WRx" typed, the index still points to "WR", so the texts are compared and the
    // result is empty.
    const QString item = box->itemText(box->currentIndex());
    return box->currentText() == item ? item : QString();
}

void TEditRecordListsForm::SetRecordsDataSet(platform::DataSet* records)
{
    EditRecordsDBGrid->setDataSet(records);
}

void TEditRecordListsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on each show for the columns present at that moment, so a width the operator dragged is
    // not kept for the next one.
    for (int column = 0; column < EditRecordsDBGrid->dataModel()->columnCount(); ++column)
        EditRecordsDBGrid->setColumnWidth(column, 100);
}

bool TEditRecordListsForm::FormShortCut(int key, Qt::KeyboardModifiers)
{
    // Modifiers are ignored, so Ctrl+Enter also accepts the dialog.
    switch (key) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    default:
        return false;
    }
}

bool TEditRecordListsForm::EditRecordsDBGridKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    platform::DataSet* records = EditRecordsDBGrid->dataSet();
    // False leaves the key to normal handling; this covers a grid with no data set or a closed
    // one.
    if (!(modifiers & Qt::ControlModifier) || !records || !records->isActive())
        return false;
    switch (key) {
    case Qt::Key_End:
        records->last();
        return true;
    case Qt::Key_Home:
        records->first();
        return true;
    case Qt::Key_Delete:
        // The key counts as handled even when the table is empty, the operator says no or the
        // deletion fails. A database error is shown here and the dialog stays open.
        if (!records->isEmpty()
            && platform::messageBoxService().show(QStringLiteral("Delete record?"), windowTitle(),
                                                  platform::MB_YESNO | platform::MB_ICONQUESTION)
                   == platform::IDYES) {
            try {
                records->deleteRecord();
            } catch (const EDatabaseError& error) {
                platform::messageBoxService().show(error.message(), windowTitle(),
                                                   platform::MB_OK | platform::MB_ICONERROR);
            }
        }
        return true;
    default:
        return false;
    }
}

bool TEditRecordListsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (const QKeyEvent* key = KeyPressedInForm(this, watched, event)) {
        if (FormShortCut(key->key(), key->modifiers()))
            return true;
        // Only the grid or a widget directly inside it gets these keys. In a record type box,
        // Ctrl+End and Ctrl+Delete keep their meaning for text editing, and no record is touched.
        if ((watched == EditRecordsDBGrid || watched->parent() == EditRecordsDBGrid)
            && EditRecordsDBGridKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TEditRecordListsForm::keyPressEvent(QKeyEvent* event)
{
    if (FormShortCut(event->key(), event->modifiers()))
        return;
    QDialog::keyPressEvent(event);
}
