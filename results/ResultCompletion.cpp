/*
 * Completes the filled result rows in memory and writes them back in batches. Run reads the rows,
 * then the starts, lane times and relay swimmers for all of them, and completes each row whose
 * heat has a start, collecting its intermediates on the way. Ranking follows, because it needs the
 * race time of all the rows, then the write, and last the lane-ordered copy, which is selected
 * from the written table. Times stay integers of a hundred units per hundredth of a second until
 * they are formatted as text.
 */
#include "results/ResultCompletion.h"

#include "database/RowBatch.h"
#include "foundations/KeTools.h"
#include "foundations/MainTexts.h"
#include "platform/LocaleService.h"
#include "results/PrintTables.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

using platform::DataSet;

// The four texts must stay consecutive and in this order, since completeRelay adds the position of
// the gender letter to this number.
constexpr int kGenderTextFemale = 113;  // then male, mixed, all

bool oneOf(QChar c, const char* codes)
{
    // The loop stops at the terminator, so the null character that laneTimes gives for an empty
    // field matches no code.
    for (const char* p = codes; *p; ++p)
        if (c == QLatin1Char(*p))
            return true;
    return false;
}

} // namespace

std::vector<int> ResultRanking(const std::vector<TTimeValue>& raceTimesInOrder)
{
    std::vector<int> places;
    places.reserve(raceTimesInOrder.size());
    int current = 0;
    for (size_t i = 0; i < raceTimesInOrder.size(); ++i) {
        // Each time is compared with the one before it, so the input must already be sorted. For
        // 523412, 523488 and 523501 the hundredths are 5234, 5234 and 5235: the second keeps place
        // 1 and the third takes its position, 3.
        if (i == 0 || raceTimesInOrder[i] / 100 != raceTimesInOrder[i - 1] / 100)
            current = static_cast<int>(i) + 1;
        places.push_back(current);
    }
    return places;
}

TTimeValue WrappedDifference(TTimeValue a, TTimeValue b)
{
    const TTimeValue d = KeTools::DayTimeDiff(a, b);
    // A difference of more than half a day means that a lies before b: kTimeDay - 300 becomes
    // -300. This lets callers test a window on both sides of a moment, even around midnight.
    return d > kTimeDay / 2 ? d - kTimeDay : d;
}

// All arguments are kept as references, the panel snapshot and the settings included, so they must
// outlive this object. The separators are read once here, and a later change of locale does not
// reach an existing object.
TResultCompletion::TResultCompletion(TSqlRunner& sql, TPrintDataSets& tables, const TRuns& runs,
                                     const TLanePanelSnapshot& panels, const TSettings& settings,
                                     const TMainTexts& texts)
    : sql_(sql)
    , tables_(tables)
    , runs_(runs)
    , panels_(panels)
    , settings_(settings)
    , texts_(texts)
{
    const platform::LocaleSeparators locale = platform::localeSeparators();
    timeSeparator_ = platform::ansiSeparator(locale.timeSeparator);
    decimalSeparator_ = platform::ansiSeparator(locale.decimalSeparator);
}

// The seconds mode is a parameter because force, turn and takeover times are formatted without it,
// whatever the setting says.
QString TResultCompletion::text(TTimeValue value, int precision, bool secondsMode) const
{
    return QString::fromLatin1(
        KeTools::FormatTimeMode(value, precision, -1, timeSeparator_, decimalSeparator_, false, secondsMode));
}

