#include "platform/DesktopDialogs.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelon"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orsk Tarvelon - Time to Oxel!"));
    platform::installDesktopDialogs();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Orsk Tarvelon - Time to Oxel!"));
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
