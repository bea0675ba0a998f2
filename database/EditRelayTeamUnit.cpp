/*
 * The dialog gets its name and title on construction, and FormCreate adds nothing to them.
 */
#include "database/EditRelayTeamUnit.h"

TEditRelayTeam* EditRelayTeam = nullptr;

TEditRelayTeam::TEditRelayTeam(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditRelayTeam"));
    setWindowTitle(QStringLiteral("Edit relay team"));
}

void TEditRelayTeam::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
