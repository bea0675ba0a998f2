/*
 * A request ends in one of three ways: ignored when there are no files, dropped with the retry off
 * when an id is 0, or appended to the outgoing file, with the retry left on only if that append
 * failed.
 */
#include "exchange/SplashNameRequests.h"

#include "exchange/SplashExchange.h"
#include "exchange/SplashFormat.h"

TSplashNameRequests::TSplashNameRequests(TSplashExchange& exchange, std::function<void(bool on)> switchRetry)
    : exchange_(exchange)
    , switchRetry_(std::move(switchRetry))
{
}

void TSplashNameRequests::AskSplashForNames(int lenEventId, int lenHeatId)
{
    if (!exchange_.HasFiles())
        return;
    // A heat without Lenex ids stays without them until it is imported
    // again: asking every 250 ms would only fill the log.
    if (lenEventId == 0 || lenHeatId == 0) {
        exchange_.Log(
            QStringLiteral("Ask Splash for Names aborted: Len_EventID=%1 LEN_HeatID%2").arg(lenEventId).arg(lenHeatId));
        switchRetry_(false);
        return;
    }
    const QString line = SplashFormat::AskNamesLine(lenEventId, lenHeatId);
    exchange_.Log(QStringLiteral("Ask forNames: ") + line);
    QString error;
    const bool written = exchange_.AppendToSplash({line}, error);
    if (!written)
        exchange_.Log(QStringLiteral("Ask forNames: Could not save ToSplashFile: ") + exchange_.ToSplashFileName
                      + QLatin1Char(' ') + error);
    // Set after success too, which stops a retry that an earlier failure started.
    switchRetry_(!written);
}
