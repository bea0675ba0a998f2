/*
 * Answers a results request by looking up the finished heat and gathering the answer's lines in
 * memory, then handing them to the exchange in one append. The returned value tells the caller
 * whether the request is done, so only a refused append gives false.
 */
#include "exchange/SplashResultsWriter.h"

#include "exchange/SplashExchange.h"
#include "exchange/SplashFormat.h"
#include "foundations/KeString.h"

TSplashResultsWriter::TSplashResultsWriter(TSplashExchange& exchange, Source source)
    : exchange_(exchange)
    , source_(std::move(source))
{
}

bool TSplashResultsWriter::SendResultsToSplash(int lenEventId, int lenHeatId, QString& error)
{
    QStringList block;
    try {
        const TSqlRows heat = source_.query(
            QStringLiteral("SELECT Heat.ID FROM Meet JOIN Sessions ON Meet.ID = Sessions.MeetID "
                           "JOIN Event ON Sessions.ID = Event.SessionID JOIN Heat ON Event.ID = Heat.EventID "
                           "WHERE Event.Len_EventID = ? AND Heat.LEN_HeatID = ? AND Heat.Finished <> 0 "
                           "ORDER BY Heat.ID LIMIT 1"),
            {lenEventId, lenHeatId});
        if (heat.isEmpty()) {
            block << SplashFormat::ResultsNotFound;
        } else {
            block << SplashFormat::ResultsStart;
            // When the fragment throws, the start line already in the block is dropped with it,
            // because the append comes after the try.
            block << source_.fragment(heat.value(0, 0).asInteger(), lenHeatId, source_.splitDistance());
            block << SplashFormat::ResultsEnd;
        }
    } catch (const std::exception& failure) {
        exchange_.ReportError(standardErrorText(failure, QStringLiteral("Send Results to Splash")), true);
        return true;
    }
    return exchange_.AppendToSplash(block, error);
}
