#include "settings/NetworkSettingsUnit.h"

TNetworkSettingsForm* NetworkSettingsForm = nullptr;

TNetworkSettingsForm::TNetworkSettingsForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NetworkSettingsForm"));
    setWindowTitle(QStringLiteral("Network settings"));
}

void TNetworkSettingsForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
