#pragma once

// The device at the far end of the console link, from the console's version
// answer and bus report, or the port selection.
enum class TDeviceType : int {
    None = 0,          // no device known (0 again at every port change)
    ZrcController = 1,
    TaktorBrq = 2,
    HandTimer = 3,     // the hand-held timer over USB stands in for the console
};
