/*
 * Sets up a dialog with just an object name and a title; FormCreate ignores its argument and
 * changes nothing.
 */
#include "database/EditAddHeatsUnit.h"

TEditAddHeats* EditAddHeats = nullptr;

TEditAddHeats::TEditAddHeats(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditAddHeats"));
    setWindowTitle(QStringLiteral("Add heats"));
}

void TEditAddHeats::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
