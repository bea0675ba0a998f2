#pragma once

#include "boards/DisplayOutputs.h"

class TForm1;

// The boards and the display library as the main window runs them. The heat
// push goes through the main window, which sends the console's race
// information; the boards and the display library add their outputs here as
// they are built, and until then tell nobody anything.
class TMainWindowDisplayOutputs final : public TDisplayOutputs {
public:
    explicit TMainWindowDisplayOutputs(TForm1& form);

    void UpdateVEXL() override {}
    void UpdateCalypso() override {}
    void UpdateColorado() override {}
    void SendHeatToDevices() override;
    void HeatToDisplay(const TDisplayHeat&) override {}
    void MeetToDisplay(const TDisplayMeet&) override {}
    void CompetitorToDisplay(int, const TDisplayCompetitor&) override {}

private:
    TForm1& form_;
};
