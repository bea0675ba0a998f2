/*
 * Sets up the process once; later calls return at the static flag.
 */
#include "tests/fuzz/FuzzTarget.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>

#include <memory>

namespace fuzz {

void prepareProcess()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    testsupport::isolateUserFolders();
    // QCoreApplication keeps references to argc and argv, so they must outlive it.
    static int argc = 1;
    static char name[] = "tarvelon-fuzz";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QCoreApplication> application = std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace fuzz
