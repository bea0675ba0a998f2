#include "settings/SettingsUnit.h"

TSettingsForm* SettingsForm = nullptr;

TSettingsForm::TSettingsForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("Settings"));
}

void TSettingsForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
