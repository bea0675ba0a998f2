#pragma once

// The panels of the main window's status bar, left to right.
enum StatusPanel : int {
    HintPanel = 0,
    RaceStatePanel = 1,
    TimingStatusPanel = 2,
    EvaluationPanel = 3,
    ClockPanel = 4,
};
