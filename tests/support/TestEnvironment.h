#pragma once

#include <QString>

// Every test process runs with its own home, configuration, data, documents and
// temp folders below one temporary folder, so nothing reads or writes the real
// user folders. The test main sets this up before the application object exists.
namespace testsupport {

// The temporary root of this test process.
QString testRoot();

// Points HOME, XDG_* and TMPDIR at fresh folders below a new temporary root.
void isolateUserFolders();

} // namespace testsupport
