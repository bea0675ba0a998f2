/*
 * Turns the state of a heat into a line for Splash, logs it and appends it through the exchange,
 * which must be enabled and have files.
 */
#include "exchange/SplashStatusSender.h"

#include "exchange/SplashExchange.h"
#include "exchange/SplashFormat.h"

void SendSplashStatus(TSplashExchange& exchange, bool exchangeEnabled, const TSplashHeatState& heat)
{
    if (!exchangeEnabled || !exchange.HasFiles())
        return;
    exchange.Log(
        QStringLiteral("Send Status to Splash: LenEventID=%1 LenHeatID=%2").arg(heat.lenEventId).arg(heat.lenHeatId));
    const QString line =
        SplashFormat::StatusLine(heat.lenEventId, heat.lenHeatId, heat.finished, heat.controllerState);
    QStringList lines;
    // An empty text stays out of the list, as it would become a blank line in the file.
    if (!line.isEmpty()) {
        lines << line;
        exchange.Log(line);
    }
    QString error;
    if (!exchange.AppendToSplash(lines, error))
        exchange.ReportError(QStringLiteral("Exception occured at send status to Splash: ") + error, false);
}
