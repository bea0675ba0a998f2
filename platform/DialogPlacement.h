#pragma once

class QWidget;

namespace platform {

// The program's dialogs are windows of their own, which a window manager (or
// none, on a bare X server) would put at the screen's corner. Before it is
// shown, a dialog is moved so that it stands centred on the window that opens
// it, or on that window's screen when the window is not shown.
void centreOnOwner(QWidget& dialog, const QWidget* owner);

} // namespace platform
