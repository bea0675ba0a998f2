#include "shell/GlobalSettingsFile.h"
#include "shell/InstanceCheck.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Widgets must never need a display: set the platform before the
    // application object exists.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::isolateUserFolders();
    // Many copies of a test program run at once: none of them counts as a
    // second instance unless a test says so.
    shell::setInstanceCheck([] { return false; });
    // The display library of the program folder would send to the network:
    // windows started here load one that records its calls instead.
    setDefaultDisplayLibrary(QStringLiteral(RECORDING_SKORVID_PATH));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
