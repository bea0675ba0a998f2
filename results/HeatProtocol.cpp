/*
 * Rebuilds the work table PrintProtocol for one heat: SQL copies the heat's recorded times in
 * order of time since the start, then a loop writes a display text into each copied row. The start
 * found in Times serves both halves, as the zero point of the copy's filter and order and as the
 * reference for most of the texts. Times count in ten-thousandths of a second, so a day is
 * 864000000.
 */
#include "results/HeatProtocol.h"

#include "foundations/KeDB.h"
#include "foundations/KeTools.h"
#include "platform/LocaleService.h"
#include "results/ResultCompletion.h"
#include "settings/Settings.h"

const QString THeatProtocol::CreateTable = QStringLiteral(
    "CREATE TABLE PrintProtocol (ID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, LaneNr INTEGER, CompetitorID INTEGER, "
    "RelayTeamID INTEGER, RelayNr INTEGER, DayTimeInt INTEGER, TimeString VARCHAR (15), Channel CHAR(1), Side CHAR(1), "
    "Invers CHAR(1), Status CHAR(1));");

namespace {

// The signed time since the start (bound once per use), wrapped into the half
// day around it.
const QString kSinceStart = QStringLiteral(
    "(CASE WHEN ((Times.DayTime - ? + 864000000) % 864000000) > 432000000 "
    "THEN ((Times.DayTime - ? + 864000000) % 864000000) - 864000000 "
    "ELSE ((Times.DayTime - ? + 864000000) % 864000000) END)");

} // namespace

THeatProtocol::THeatProtocol(TSqlRunner& sql, QSqlDatabase connection)
    : sql_(sql)
    , connection_(std::move(connection))
{
}

