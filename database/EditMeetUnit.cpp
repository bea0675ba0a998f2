/*
 * Names and titles an empty dialog at construction; a FormCreate call alters nothing.
 */
#include "database/EditMeetUnit.h"

TEditMeet* EditMeet = nullptr;

TEditMeet::TEditMeet(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditMeet"));
    setWindowTitle(QStringLiteral("Edit meet"));
}

void TEditMeet::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
