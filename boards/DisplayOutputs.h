#pragma once

// What the navigation, the end of heat and the settings use of the devices
// beyond the board events (boards/BoardHub.h).
class TDisplayOutputs {
public:
    virtual ~TDisplayOutputs() = default;

    // Rebuild the Calypso board and the Colorado board; the console's
    // race-stopped notice asks for them.
    virtual void UpdateCalypso() = 0;
    virtual void UpdateColorado() = 0;
    // Sends the loaded heat to the boards and devices that show it.
    virtual void SendHeatToDevices() = 0;
};
