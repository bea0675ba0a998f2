#pragma once

// What the navigation uses of the Splash exchange.
class TSplashRequests {
public:
    virtual ~TSplashRequests() = default;

    // Asks Splash for the names of one heat, by the Lenex ids of event and heat.
    virtual void AskSplashForNames(int lenEventId, int lenHeatId) = 0;
};
