#pragma once

// What the network settings dialog changes on a live VEXL text board the
// moment the operator changes it (and what stays after Cancel): sending on or
// off, the mode (1 advertising, 2 race mode) and the brightness (0 to 99).
namespace settings {

class VexlBoardControl {
public:
    virtual ~VexlBoardControl() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setRaceMode(int mode) = 0;
    virtual void setBrightness(int brightness) = 0;
};

} // namespace settings
