#include "shell/Application.h"
#include "shell/GlobalSettingsFile.h"
#include "shell/InstanceCheck.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UnscriptedDialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Widgets must never need a display: set the platform before the
    // application object exists.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::isolateUserFolders();
    testsupport::installUnscriptedDialogs();
    // Many copies of a test program run at once: none of them counts as a
    // second instance unless a test says so.
    shell::setInstanceCheck([] { return false; });
    // The display library of the program folder would send to the network:
    // windows started here load one that records its calls instead.
    setDefaultDisplayLibrary(QStringLiteral(RECORDING_SKORVID_PATH));
    // The program's own application object: its guard around every event is
    // part of what the window tests exercise. An exception that reaches it
    // while no window handles it fails the running test.
    TApplication application(argc, argv);
    TApplication::setDefaultOnException([](QObject* sender, const std::exception* error) {
        ADD_FAILURE() << "An exception escaped an event handler of "
                      << (sender ? sender->metaObject()->className() : "nothing") << ": "
                      << (error ? error->what() : "not a std::exception");
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
