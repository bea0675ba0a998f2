#include "exchange/SplashShare.h"

#include "foundations/KeFunctions.h"
#include "platform/MessageBoxService.h"

#include <QDir>

void ShareExchangeFolder(const QString& shareName, const QString& folder, const QString& caption, const LogSink& log)
{
    const QString path = QDir::toNativeSeparators(folder);
    if (log)
        log(QStringLiteral("Create share: no share created on this system; share ") + path + QStringLiteral(" as ")
            + shareName + QStringLiteral(" with the desktop's tools"));
    ShowMessageBox(QStringLiteral("Tarvelon cannot create network shares on this system. To let Splash on another "
                                  "computer reach the exchange folder, share the folder\n%1\nunder the name \"%2\" "
                                  "with the file sharing tools of your desktop.")
                       .arg(path, shareName),
                   caption, platform::MB_OK);
}
