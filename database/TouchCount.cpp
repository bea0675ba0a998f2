/*
 * Works out the number of touches in an event, with the texts that show it, from the distance,
 * relay count and pool length. HighestStoredTouch reads the stored number that can replace the bus
 * settings in that choice.
 */
#include "database/TouchCount.h"

#include "foundations/Runs.h"

#include <cmath>

TTouchResult ComputeTouches(const TTouchInputs& in)
{
    TTouchResult result;
    const double d = std::trunc(in.distance);
    int r = in.relayCount;
    if (r < 1) {
        r = 1;
        result.log << "Wrong size of RelayCount1";
    }
    const double p = in.poolLength;
    // A comparison with NaN is false, so NaN needs its own test. A pool length of 0 or less passes
    // for ordinary distances and is caught further down.
    if (std::isnan(p) || d < p) {
        result.touches = 0;
        result.touchesText = "endless";
        result.distanceShorterThanPool = true;
    } else {
        bool bothBuses = in.mainBus && in.secondBus;
        // A single swimmer's 200 in a 50 pool gives 200 / 100 = 2 touches at one end, so a stored
        // touch 3 means both ends.
        if (!in.consoleOperational && in.heatFinished)
            bothBuses = d / (2 * p) < in.highestStoredTouch;
        double touches = 0;
        if (p <= 0) {
            result.log << "TWrong size of Settings.PoolLength:" + QString::number(static_cast<long long>(std::trunc(p)));
        } else if (bothBuses) {
            touches = std::round(d / p) * r;
        } else {
            // Multiplying by r before rounding matters for odd lengths: 4x50 in a 50 pool gives
            // round(200 / 100) = 2, while rounding each leg first would give 4.
            touches = std::round(d * r / (2 * p));
            result.atOneEnd = true;
        }
        if (touches > RunTouchEntries) {
            result.tooManyTouches = true;
            touches = RunTouchEntries;
        }
        result.touches = static_cast<int>(touches);
        result.touchesText = QString::number(result.touches);
    }
    const QString distance = QString::number(static_cast<long long>(d));
    result.distanceText = r > 1 ? QString::number(r) + "x" + distance : distance;
    return result;
}

int HighestStoredTouch(TSqlRunner& sql, int heatId)
{
    return RowInt(sql.Query("SELECT MAX(Times.RelayNr) FROM Times JOIN Lanes ON Times.LaneID = Lanes.ID "
                            "WHERE Lanes.HeatID = ?",
                      { heatId }),
        0, 0);
}
