/*
 * Runs the linked GoogleTest cases under a QCoreApplication, with the user folders and dialogs set
 * up before it exists.
 */
#include "tests/support/TestEnvironment.h"
#include "tests/support/UnscriptedDialogs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::isolateUserFolders();
    testsupport::installUnscriptedDialogs();
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
