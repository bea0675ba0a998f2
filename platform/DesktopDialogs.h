#pragma once

// Installs the Qt message box, file dialogs and the system bell as the program's
// dialog and beep services. Called once by the program's entry point.
namespace platform {
void installDesktopDialogs();
}
