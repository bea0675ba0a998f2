#pragma once

class TSplashExchange;

// The heat whose state Splash is told, with what decides the state word.
struct TSplashHeatState {
    int lenEventId = 0;
    int lenHeatId = 0;
    bool finished = false;     // the loaded heat was ended
    int controllerState = 0;   // the race state: 3 running, 2 ready for start
};

// Appends the heat's status line to the outgoing file: ";OFFICIAL" for a
// finished heat, ";START" while it runs, ";READY" when ready for start. With
// no state to tell the file is written back unchanged. Nothing happens while
// the exchange is off or has no files. A failed write becomes the last error
// and a log line.
void SendSplashStatus(TSplashExchange& exchange, bool exchangeEnabled, const TSplashHeatState& heat);
