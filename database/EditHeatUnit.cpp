/*
 * A plain dialog whose constructor sets name and title; FormCreate discards its argument.
 */
#include "database/EditHeatUnit.h"

TEditHeat* EditHeat = nullptr;

TEditHeat::TEditHeat(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditHeat"));
    setWindowTitle(QStringLiteral("Edit heat"));
}

void TEditHeat::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
