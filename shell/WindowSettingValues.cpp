#include "shell/WindowSettingValues.h"

#include "foundations/KeTools.h"
#include "shell/Unit1.h"

settings::SettingsEnvironment mainWindowEnvironment(const TForm1& window)
{
    settings::SettingsEnvironment environment;
    environment.documentsDir = window.Core().CommonDocumentsDir;
    environment.broadcastAddress = [] { return QString::fromLatin1(KeTools::GetBroadcastAddress()); };
    environment.mainWindowState = window.isMaximized() ? 2 : window.isMinimized() ? 1 : 0;
    environment.mainWindow = window.frameGeometry();
    return environment;
}

settings::SettingValues mainWindowSettingValues(TForm1& window)
{
    return settings::SettingValues(*window.Tools, mainWindowEnvironment(window), window.Settings);
}
