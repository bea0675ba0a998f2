#include "results/ResultCompletion.h"

#include "foundations/KeTools.h"
#include "platform/LocaleService.h"
#include "results/PrintTables.h"
#include "settings/Settings.h"
#include "foundations/MainTexts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

using platform::DataSet;

constexpr int kGenderTextFemale = 113;  // then male, mixed, all

bool oneOf(QChar c, const char* codes)
{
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
        if (i == 0 || raceTimesInOrder[i] / 100 != raceTimesInOrder[i - 1] / 100)
            current = static_cast<int>(i) + 1;
        places.push_back(current);
    }
    return places;
}

TTimeValue WrappedDifference(TTimeValue a, TTimeValue b)
{
    const TTimeValue d = KeTools::DayTimeDiff(a, b);
    return d > kTimeDay / 2 ? d - kTimeDay : d;
}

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

QString TResultCompletion::text(TTimeValue value, int precision, bool secondsMode) const
{
    return QString::fromLatin1(
        KeTools::FormatTimeMode(value, precision, -1, timeSeparator_, decimalSeparator_, false, secondsMode));
}

void TResultCompletion::Run(const TPrintEvent& event, int finalTouch)
{
    event_ = event;
    finalTouch_ = finalTouch;
    DataSet& results = tables_.PrintResultADOTable;

    std::map<int, std::optional<TTimeValue>> starts;
    int position = 0;
    while (position < results.recordCount()) {
        results.setRecNo(position + 1);
        const int heatId = results.field(QStringLiteral("HeatID")).asInteger();
        auto known = starts.find(heatId);
        if (known == starts.end()) {
            TTimeValue start = 0;
            known = starts.emplace(heatId, startOfHeat(heatId, start) ? std::optional(start) : std::nullopt).first;
        }
        if (!known->second) {
            // Its heat has no valid start: the row is not printed.
            results.deleteRecord();
            continue;
        }
        completeRow(*known->second);
        ++position;
    }
    rank();
    buildLaneOrderedCopy();
}

bool TResultCompletion::startOfHeat(int heatId, TTimeValue& start)
{
    const TSqlRows rows = sql_.Query(
        QStringLiteral("SELECT Times.DayTime FROM Times JOIN Lanes ON Times.LaneID = Lanes.ID "
                       "WHERE Lanes.HeatID = ? AND Times.Channel IN ('I', 'E') AND Times.Side = 'R' "
                       "AND Times.Invers = 'N' AND Times.Status = 'V' AND Times.DayTime IS NOT NULL "
                       "ORDER BY Times.ID LIMIT 1"),
        {heatId});
    if (rows.isEmpty())
        return false;
    start = RowInt(rows, 0, 0);
    return true;
}

std::vector<TResultCompletion::TimeRow> TResultCompletion::laneTimes(int laneId)
{
    const TSqlRows rows =
        sql_.Query(QStringLiteral("SELECT ID, RelayNr, DayTime, Channel, Side, Invers, Status FROM Times "
                                  "WHERE LaneID = ? AND DayTime IS NOT NULL ORDER BY ID"),
                   {laneId});
    std::vector<TimeRow> times;
    times.reserve(static_cast<size_t>(rows.rowCount()));
    auto code = [&rows](int row, int field) {
        const QString value = RowText(rows, row, field);
        return value.isEmpty() ? QChar() : value.at(0);
    };
    for (int row = 0; row < rows.rowCount(); ++row)
        times.push_back({rows.value(row, 0).asLargeInt(), RowInt(rows, row, 1), RowInt(rows, row, 2), code(row, 3),
                         code(row, 4), code(row, 5), code(row, 6)});
    return times;
}

void TResultCompletion::completeRow(TTimeValue start)
{
    DataSet& row = tables_.PrintResultADOTable;
    const int laneId = row.field(QStringLiteral("LaneID")).asInteger();
    const int laneNr = row.field(QStringLiteral("LaneNr")).asInteger();
    const int heatId = row.field(QStringLiteral("HeatID")).asInteger();

    row.edit();
    const TTimeValue raceTime = KeTools::DayTimeDiff(row.field(QStringLiteral("EndTimeInt")).asInteger(), start);
    row.setField(QStringLiteral("EndTimeInt"), raceTime);
    row.setField(QStringLiteral("EndTime"), text(raceTime, settings_.PrecisionTouchpads, settings_.TimeInSecondsMode));

    // The run store holds the manual buttons of its own heat only.
    const TRunLane* lane = runs_.Lane(laneNr);
    if (lane && heatId == runs_.HeatID && runs_.Touches >= 1) {
        const int index = runs_.Touches - 1;
        const int backup = GetManualButtonTime(*lane, index);
        if (backup >= 1)
            row.setField(QStringLiteral("BackupTime"), text(KeTools::DayTimeDiff(backup, start),
                                                            settings_.PrecisionManualButtons,
                                                            settings_.TimeInSecondsMode));
        const TRunTimes* buttons[] = {&lane->ManualTime1, &lane->ManualTime2, &lane->ManualTime3};
        for (int k = 0; k < 3; ++k) {
            const int time = TRunLane::Touch(*buttons[k], index + 1);
            if (time >= 1)
                row.setField(QStringLiteral("BTN%1").arg(k + 1), text(KeTools::DayTimeDiff(time, start),
                                                                      settings_.PrecisionManualButtons,
                                                                      settings_.TimeInSecondsMode));
        }
    }

    const std::vector<TimeRow> times = laneTimes(laneId);
    measureStart(times, start);
    if (event_.relayCount >= 2)
        completeRelay();
    row.post();

    addIntermediates(times, laneId, start);
}

