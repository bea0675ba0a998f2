#include "shell/AboutUnit.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
}

void TAboutForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
