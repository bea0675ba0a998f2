#include "exchange/GenericEventScheduleImportUnit.h"

TGenericEventScheduleImportForm* GenericEventScheduleImportForm = nullptr;

TGenericEventScheduleImportForm::TGenericEventScheduleImportForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GenericEventScheduleImportForm"));
    setWindowTitle(QStringLiteral("Event schedule import"));
}

void TGenericEventScheduleImportForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
