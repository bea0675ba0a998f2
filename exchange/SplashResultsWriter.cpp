#include "exchange/SplashResultsWriter.h"

#include "exchange/SplashExchange.h"
#include "exchange/SplashFormat.h"
#include "foundations/KeString.h"

TSplashResultsWriter::TSplashResultsWriter(TSplashExchange& exchange, Source source)
    : exchange_(exchange)
    , source_(std::move(source))
{
}

void TSplashResultsWriter::SendResultsToSplash(int lenEventId, int lenHeatId)
{
    try {
        const TSqlRows heat = source_.query(
            QStringLiteral("SELECT Heat.ID FROM Meet JOIN Sessions ON Meet.ID = Sessions.MeetID "
                           "JOIN Event ON Sessions.ID = Event.SessionID JOIN Heat ON Event.ID = Heat.EventID "
                           "WHERE Event.Len_EventID = ? AND Heat.LEN_HeatID = ? AND Heat.Finished <> 0 "
                           "ORDER BY Heat.ID LIMIT 1"),
            {lenEventId, lenHeatId});
        QStringList block;
        if (heat.isEmpty()) {
            block << SplashFormat::ResultsNotFound;
        } else {
            block << SplashFormat::ResultsStart;
            block << source_.fragment(heat.value(0, 0).asInteger(), lenHeatId, source_.splitDistance());
            block << SplashFormat::ResultsEnd;
        }
        QString error;
        if (!exchange_.AppendToSplash(block, error))
            throw EFileError(QStringLiteral("Could not save ToSplashFile") + exchange_.ToSplashFileName
                             + QLatin1Char(' ') + error);
    } catch (const std::exception& error) {
        exchange_.ReportError(standardErrorText(error, QStringLiteral("Send Results to Splash")), true);
    }
}
