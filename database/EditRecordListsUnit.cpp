/*
 * Holds a dialog that receives its object name and title in the constructor and nothing more from
 * FormCreate.
 */
#include "database/EditRecordListsUnit.h"

TEditRecordListsForm* EditRecordListsForm = nullptr;

TEditRecordListsForm::TEditRecordListsForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditRecordListsForm"));
    setWindowTitle(QStringLiteral("Edit Record lists"));
}

void TEditRecordListsForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
