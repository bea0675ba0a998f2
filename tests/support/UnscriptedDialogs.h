#pragma once

namespace testsupport {

// Every test program starts with these installed: a message box or a file
// dialog that no test scripted fails the running test (the box answers with
// its default button, the dialog is cancelled). The scripted doubles put them
// back when they go.
void installUnscriptedDialogs();
void installUnscriptedMessageBox();
void installUnscriptedFileDialogs();

} // namespace testsupport
