#include "exchange/ExportLenexUnit.h"

TExportLenForm* ExportLenForm = nullptr;

TExportLenForm::TExportLenForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportLenForm"));
    setWindowTitle(QStringLiteral("Export Lenex"));
}

void TExportLenForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
