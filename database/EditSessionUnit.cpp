/*
 * Creates a dialog with name and title only; FormCreate accepts any sender and ignores it.
 */
#include "database/EditSessionUnit.h"

TEditSession* EditSession = nullptr;

TEditSession::TEditSession(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditSession"));
    setWindowTitle(QStringLiteral("Edit session"));
}

void TEditSession::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
