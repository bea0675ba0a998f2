#pragma once

// The screen layouts of the display library and the time kinds the program sends.
enum SkorvidLayoutValue : int {
    SkorvidLayoutNone = -1,
    SkorvidLayoutInit = 0,
    SkorvidLayoutLaneOriented = 3,
    SkorvidLayoutRankOriented = 20,
    SkorvidLayoutStartlist = 33,
    SkorvidLayoutNewRecord = 34,
};

enum SkorvidTimeKind : int {
    SkorvidReady = 0,
    SkorvidRunningTime = 1,
    SkorvidReactionTime = 4,
    SkorvidLaneTime = 6,
};

// What the choice of the layout depends on.
struct TSkorvidLayoutState {
    bool consoleOperational = false;  // the console port is open and the link operational
    bool raceRunning = false;
    bool heatFinished = false;
    int displayMode = 0;              // "Display mode"
    bool showRankingAfterFinish = false;
};

// Without a console the display shows its initial layout; before the start
// the start list; during and after the race the lane-ordered display modes
// (0 and 2) show the lanes until a finished heat's ranking is wanted, the
// other modes the ranking.
int ChooseSkorvidLayout(const TSkorvidLayoutState& state);

// The points sent with a competitor time: for a time at a lap above 0, the
// distance covered at that touch (event distance x relay count x lap / the
// heat's touches); otherwise the given points. A heat without touches gives 0.
float SkorvidPoints(double distance, int relayCount, int lap, int touches, int time, int kind, float points);
