#pragma once

// The race state of the timing console as the program knows it: undefined
// until the console's first state report, then stopped, ready for start or a
// heat running. The numbers are those of the console's state reports.
enum class TControllerState : int {
    Undefined = 0,
    RaceStopped = 1,
    ReadyForStart = 2,
    RunningHeat = 3,
};
