#pragma once

#include "boards/DisplayOutputs.h"

class TForm1;

// The devices as the main window runs them. The heat push goes through the
// main window, which sends the console's race information; the Calypso and
// Colorado boards rebuild themselves from the lane panels.
class TMainWindowDisplayOutputs final : public TDisplayOutputs {
public:
    explicit TMainWindowDisplayOutputs(TForm1& form);

    void UpdateCalypso() override;
    void UpdateColorado() override;
    void SendHeatToDevices() override;

private:
    TForm1& form_;
};
