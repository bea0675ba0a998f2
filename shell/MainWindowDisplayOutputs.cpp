/*
 * Forwards each display update to the main window or to one of its board objects, so the caller
 * needs only the output interface.
 */
#include "shell/MainWindowDisplayOutputs.h"

#include "boards/CalypsoBoard.h"
#include "boards/ColoradoBoard.h"
#include "shell/Unit1.h"

TMainWindowDisplayOutputs::TMainWindowDisplayOutputs(TForm1& form)
    : form_(form)
{
}

void TMainWindowDisplayOutputs::SendHeatToDevices()
{
    form_.SendHeatToDevices();
}

void TMainWindowDisplayOutputs::UpdateCalypso()
{
    form_.ARES->UpdateCalypso();
}

void TMainWindowDisplayOutputs::UpdateColorado()
{
    form_.Colorado->UpdateColorado();
}
