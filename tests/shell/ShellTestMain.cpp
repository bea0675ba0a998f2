#include "shell/Application.h"
#include "shell/GlobalSettingsFile.h"
#include "shell/InstanceCheck.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The shell's window tests run under the program's own application object, so
// that its exception guard around every event is the one under test.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::isolateUserFolders();
    // Many copies of a test program run at once: none of them counts as a
    // second instance unless a test says so.
    shell::setInstanceCheck([] { return false; });
    // The display library of the program folder would send to the network:
    // windows started here load one that records its calls instead.
    setDefaultDisplayLibrary(QStringLiteral(RECORDING_SKORVID_PATH));
    TApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
