#include "exchange/GenericScoreboardStartlistImportUnit.h"

TGenericScoreboardStartlistImportForm* GenericScoreboardStartlistImportForm = nullptr;

TGenericScoreboardStartlistImportForm::TGenericScoreboardStartlistImportForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GenericScoreboardStartlistImportForm"));
    setWindowTitle(QStringLiteral("Scoreboard start list import"));
}

void TGenericScoreboardStartlistImportForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