void TResultCompletion::Run(const TPrintEvent& event, int finalTouch)
{
    // The object can be run again, so what the last run collected is cleared first. Otherwise its
    // intermediates would be inserted a second time.
    event_ = event;
    finalTouch_ = finalTouch;
    intermediates_.clear();
    teamNations_.clear();
    relaySwimmers_.clear();

    std::vector<ResultRow> rows = readResults();
    if (!rows.empty()) {
        const std::map<int, TTimeValue> starts = heatStarts();
        const std::unordered_map<int, std::vector<TimeRow>> times = laneTimes();
        if (event_.relayCount >= 2)
            readRelaySwimmers();

        // A lane without stored times is completed with this empty list. It still gets its race
        // time and place, just no intermediates.
        static const std::vector<TimeRow> none;
        std::vector<ResultRow> started;
        std::vector<qint64> unstarted;
        started.reserve(rows.size());
        for (ResultRow& row : rows) {
            const auto start = starts.find(row.heatId);
            if (start == starts.end()) {
                // Its heat has no valid start: the row is not printed.
                unstarted.push_back(row.id);
                continue;
            }
            const auto lane = times.find(row.laneId);
            completeRow(row, lane == times.end() ? none : lane->second, start->second);
            started.push_back(std::move(row));
        }
        // Must wait until the loop is done: completeRow turns endTime from a time of day into a
        // race time, and only race times compare across heats.
        rank(started);
        write(unstarted, started);
    }
    buildLaneOrderedCopy();
    // The data set still holds the rows as they were filled, while the writes went directly to the
    // table.
    tables_.PrintResultADOTable.requery();
}

