#include "settings/AdvancedSettingsUnit.h"

TAdvancedSettings* AdvancedSettings = nullptr;

TAdvancedSettings::TAdvancedSettings(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AdvancedSettings"));
    setWindowTitle(QStringLiteral("Advanced settings"));
}

void TAdvancedSettings::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
