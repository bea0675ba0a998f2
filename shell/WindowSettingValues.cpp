#include "shell/WindowSettingValues.h"

#include "foundations/KeTools.h"
#include "results/ClassFormUnit.h"
#include "shell/Unit1.h"

settings::SettingsEnvironment mainWindowEnvironment(const TForm1& window)
{
    settings::SettingsEnvironment environment;
    environment.documentsDir = window.Core().CommonDocumentsDir;
    environment.broadcastAddress = [] { return QString::fromLatin1(KeTools::GetBroadcastAddress()); };
    environment.mainWindowState = window.isMaximized() ? 2 : window.isMinimized() ? 1 : 0;
    environment.mainWindow = window.frameGeometry();
    // The classification window is made after the main window: until then its
    // place is its designed size at the desktop's corner.
    environment.classForm = ClassForm ? ClassForm->geometry()
                                      : QRect(0, 0, TClassForm::DesignedWidth, TClassForm::DesignedHeight);
    return environment;
}

settings::SettingValues mainWindowSettingValues(TForm1& window)
{
    return settings::SettingValues(*window.Tools, mainWindowEnvironment(window), window.Settings);
}
