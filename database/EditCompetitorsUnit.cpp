/*
 * The constructor names and titles an otherwise empty dialog, and FormCreate leaves it as it is.
 */
#include "database/EditCompetitorsUnit.h"

TEditCompetitors* EditCompetitors = nullptr;

TEditCompetitors::TEditCompetitors(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditCompetitors"));
    setWindowTitle(QStringLiteral("Edit competitor"));
}

void TEditCompetitors::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
