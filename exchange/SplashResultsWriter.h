#pragma once

#include "exchange/LenexResultsFragment.h"

#include <QStringList>

#include <functional>

class TSplashExchange;

// Where a results request from Splash is answered.
class TSplashResults {
public:
    virtual ~TSplashResults() = default;
    // Answers the request for the heat with these Lenex ids. False when the
    // answer was made but the outgoing file could not take it (error says
    // why): the request is to be answered again. A failure to make the
    // answer is reported here and is not tried again.
    virtual bool SendResultsToSplash(int lenEventId, int lenHeatId, QString& error) = 0;
};

// The answer to a results request: for a finished heat with the two Lenex ids
// (in any meet of the database) the results block, "SEND RESULTS;START", the
// Lenex fragment and "SEND RESULTS;END"; otherwise "SEND RESULTS;NOT FOUND".
// The block is built whole and then appended in one write, so no block lacks
// its start or end and no line another writer appends meanwhile is lost. A
// failure to make it (a query, the fragment) writes nothing; it becomes the
// last error, a log line and a message box, and Splash may ask again. A
// block the file cannot take goes back to the caller, who keeps the request.
class TSplashResultsWriter final : public TSplashResults {
public:
    struct Source {
        // The heat's lookup; throws when it fails.
        TResultsQuery query;
        // The fragment of a heat (its Heat.ID, its Lenex id, the split distance).
        std::function<QStringList(int heatId, int lenHeatId, float splitDistance)> fragment;
        // The split distance at the moment of the request.
        std::function<float()> splitDistance;
    };

    TSplashResultsWriter(TSplashExchange& exchange, Source source);

    bool SendResultsToSplash(int lenEventId, int lenHeatId, QString& error) override;

private:
    TSplashExchange& exchange_;
    Source source_;
};
