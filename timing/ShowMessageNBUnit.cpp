#include "timing/ShowMessageNBUnit.h"

TShowMessageNBForm* ShowMessageNBForm = nullptr;

TShowMessageNBForm::TShowMessageNBForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ShowMessageNBForm"));
    setWindowTitle(QStringLiteral("Current messages"));
}

void TShowMessageNBForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
