#include "exchange/WinGrodanImportUnit.h"

TWinGrodanImportForm* WinGrodanImportForm = nullptr;

TWinGrodanImportForm::TWinGrodanImportForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WinGrodanImportForm"));
    setWindowTitle(QStringLiteral("WinGrodan import"));
}

void TWinGrodanImportForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
