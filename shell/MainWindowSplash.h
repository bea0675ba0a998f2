#pragma once

#include "exchange/SplashExchange.h"
#include "exchange/SplashLenexImports.h"
#include "exchange/SplashPoll.h"
#include "exchange/SplashResultsWriter.h"
#include "exchange/SplashStatusSender.h"

#include <memory>

class TForm1;
class TSplashRequests;

// The Splash exchange as the main window puts it together: the exchange's
// state and files, its imports through the Lenex import window, its results
// through the Lenex export's query, its poll; and what each reads of the
// window at the moment it runs.
class TMainWindowSplash {
public:
    TMainWindowSplash(TForm1& form, TSplashExchange& exchange);

    // The name requests of the navigation and the menu, with the window's retry timer.
    std::unique_ptr<TSplashRequests> NameRequests();

    TSplashPollInputs PollInputs() const;
    TSplashHeatState HeatState(int lenEventId, int lenHeatId) const;
    // The status of the run store's heat in the current event.
    void SendCurrentStatus();
    // The Lenex ids of the current rows of the main window's Event and Heat tables.
    int CurrentLenEventID() const;
    int CurrentLenHeatID() const;

    // The program core's exchange.
    TSplashExchange& Exchange;
    TSplashLenexImports Imports;
    TSplashResultsWriter Results;
    TSplashPoll Poll;

private:
    TForm1& form_;
};