void THeatProtocol::Build(const TRuns& runs, const QString& stroke, int relayCount, const TSettings& settings)
{
    // The transaction covers the statements of sql_ only if that runner works on this same
    // connection. When none could be started here, the commits below are skipped too.
    const bool transaction = connection_.isOpen() && connection_.transaction();
    KeDB tables;
    tables.Connection = connection_;
    if (tables.TableExists(QStringLiteral("PrintProtocol")))
        sql_.Command(QStringLiteral("DROP TABLE PrintProtocol;"));
    sql_.Command(CreateTable);

    const bool backstroke = IsInWaterStart(stroke, relayCount);
    // When several rows match, the one stored first is the start. Rows without a DayTime are left
    // out because a null could not serve as the zero point.
    const TSqlRows startRows = sql_.Query(
        QStringLiteral("SELECT Times.DayTime FROM Times JOIN Lanes ON Times.LaneID = Lanes.ID WHERE Lanes.HeatID = ? "
                       "AND Times.Channel IN ('I', 'E') AND Times.Side = 'R' AND Times.Invers = 'N' "
                       "AND Times.Status = 'V' AND Times.DayTime IS NOT NULL ORDER BY Times.ID LIMIT 1"),
        {runs.HeatID});
    if (startRows.isEmpty()) {
        // The new, empty table has to be committed here as well, or the transaction would stay
        // open after the return.
        if (transaction)
            connection_.commit();
        return;
    }
    const TTimeValue start = RowInt(startRows, 0, 0);
    const int window = settings.TimingWindowStartBlocks;

    const QString idColumn = backstroke || relayCount >= 2 ? QStringLiteral("RelayTeamID") : QStringLiteral("CompetitorID");
    // For an in-water start one more kind of row is let in, with Invers and Status both 'I'; the
    // loop below sets its Status to 'V'.
    const QString inverse = backstroke
        ? QStringLiteral("(Times.Invers = 'N' OR (Times.RelayNr = 0 AND Times.Channel = 'T' AND Times.Side = 'S' "
                         "AND Times.Invers = 'I' AND Times.Status = 'I'))")
        : QStringLiteral("Times.Invers = 'N'");
    // The values follow the question marks: heat, three starts for the filter, the negative
    // window, three starts for the order. The difference is signed: with the start at 863990000, a
    // time of 10000 after midnight gives 20000, and a time 10000 before the start gives -10000. A
    // window of 5000 keeps -4999 and drops -5000. Rows go in sorted, so ID order is time order
    // from here on.
    sql_.Command(QStringLiteral("INSERT INTO PrintProtocol (LaneNr, %1, RelayNr, DayTimeInt, Channel, Side, Invers, Status) "
                                "SELECT Lanes.LaneNr, Lanes.%1, Times.RelayNr, Times.DayTime, Times.Channel, Times.Side, "
                                "Times.Invers, Times.Status FROM Times JOIN Lanes ON Lanes.ID = Times.LaneID "
                                "WHERE Lanes.HeatID = ? AND Times.DayTime IS NOT NULL AND %2 AND %3 > ? "
                                "ORDER BY %3, Times.ID")
                     .arg(idColumn, inverse, kSinceStart),
                 {runs.HeatID, start, start, start, -window, start, start, start});

    const platform::LocaleSeparators locale = platform::localeSeparators();
    const char timeSeparator = platform::ansiSeparator(locale.timeSeparator);
    const char decimal = platform::ansiSeparator(locale.decimalSeparator);
    auto text = [&](TTimeValue value, int precision, bool secondsMode) {
        return QString::fromLatin1(KeTools::FormatTimeMode(value, precision, -1, timeSeparator, decimal, false, secondsMode));
    };
    const int blocks = settings.PrecisionStartblock;
    const bool seconds = settings.TimeInSecondsMode;

    const TSqlRows rows = sql_.Query(QStringLiteral(
        "SELECT ID, LaneNr, RelayNr, DayTimeInt, Channel, Side FROM PrintProtocol ORDER BY ID"));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const int id = RowInt(rows, row, 0);
        const int laneNr = RowInt(rows, row, 1);
        const int relayNr = RowInt(rows, row, 2);
        const TTimeValue dayTime = RowInt(rows, row, 3);
        const QString channel = RowText(rows, row, 4);
        const QString side = RowText(rows, row, 5);
        const TTimeValue sinceStart = KeTools::DayTimeDiff(dayTime, start);
        // The dashes stay for a channel or side that no branch handles, and for a takeover without
        // its lane or touch.
        QString timeString = QStringLiteral("---");
        QString extra;
        // A start row shows its time of day instead of a time since the start, and its LaneNr is
        // cleared so that it does not read as one lane's time.
        if ((channel == u"E" || channel == u"I") && side == u"R") {
            timeString = text(dayTime, settings.PrecisionTouchpads, seconds);
            extra = QStringLiteral(", LaneNr = NULL");
        } else if (channel == u"T" || channel == u"C") {
            if (backstroke && relayNr < 1) {
                timeString = text(KeTools::CutTimeDiff(WrappedDifference(dayTime, start), 0, blocks), blocks, false);
                // Only the copy in PrintProtocol becomes 'V'; the row in Times keeps its status.
                extra = QStringLiteral(", Status = 'V'");
            } else {
                timeString = text(sinceStart, settings.PrecisionTouchpads, seconds);
            }
        } else if (channel == u"B") {
            if (relayNr < 1) {
                timeString = text(KeTools::CutTimeDiff(WrappedDifference(dayTime, start), 0, blocks), blocks, false);
            } else if (const TRunLane* lane = runs.Lane(laneNr)) {
                // A takeover against the incoming swimmer's touch; without that touch there is nothing to show.
                const int touch = TRunLane::Touch(lane->TouchpadTime, relayNr);
                // Zero is a real time of day, midnight, so only a negative touch counts as
                // missing. Leaving the block 3500 units after the touch means 0.35 s.
                if (touch >= 0)
                    timeString = text(KeTools::CutTimeDiff(WrappedDifference(dayTime, touch), 0, blocks), blocks, false);
            }
        } else if (channel == u"1" || channel == u"2" || channel == u"3") {
            timeString = text(sinceStart, settings.PrecisionManualButtons, seconds);
        }
        sql_.Command(QStringLiteral("UPDATE PrintProtocol SET TimeString = ?") + extra + QStringLiteral(" WHERE ID = ?"),
                     {timeString, id});
    }
    if (transaction)
        connection_.commit();
}
