/*
 * Constructs a titled, named dialog without controls; FormCreate has no effect on it.
 */
#include "database/EditEventUnit.h"

TEditEvent* EditEvent = nullptr;

TEditEvent::TEditEvent(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditEvent"));
    setWindowTitle(QStringLiteral("Edit event"));
}

void TEditEvent::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
