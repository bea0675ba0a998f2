#pragma once

#include "exchange/SplashRequests.h"

#include <functional>

class TSplashExchange;

// The requests for the names of a heat. A request that cannot be written is
// tried again by the retry timer (for the heat current then); a request made
// or one that cannot be made (a heat without Lenex ids) stops the retry.
class TSplashNameRequests final : public TSplashRequests {
public:
    // switchRetry(true) starts the retry timer, switchRetry(false) stops it.
    TSplashNameRequests(TSplashExchange& exchange, std::function<void(bool on)> switchRetry);

    // Appends "ASK NAMES;EVENTID=...;HEATID=..." to the outgoing file. Without
    // files nothing happens and the retry keeps its state.
    void AskSplashForNames(int lenEventId, int lenHeatId) override;

private:
    TSplashExchange& exchange_;
    std::function<void(bool)> switchRetry_;
};
