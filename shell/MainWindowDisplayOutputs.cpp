#include "shell/MainWindowDisplayOutputs.h"

#include "shell/Unit1.h"

TMainWindowDisplayOutputs::TMainWindowDisplayOutputs(TForm1& form)
    : form_(form)
{
}

void TMainWindowDisplayOutputs::SendHeatToDevices()
{
    form_.SendHeatToDevices();
}