void TResultCompletion::measureStart(const std::vector<TimeRow>& times, TTimeValue start)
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
            if (d > -window && d < window && (!found || d >= *found))
                found = d;
        }
        return found;
    };
    auto cut = [precision](TTimeValue d) { return KeTools::CutTimeDiff(d, 0, precision); };

    DataSet& row = tables_.PrintResultADOTable;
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
        row.setField(QStringLiteral("ReactionTime"), text(cut(*reaction), precision, settings_.TimeInSecondsMode));
    if (force)
        row.setField(QStringLiteral("ForceTime"), text(cut(*force), precision, false));
}

void TResultCompletion::completeRelay()
{
    DataSet& row = tables_.PrintResultADOTable;
    const QString gender = row.field(QStringLiteral("Gender")).asString();
    if (!gender.isEmpty()) {
        const int offset = QStringLiteral("FMXA").indexOf(gender.at(0));
        if (offset >= 0)
            row.setField(QStringLiteral("Gender"), texts_[kGenderTextFemale + offset]);
    }
    const platform::FieldValue team = row.field(QStringLiteral("RelayTeamID"));
    if (team.isNull())
        return;
    const TSqlRows nations = sql_.Query(QStringLiteral("SELECT Competitors.Nation FROM RelaySet "
                                                       "JOIN Competitors ON RelaySet.CompID = Competitors.ID "
                                                       "WHERE RelaySet.RelayID = ? GROUP BY Competitors.Nation"),
                                        {team.asInteger()});
    QString nation = row.field(QStringLiteral("Nation")).asString();
    for (int i = 0; i < nations.rowCount(); ++i) {
        if (RowIsNull(nations, i, 0))
            continue;
        nation = nation.isEmpty() ? RowText(nations, i, 0) : nation + QLatin1Char(' ') + RowText(nations, i, 0);
    }
    if (!nation.isEmpty())
        row.setField(QStringLiteral("Nation"), nation);
}

void TResultCompletion::addIntermediates(const std::vector<TimeRow>& times, int laneId, TTimeValue start)
{
    // One touch each: a corrected time replaces the touch-pad time stored
    // before it, as on the lane panel.
    std::map<int, const TimeRow*> touches;
    for (const TimeRow& t : times) {
        if (t.relayNr >= 1 && t.relayNr <= panels_.maxTouches && oneOf(t.channel, "TC") && oneOf(t.side, "STU")
            && t.invers == u'N' && t.status == u'V')
            touches[t.relayNr] = &t;
    }
    std::vector<const TimeRow*> ordered;
    for (const auto& [relayNr, t] : touches)
        ordered.push_back(t);
    std::stable_sort(ordered.begin(), ordered.end(), [start](const TimeRow* a, const TimeRow* b) {
        return KeTools::DayTimeDiff(a->dayTime, start) < KeTools::DayTimeDiff(b->dayTime, start);
    });
    for (const TimeRow* t : ordered)
        sql_.Command(QStringLiteral("INSERT INTO PrintIntermediates (TimeID, LaneID, RelayNr, IntermediateTime) "
                                    "VALUES (?, ?, ?, ?)"),
                     {t->id, laneId, t->relayNr, QString::number(t->dayTime)});

    DataSet& intermediates = tables_.PrintIntermediatesADOTable;
    intermediates.requery();
    TTimeValue previous = start;
    for (int position = 1; position <= intermediates.recordCount(); ++position) {
        intermediates.setRecNo(position);
        completeIntermediate(times, position, start, previous);
    }
}

