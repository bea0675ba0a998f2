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
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
