#pragma once

#include "boards/BoardEvents.h"

// What the navigation and the heat load use of the boards and of the display
// library.
class TDisplayOutputs {
public:
    virtual ~TDisplayOutputs() = default;

    // Rebuild the network text boards, the Calypso board and the Colorado board.
    virtual void UpdateVEXL() = 0;
    virtual void UpdateCalypso() = 0;
    virtual void UpdateColorado() = 0;
    // Sends the loaded heat to the boards and devices that show it.
    virtual void SendHeatToDevices() = 0;
    // The heat, the meet and one lane's competitor to the display library.
    virtual void HeatToDisplay(const TDisplayHeat& heat) = 0;
    virtual void MeetToDisplay(const TDisplayMeet& meet) = 0;
    virtual void CompetitorToDisplay(int laneNumber, const TDisplayCompetitor& competitor) = 0;
};
