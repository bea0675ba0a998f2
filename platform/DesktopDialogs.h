#pragma once

// Installs the Qt message box and file dialogs as the program's dialog
// services. Called once by the program's entry point.
namespace platform {
void installDesktopDialogs();
}
