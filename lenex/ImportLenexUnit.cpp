#include "lenex/ImportLenexUnit.h"

TImportLenForm* ImportLenForm = nullptr;

TImportLenForm::TImportLenForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportLenForm"));
    setWindowTitle(QStringLiteral("Import Lenex"));
}

void TImportLenForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
