/*
 * Prepares an empty dialog with its name and title; FormCreate does no work.
 */
#include "database/EditTimesUnit.h"

TEditTimes* EditTimes = nullptr;

TEditTimes::TEditTimes(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditTimes"));
    setWindowTitle(QStringLiteral("Edit times"));
}

void TEditTimes::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
