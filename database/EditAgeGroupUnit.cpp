/*
 * Gives the dialog its object name and title when constructed; FormCreate takes a sender and does
 * nothing.
 */
#include "database/EditAgeGroupUnit.h"

TEditAgeGroup* EditAgeGroup = nullptr;

TEditAgeGroup::TEditAgeGroup(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditAgeGroup"));
    setWindowTitle(QStringLiteral("Edit age group"));
}

void TEditAgeGroup::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