void TResultCompletion::completeIntermediate(const std::vector<TimeRow>& times, int position, TTimeValue start,
                                             TTimeValue& previous)
{
    DataSet& row = tables_.PrintIntermediatesADOTable;
    const int relayNr = row.field(QStringLiteral("RelayNr")).asInteger();
    const TTimeValue t = row.field(QStringLiteral("IntermediateTime")).asString().toInt();
    const int window = settings_.TimingWindowStartBlocks;
    row.edit();

    if (position == 1 || relayNr == 1)
        previous = start;
    row.setField(QStringLiteral("LapTime"),
                 text(KeTools::DayTimeDiff(t, previous), settings_.PrecisionTouchpads, settings_.TimeInSecondsMode));
    previous = t;

    const double pool = settings_.PoolLength;
    double distance = relayNr * pool;
    // A touch is two lengths when the touches were counted at one end of the
    // pool, as the run store knows (the panels' buses may say otherwise for a
    // finished heat judged by its stored times).
    if (runs_.TouchesAtOneEnd && event_.distance > pool)
        distance *= 2;
    row.setField(QStringLiteral("Distance"), QString::number(static_cast<qint64>(std::floor(distance + 0.5)))
                                                 + QStringLiteral(" m"));

    // The release of the touch pad at a turn; the final touch has none.
    if (relayNr != finalTouch_) {
        for (const TimeRow& r : times) {
            if (r.relayNr == relayNr && oneOf(r.channel, "TC") && oneOf(r.side, "STU") && r.invers == u'I'
                && r.status == u'V') {
                const TTimeValue held = WrappedDifference(r.dayTime, t);
                if (held > 0)
                    row.setField(QStringLiteral("TurnTime"), text(held, settings_.PrecisionTouchpads, false));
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
            row.setField(QStringLiteral("ForceTime"), force);
        if (!reaction.isEmpty())
            row.setField(QStringLiteral("ReactionTime"), reaction);
        if (!force.isEmpty() || !reaction.isEmpty())
            row.setField(QStringLiteral("TurnTime"), QString());

        const platform::FieldValue team = tables_.PrintResultADOTable.field(QStringLiteral("RelayTeamID"));
        const int relayCount = event_.relayCount;
        if (!team.isNull() && finalTouch_ >= 1 && (relayCount * (position + 1)) % finalTouch_ == 0) {
            const TSqlRows swimmer = sql_.Query(
                QStringLiteral("SELECT Competitors.FirstName, Competitors.LastName FROM RelaySet "
                               "JOIN Competitors ON RelaySet.CompID = Competitors.ID "
                               "WHERE RelaySet.RelayID = ? AND RelaySet.RelayPosition = ? ORDER BY RelaySet.ID LIMIT 1"),
                {team.asInteger(), relayCount * (position + 1) / finalTouch_});
            if (!swimmer.isEmpty())
                row.setField(QStringLiteral("CompetitorName"),
                             RowText(swimmer, 0, 0) + QLatin1Char(' ') + RowText(swimmer, 0, 1));
        }
    }

    row.setField(QStringLiteral("IntermediateTime"),
                 text(KeTools::DayTimeDiff(t, start), settings_.PrecisionTouchpads, settings_.TimeInSecondsMode));
    row.post();
}

void TResultCompletion::rank()
{
    DataSet& results = tables_.PrintResultADOTable;
    struct Entry {
        qint64 id;
        TTimeValue raceTime;
    };
    std::vector<Entry> entries;
    const platform::RowSet& rows = results.rows();
    for (int i = 0; i < rows.rowCount(); ++i)
        entries.push_back({rows.value(i, QStringLiteral("ID")).asLargeInt(),
                           rows.value(i, QStringLiteral("EndTimeInt")).asInteger()});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.raceTime < b.raceTime; });
    std::vector<TTimeValue> times;
    for (const Entry& e : entries)
        times.push_back(e.raceTime);
    const std::vector<int> places = ResultRanking(times);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!results.locate(QStringLiteral("ID"), entries[i].id))
            continue;
        results.edit();
        results.setField(QStringLiteral("Rank"), places[i]);
        results.post();
    }
}

void TResultCompletion::buildLaneOrderedCopy()
{
    const QString columns = printtables::ResultColumns().join(QStringLiteral(", "));
    sql_.Command(QStringLiteral("INSERT INTO PrintResultsOrderedByLane (") + columns + QStringLiteral(") SELECT ")
                 + columns + QStringLiteral(" FROM PrintResults ORDER BY LaneID, ID"));
    const int first = std::max(0, settings_.CountLanesFrom);
    const int last = std::min(RunLaneCount - 1, settings_.CountLanesFrom + settings_.NumberOfLanes - 1);
    for (int lane = first; lane <= last; ++lane)
        sql_.Command(QStringLiteral("UPDATE PrintResultsOrderedByLane SET Rank = ? WHERE LaneNr = ?"),
                     {std::max(0, panels_.places[static_cast<size_t>(lane)]), lane});
}