std::vector<TResultCompletion::ResultRow> TResultCompletion::readResults() const
{
    DataSet& results = tables_.PrintResultADOTable;
    results.checkActive();
    const platform::RowSet& table = results.rows();
    // Columns are looked up by name once, before the loop, so the order of columns in the table
    // does not matter.
    const auto column = [&table](const char* name) { return table.checkedFieldIndex(QString::fromLatin1(name)); };
    const int id = column("ID"), heat = column("HeatID"), laneNr = column("LaneNr"), lane = column("LaneID"),
              endTimeInt = column("EndTimeInt"), team = column("RelayTeamID"), endTime = column("EndTime"),
              backup = column("BackupTime"), reaction = column("ReactionTime"), force = column("ForceTime"),
              gender = column("Gender"), nation = column("Nation");
    const int buttons[] = {column("BTN1"), column("BTN2"), column("BTN3")};

    std::vector<ResultRow> rows;
    rows.reserve(static_cast<size_t>(table.rowCount()));
    for (int i = 0; i < table.rowCount(); ++i) {
        const platform::RowSet::Row& values = table.row(i);
        ResultRow row;
        row.id = table.value(i, id).asLargeInt();
        row.heatId = table.value(i, heat).asInteger();
        row.laneNr = table.value(i, laneNr).asInteger();
        row.laneId = table.value(i, lane).asInteger();
        row.endTime = table.value(i, endTimeInt).asInteger();
        // A null team stays an empty optional, which keeps it apart from a team number and lets
        // the relay steps skip the row.
        if (!table.value(i, team).isNull())
            row.relayTeam = table.value(i, team).asInteger();
        row.endTimeText = values.at(endTime);
        row.backup = values.at(backup);
        for (int k = 0; k < 3; ++k)
            row.buttons[k] = values.at(buttons[k]);
        row.reaction = values.at(reaction);
        row.force = values.at(force);
        row.gender = values.at(gender);
        row.nation = values.at(nation);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The first valid start of each heat of the rows, by the order the times
// were stored in.
std::map<int, TTimeValue> TResultCompletion::heatStarts()
{
    const TSqlRows rows = sql_.Query(
        QStringLiteral("SELECT Lanes.HeatID, Times.DayTime FROM Times JOIN Lanes ON Times.LaneID = Lanes.ID "
                       "WHERE Lanes.HeatID IN (SELECT HeatID FROM PrintResults) AND Times.Channel IN ('I', 'E') "
                       "AND Times.Side = 'R' AND Times.Invers = 'N' AND Times.Status = 'V' "
                       "AND Times.DayTime IS NOT NULL ORDER BY Times.ID"));
    std::map<int, TTimeValue> starts;
    // try_emplace leaves an existing entry alone, so the start with the lowest Times.ID wins.
    // Plain assignment would keep the last one.
    for (int row = 0; row < rows.rowCount(); ++row)
        starts.try_emplace(RowInt(rows, row, 0), RowInt(rows, row, 1));
    return starts;
}

// The touch-pad, corrected and start-block times of each lane of the rows,
// in the order they were stored in.
std::unordered_map<int, std::vector<TResultCompletion::TimeRow>> TResultCompletion::laneTimes()
{
    // Status is not filtered here because measureStart also looks for rows with status I. The
    // order by ID within a lane matters: addIntermediates lets a later row replace an earlier one,
    // and the search for a pad release takes the first match.
    const TSqlRows rows = sql_.Query(
        QStringLiteral("SELECT LaneID, ID, RelayNr, DayTime, Channel, Side, Invers, Status FROM Times "
                       "WHERE LaneID IN (SELECT LaneID FROM PrintResults) AND DayTime IS NOT NULL "
                       "AND SUBSTR(Channel, 1, 1) IN ('T', 'C', 'B') ORDER BY LaneID, ID"));
    std::unordered_map<int, std::vector<TimeRow>> times;
    auto code = [&rows](int row, int field) {
        const QString value = RowText(rows, row, field);
        return value.isEmpty() ? QChar() : value.at(0);
    };
    for (int row = 0; row < rows.rowCount(); ++row)
        times[RowInt(rows, row, 0)].push_back({rows.value(row, 1).asLargeInt(), RowInt(rows, row, 2),
                                               RowInt(rows, row, 3), code(row, 4), code(row, 5), code(row, 6),
                                               code(row, 7)});
    return times;
}

void TResultCompletion::readRelaySwimmers()
{
    // The grouping gives each nation once per team, in alphabetical order, however many of its
    // swimmers share it.
    const TSqlRows nations = sql_.Query(
        QStringLiteral("SELECT RelaySet.RelayID, Competitors.Nation FROM RelaySet "
                       "JOIN Competitors ON RelaySet.CompID = Competitors.ID "
                       "WHERE RelaySet.RelayID IN (SELECT RelayTeamID FROM PrintResults) "
                       "GROUP BY RelaySet.RelayID, Competitors.Nation ORDER BY RelaySet.RelayID, Competitors.Nation"));
    for (int row = 0; row < nations.rowCount(); ++row)
        if (!RowIsNull(nations, row, 1))
            teamNations_[RowInt(nations, row, 0)].append(RowText(nations, row, 1));

    // The first swimmer entered for a position swims it.
    const TSqlRows swimmers = sql_.Query(
        QStringLiteral("SELECT RelaySet.RelayID, RelaySet.RelayPosition, Competitors.FirstName, Competitors.LastName "
                       "FROM RelaySet JOIN Competitors ON RelaySet.CompID = Competitors.ID "
                       "WHERE RelaySet.RelayID IN (SELECT RelayTeamID FROM PrintResults) ORDER BY RelaySet.ID"));
    // The key is team and position. Rows come by RelaySet.ID and an existing key is kept, so a
    // second entry for the same position is ignored.
    for (int row = 0; row < swimmers.rowCount(); ++row)
        relaySwimmers_.try_emplace({RowInt(swimmers, row, 0), RowInt(swimmers, row, 1)},
                                   RowText(swimmers, row, 2) + QLatin1Char(' ') + RowText(swimmers, row, 3));
}

void TResultCompletion::completeRow(ResultRow& row, const std::vector<TimeRow>& times, TTimeValue start)
{
    // Replaces the finish's time of day with the race time in the same field, so a row may pass
    // through here just once.
    row.endTime = KeTools::DayTimeDiff(row.endTime, start);
    row.endTimeText = text(row.endTime, settings_.PrecisionTouchpads, settings_.TimeInSecondsMode);

    // The run store holds the manual buttons of its own heat only.
    const TRunLane* lane = runs_.Lane(row.laneNr);
    if (lane && row.heatId == runs_.HeatID && runs_.Touches >= 1) {
        // GetManualButtonTime takes the touch counted from 0 and Touch takes it counted from 1:
        // with 4 touches they get 3 and 4. A result below 1 counts as no time, and the row keeps
        // the text it was filled with.
        const int index = runs_.Touches - 1;
        const int backup = GetManualButtonTime(*lane, index);
        if (backup >= 1)
            row.backup = text(KeTools::DayTimeDiff(backup, start), settings_.PrecisionManualButtons,
                              settings_.TimeInSecondsMode);
        const TRunTimes* buttons[] = {&lane->ManualTime1, &lane->ManualTime2, &lane->ManualTime3};
        for (int k = 0; k < 3; ++k) {
            const int time = TRunLane::Touch(*buttons[k], index + 1);
            if (time >= 1)
                row.buttons[k] = text(KeTools::DayTimeDiff(time, start), settings_.PrecisionManualButtons,
                                      settings_.TimeInSecondsMode);
        }
    }

    measureStart(row, times, start);
    if (event_.relayCount >= 2)
        completeRelay(row);
    addIntermediates(row, times, start);
}

// Finds the reaction and force time of the start. An in-water start is read from channel T, where
// touch number 0 gives the reaction and 1 the force; other starts are read from channel B with
// number 0. If nothing matches, the row's text is left as it was.
void TResultCompletion::measureStart(ResultRow& row, const std::vector<TimeRow>& times, TTimeValue start)
{
    const int window = settings_.TimingWindowStartBlocks;
    const int precision = settings_.PrecisionStartblock;
    const bool backstroke = IsInWaterStart(event_.stroke, event_.relayCount);

    // The latest matching time strictly inside the window around the start,
    // as its signed distance from the start.
    auto latest = [&](auto&& matches) -> std::optional<TTimeValue> {
        std::optional<TTimeValue> found;
        for (const TimeRow& t : times) {
            if (!matches(t))
                continue;
            const TTimeValue d = WrappedDifference(t.dayTime, start);
            // Latest means the greatest distance from the start, not the last row stored. With a
            // window of 3000, the distances -500, 1200 and 3000 give 1200, because the limits
            // themselves are outside.
            if (d > -window && d < window && (!found || d >= *found))
                found = d;
        }
        return found;
    };
    auto cut = [precision](TTimeValue d) { return KeTools::CutTimeDiff(d, 0, precision); };

    std::optional<TTimeValue> reaction;
    std::optional<TTimeValue> force;
    if (backstroke) {
        reaction = latest([](const TimeRow& t) {
            return t.channel == u'T' && t.relayNr == 0 && oneOf(t.side, "ST") && t.invers == u'I' && t.status == u'I';
        });
        force = latest([](const TimeRow& t) {
            return t.channel == u'T' && t.relayNr == 1 && oneOf(t.side, "ST") && t.invers == u'N';
        });
        // A backstroke force time counts only after the start.
        if (force && cut(*force) < 1)
            force.reset();
    } else {
        // With a final touch below 2 a block time from side S or T counts as the reaction,
        // otherwise just side S. The force time accepts both in either case.
        const char* reactionSides = finalTouch_ < 2 ? "ST" : "S";
        reaction = latest([reactionSides](const TimeRow& t) {
            return t.channel == u'B' && t.relayNr == 0 && oneOf(t.side, reactionSides) && t.invers == u'N'
                && t.status == u'V';
        });
        force = latest([](const TimeRow& t) {
            return t.channel == u'B' && t.relayNr == 0 && oneOf(t.side, "ST") && t.invers == u'I';
        });
    }
    if (reaction)
        row.reaction = text(cut(*reaction), precision, settings_.TimeInSecondsMode);
    if (force)
        row.force = text(cut(*force), precision, false);
}

void TResultCompletion::completeRelay(ResultRow& row)
{
    const QString gender = row.gender.toString();
    if (!gender.isEmpty()) {
        // The position of the first letter selects the text: X is at 2 and gives text 115. An
        // unknown letter gives -1 and leaves the gender unchanged.
        const int offset = QStringLiteral("FMXA").indexOf(gender.at(0));
        if (offset >= 0)
            row.gender = texts_[kGenderTextFemale + offset];
    }
    if (!row.relayTeam)
        return;
    QString nation = row.nation.toString();
    // The team's nations are added after the one the row already has. An empty nation with AUT and
    // SUI becomes "AUT SUI". If there is none at all, the row keeps its value, so a null is not
    // turned into an empty text.
    if (const auto nations = teamNations_.find(*row.relayTeam); nations != teamNations_.end())
        for (const QString& each : nations->second)
            nation = nation.isEmpty() ? each : nation + QLatin1Char(' ') + each;
    if (!nation.isEmpty())
        row.nation = nation;
}

void TResultCompletion::addIntermediates(const ResultRow& row, const std::vector<TimeRow>& times, TTimeValue start)
{
    // One touch each: a corrected time replaces the touch-pad time stored
    // before it, as on the lane panel.
    std::map<int, const TimeRow*> touches;
    // Rows come in the order of their IDs, so the last valid one for a touch number stays in the
    // map. The pointers refer into times, which must not change while they are in use.
    for (const TimeRow& t : times) {
        if (t.relayNr >= 1 && t.relayNr <= panels_.maxTouches && oneOf(t.channel, "TC") && oneOf(t.side, "STU")
            && t.invers == u'N' && t.status == u'V')
            touches[t.relayNr] = &t;
    }
    std::vector<const TimeRow*> ordered;
    for (const auto& [relayNr, t] : touches)
        ordered.push_back(t);
    // Sorted by time since the start, not by time of day, so touches after midnight still follow
    // those before it. Equal times keep the order of their touch numbers.
    std::stable_sort(ordered.begin(), ordered.end(), [start](const TimeRow* a, const TimeRow* b) {
        return KeTools::DayTimeDiff(a->dayTime, start) < KeTools::DayTimeDiff(b->dayTime, start);
    });
    // Carried by reference through the calls below, each of which leaves its touch here as the
    // start of the next lap.
    TTimeValue previous = start;
    int position = 0;
    for (const TimeRow* touch : ordered)
        intermediates_.push_back(completeIntermediate(row, times, *touch, ++position, start, previous));
}

// Builds one intermediate row. Calls must come in time order, since previous holds the touch
// before this one. Fields that get no value stay null and are stored as such.
TResultCompletion::IntermediateRow TResultCompletion::completeIntermediate(const ResultRow& row,
                                                                           const std::vector<TimeRow>& times,
                                                                           const TimeRow& touch, int position,
                                                                           TTimeValue start, TTimeValue& previous)
{
    IntermediateRow out;
    out.timeId = touch.id;
    out.laneId = row.laneId;
    out.relayNr = touch.relayNr;
    const int relayNr = touch.relayNr;
    const TTimeValue t = touch.dayTime;
    const int window = settings_.TimingWindowStartBlocks;

    if (position == 1 || relayNr == 1)
        previous = start;
    // With a start at 100000 and touches at 380000 and 690000, the laps are 280000 and 310000,
    // while the intermediate times, measured from the start, are 280000 and 590000.
    out.lapTime = text(KeTools::DayTimeDiff(t, previous), settings_.PrecisionTouchpads, settings_.TimeInSecondsMode);
    previous = t;

    const double pool = settings_.PoolLength;
    double distance = relayNr * pool;
    // A touch is two lengths when the touches were counted at one end of the
    // pool, as the run store knows (the panels' buses may say otherwise for a
    // finished heat judged by its stored times).
    if (runs_.TouchesAtOneEnd && event_.distance > pool)
        distance *= 2;
    // Adding a half before floor rounds to the nearest metre: three lengths of 33.33 make 99.99
    // and print as "100 m".
    out.distance = QString::number(static_cast<qint64>(std::floor(distance + 0.5))) + QStringLiteral(" m");

    // The release of the touch pad at a turn; the final touch has none.
    if (relayNr != finalTouch_) {
        for (const TimeRow& r : times) {
            if (r.relayNr == relayNr && oneOf(r.channel, "TC") && oneOf(r.side, "STU") && r.invers == u'I'
                && r.status == u'V') {
                // The turn time is how long the pad was held, from touch to release. The first
                // matching release decides: if it is not after the touch, no turn time is given
                // and later ones are not tried.
                const TTimeValue held = WrappedDifference(r.dayTime, t);
                if (held > 0)
                    out.turnTime = text(held, settings_.PrecisionTouchpads, false);
                break;
            }
        }
    }

    if (event_.relayCount >= 2) {
        auto takeover = [&](QChar invers) -> QString {
            std::optional<TTimeValue> found;
            for (const TimeRow& b : times) {
                if (b.channel != u'B' || b.relayNr != relayNr || !oneOf(b.side, "STU") || b.invers != invers)
                    continue;
                // Measured from the incoming touch, so a block time before it is negative: a touch
                // at 600000 and a block time at 598500 give -1500. As at the start, the greatest
                // distance inside the window is taken.
                const TTimeValue d = WrappedDifference(b.dayTime, t);
                if (d > -window && d < window && (!found || d >= *found))
                    found = d;
            }
            if (!found)
                return {};
            const int precision = settings_.PrecisionStartblock;
            return text(KeTools::CutTimeDiff(*found, 0, precision), precision, false);
        };
        const QString force = takeover(u'I');
        const QString reaction = takeover(u'N');
        if (!force.isEmpty())
            out.forceTime = force;
        if (!reaction.isEmpty())
            out.reactionTime = reaction;
        // A takeover at the wall is no turn.
        if (!force.isEmpty() || !reaction.isEmpty())
            out.turnTime = QVariant();

        const int relayCount = event_.relayCount;
        // The position is that of the touch in time order. With 4 swimmers and final touch 8,
        // position 1 gives 8 / 8, swimmer 1, position 2 gives 12, which does not divide, and
        // position 3 gives swimmer 2. With final touch 4, position 1 gives swimmer 2, and position
        // 4 gives 5, for which a team of four has no entry. The test for at least 1 also prevents
        // a division by zero.
        if (row.relayTeam && finalTouch_ >= 1 && (relayCount * (position + 1)) % finalTouch_ == 0) {
            const auto swimmer = relaySwimmers_.find({*row.relayTeam, relayCount * (position + 1) / finalTouch_});
            if (swimmer != relaySwimmers_.end())
                out.competitorName = swimmer->second;
        }
    }

    out.intermediateTime =
        text(KeTools::DayTimeDiff(t, start), settings_.PrecisionTouchpads, settings_.TimeInSecondsMode);
    return out;
}

void TResultCompletion::rank(std::vector<ResultRow>& rows)
{
    // Pointers are sorted instead of the rows, so the rows keep the order they were read in and
    // write stores them in it. The vector must not grow while the pointers are in use.
    std::vector<ResultRow*> byTime;
    byTime.reserve(rows.size());
    for (ResultRow& row : rows)
        byTime.push_back(&row);
    std::stable_sort(byTime.begin(), byTime.end(),
                     [](const ResultRow* a, const ResultRow* b) { return a->endTime < b->endTime; });
    std::vector<TTimeValue> times;
    times.reserve(byTime.size());
    for (const ResultRow* row : byTime)
        times.push_back(row->endTime);
    const std::vector<int> places = ResultRanking(times);
    for (size_t i = 0; i < byTime.size(); ++i)
        byTime[i]->rank = places[i];
}

// The rows of unstarted heats go, the completed rows are written over the
// filled ones and their intermediates added, in the order of the rows.
void TResultCompletion::write(const std::vector<qint64>& unstarted, const std::vector<ResultRow>& rows)
{
    QVariantList ids;
    for (qint64 id : unstarted)
        ids.append(id);
    const QSqlDatabase connection = tables_.PrintResultADOTable.connection();
    WriteRowBatches(connection, QStringLiteral("DELETE FROM PrintResults WHERE ID IN ("), QStringLiteral(")"), 1, ids);

    // Only a relay's rows have their gender, nation, takeover and swimmer
    // texts changed.
    const bool relay = event_.relayCount >= 2;
    // The values appended below must follow this order, with the ID in front: 10 values per row,
    // or 12 for a relay. A column added here needs its value at the same place there.
    QStringList columns{QStringLiteral("EndTimeInt"),   QStringLiteral("EndTime"), QStringLiteral("BackupTime"),
                        QStringLiteral("BTN1"),         QStringLiteral("BTN2"),    QStringLiteral("BTN3"),
                        QStringLiteral("ReactionTime"), QStringLiteral("ForceTime"), QStringLiteral("Rank")};
    if (relay)
        columns << QStringLiteral("Gender") << QStringLiteral("Nation");
    QVariantList results;
    results.reserve(static_cast<qsizetype>(rows.size()) * (columns.size() + 1));
    for (const ResultRow& row : rows) {
        results << row.id << row.endTime << row.endTimeText << row.backup << row.buttons[0] << row.buttons[1]
                << row.buttons[2] << row.reaction << row.force << row.rank;
        if (relay)
            results << row.gender << row.nation;
    }
    QStringList assignments;
    for (const QString& column : columns)
        assignments << column + QStringLiteral(" = Completed.") + column;
    // The values form a temporary table named Completed, and the update joins it to PrintResults
    // by ID. That way one statement changes many rows, each with its own values.
    WriteRowBatches(connection,
                    QStringLiteral("WITH Completed (ID, ") + columns.join(QStringLiteral(", ")) + QStringLiteral(") AS ("),
                    QStringLiteral(") UPDATE PrintResults SET ") + assignments.join(QStringLiteral(", "))
                        + QStringLiteral(" FROM Completed WHERE PrintResults.ID = Completed.ID"),
                    static_cast<int>(columns.size()) + 1, results);

    // The same rule of order applies here, with 7 values per row or 10 for a relay. Columns not
    // named in the insert stay null.
    QStringList added{QStringLiteral("TimeID"),  QStringLiteral("LaneID"),           QStringLiteral("RelayNr"),
                      QStringLiteral("Distance"), QStringLiteral("LapTime"),         QStringLiteral("IntermediateTime"),
                      QStringLiteral("TurnTime")};
    if (relay)
        added << QStringLiteral("ForceTime") << QStringLiteral("ReactionTime") << QStringLiteral("CompetitorName");
    QVariantList intermediates;
    intermediates.reserve(static_cast<qsizetype>(intermediates_.size()) * added.size());
    for (const IntermediateRow& row : intermediates_) {
        intermediates << row.timeId << row.laneId << row.relayNr << row.distance << row.lapTime << row.intermediateTime
                      << row.turnTime;
        if (relay)
            intermediates << row.forceTime << row.reactionTime << row.competitorName;
    }
    WriteRowBatches(connection,
                    QStringLiteral("INSERT INTO PrintIntermediates (") + added.join(QStringLiteral(", "))
                        + QStringLiteral(") "),
                    QString(), static_cast<int>(added.size()), intermediates);
}

void TResultCompletion::buildLaneOrderedCopy()
{
    const QString columns = printtables::ResultColumns().join(QStringLiteral(", "));
    // One list names the columns on both sides, so they match although the two tables order them
    // differently. The sorting makes the new IDs follow the lanes, and Rank stays null until the
    // loop below.
    sql_.Command(QStringLiteral("INSERT INTO PrintResultsOrderedByLane (") + columns + QStringLiteral(") SELECT ")
                 + columns + QStringLiteral(" FROM PrintResults ORDER BY LaneID, ID"));
    // Both ends are clamped to the bounds of the places array. Counting from 1 with 8 lanes gives
    // lanes 1 to 8, as far as the array reaches.
    const int first = std::max(0, settings_.CountLanesFrom);
    const int last = std::min(RunLaneCount - 1, settings_.CountLanesFrom + settings_.NumberOfLanes - 1);
    for (int lane = first; lane <= last; ++lane)
        sql_.Command(QStringLiteral("UPDATE PrintResultsOrderedByLane SET Rank = ? WHERE LaneNr = ?"),
                     {std::max(0, panels_.places[static_cast<size_t>(lane)]), lane});
}
