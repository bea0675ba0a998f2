/*
 * Turns the stored lanes and times of one heat into the lines of an XML fragment.
 * HeatResultsFragment first reads both tables through the query function into a FragmentHeat, then
 * works out the lane range, the touch count and the start time, because the RESULT elements depend
 * on them, and only then writes. Row order carries meaning: the queries sort by ID, and the choice
 * of the first start and of the last stored touch time relies on it.
 */
#include "exchange/LenexResultsFragment.h"

#include "foundations/KeTools.h"
#include "foundations/Runs.h"
#include "foundations/TimeValue.h"
#include "platform/DataSet.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// One row of Lanes. The null flags are kept beside the values because a NULL Enabled suppresses
// the status attribute altogether, while a stored false can produce "DNS".
struct FragmentLane {
    int id = 0;
    int number = 0;
    bool statusNull = true;
    QString status;
    bool enabledNull = true;
    bool enabled = false;
};

struct FragmentTime {
    int laneId = 0;
    int touch = 0;
    TTimeValue dayTime = 0;
    QString channel;
    bool valid = false; // status 'V' and trigger 'N'
    bool start = false; // an internal or external start record
};

// The rows of the heat, read once; the rules pick from them in table order.
struct FragmentHeat {
    std::vector<FragmentLane> lanes;
    std::vector<FragmentTime> times;

    const FragmentLane* Lane(int number) const
    {
        // Should two rows share a lane number, the one with the lower ID is taken. The pointer
        // refers into the vector, so lanes must not change while it is in use.
        const auto found = std::find_if(lanes.begin(), lanes.end(),
                                        [number](const FragmentLane& lane) { return lane.number == number; });
        return found == lanes.end() ? nullptr : &*found;
    }

    bool Enabled(int laneId) const
    {
        return std::any_of(lanes.begin(), lanes.end(),
                           [laneId](const FragmentLane& lane) { return lane.id == laneId && lane.enabled; });
    }

    // The last stored valid time of the lane's touch on one of the channels.
    std::optional<TTimeValue> Last(int laneId, int touch, const QString& channels) const
    {
        // Each match overwrites the one before, so the highest Times.ID wins even if its time is
        // earlier. The length test is needed because contains is true for an empty channel and
        // would also accept "TC" as a whole.
        std::optional<TTimeValue> found;
        for (const FragmentTime& time : times)
            if (time.laneId == laneId && time.valid && time.touch == touch && time.channel.size() == 1
                && channels.contains(time.channel))
                found = time.dayTime;
        return found;
    }

    // The latest valid start-block time of the lane at a touch.
    std::optional<TTimeValue> LatestBlock(int laneId, int touch) const
    {
        // Compares the times themselves, not the row order: stored times 500, 800, 600 give 800
        // here, where Last would give 600.
        std::optional<TTimeValue> found;
        for (const FragmentTime& time : times)
            if (time.laneId == laneId && time.valid && time.touch == touch && time.channel == QLatin1String("B")
                && (!found || time.dayTime > *found))
                found = time.dayTime;
        return found;
    }
};

FragmentHeat readHeatRows(const TResultsQuery& query, int heatId)
{
    FragmentHeat heat;
    const TSqlRows lanes =
        query(QStringLiteral("SELECT ID, LaneNr, Status, Enabled FROM Lanes WHERE HeatID = ? ORDER BY ID"), {heatId});
    for (int r = 0; r < lanes.rowCount(); ++r)
        heat.lanes.push_back({lanes.value(r, 0).asInteger(), lanes.value(r, 1).asInteger(), lanes.value(r, 2).isNull(),
                              lanes.value(r, 2).asString(), lanes.value(r, 3).isNull(), lanes.value(r, 3).asBoolean()});
    const TSqlRows times = query(
        QStringLiteral("SELECT Times.LaneID, Times.RelayNr, Times.DayTime, Times.Channel, Times.Side, Times.Invers, "
                       "Times.Status FROM Times JOIN Lanes ON Lanes.ID = Times.LaneID "
                       "WHERE Lanes.HeatID = ? AND Times.DayTime IS NOT NULL ORDER BY Times.ID"),
        {heatId});
    for (int r = 0; r < times.rowCount(); ++r) {
        // A touch number no lane holds is a damaged row.
        const int touch = times.value(r, 1).asInteger();
        // Left in, a valid row with such a number could raise the heat's touch count and add a
        // SPLIT for every touch up to it.
        if (touch < 0 || touch > RunTouchEntries)
            continue;
        const QString channel = times.value(r, 3).asString();
        const bool valid =
            times.value(r, 6).asString() == QLatin1String("V") && times.value(r, 5).asString() == QLatin1String("N");
        const bool start = valid && (channel == QLatin1String("I") || channel == QLatin1String("E"))
            && times.value(r, 4).asString() == QLatin1String("R");
        heat.times.push_back({times.value(r, 0).asInteger(), touch, times.value(r, 2).asInteger(), channel, valid,
                              start});
    }
    return heat;
}

QString swimTimeText(TTimeValue dayTime, TTimeValue start)
{
    return QString::fromLatin1(KeTools::FormatTime(KeTools::DayTimeDiff(dayTime, start), 2, 11, ':', '.', true));
}

// Signed hundredths, cut towards minus infinity: -0.004 s is "-1", 0 is "+0".
QString reactionText(TTimeValue time, TTimeValue reference)
{
    // The cut has to happen before the division, which drops fractions towards zero: -0.004 s is
    // -40 ten-thousandths, and -40 / 100 would give 0. Cut to -100 first, it gives -1.
    const int hundredths = KeTools::CutTimeDiff(time, reference, 2) / 100;
    return hundredths >= 0 ? QLatin1Char('+') + QString::number(hundredths) : QString::number(hundredths);
}

// swimtime and the three backup times of one touch, as far as they exist.
void writeTouchTimes(QXmlStreamWriter& xml, const FragmentHeat& heat, int laneId, int touch, TTimeValue start,
                     std::optional<TTimeValue>& touchTime)
{
    // Handed back to the caller as well, who needs it as the reference of a take-over time. It is
    // empty when the lane has no such touch, and no swimtime is written then.
    touchTime = heat.Last(laneId, touch, QStringLiteral("TC"));
    if (touchTime)
        xml.writeAttribute(QStringLiteral("swimtime"), swimTimeText(*touchTime, start));
    for (int button = 1; button <= 3; ++button)
        if (const auto backup = heat.Last(laneId, touch, QString::number(button)))
            xml.writeAttribute(QStringLiteral("backuptime%1").arg(button), swimTimeText(*backup, start));
}

} // namespace

TResultsQuery DataSetResultsQuery(platform::DataSet& query)
{
    // The returned function keeps a reference, so the data set must outlive it. Each call replaces
    // the statement and the open rows of the one before.
    return [&query](const QString& statement, const QVariantList& values) {
        query.close();
        query.setSql(statement, values);
        query.open();
        return query.rows();
    };
}

QStringList HeatResultsFragment(const TResultsQuery& query, int heatId, int lenHeatId, float splitDistance,
                                const TShownLanes& pool)
{
    const FragmentHeat heat = readHeatRows(query, heatId);

    // From the lowest lane of the heat to its highest enabled lane, of the
    // pool's lanes; a missing value counts as 0.
    std::optional<int> lowest;
    std::optional<int> highest;
    // Disabled lanes can lower the start of the range but not raise its end. With lane 2 disabled,
    // 3 and 6 enabled and 8 disabled, the range is 2 to 6, and lanes 4 and 5 without rows still
    // get a RESULT.
    for (const FragmentLane& lane : heat.lanes) {
        if (!pool.contains(lane.number))
            continue;
        lowest = std::min(lowest.value_or(lane.number), lane.number);
        if (lane.enabled)
            highest = std::max(highest.value_or(lane.number), lane.number);
    }
    int touches = 0;
    std::optional<TTimeValue> start;
    // The touch count comes from enabled lanes, on whatever channel, but the start may come from a
    // record of any lane in the heat.
    for (const FragmentTime& time : heat.times) {
        if (time.valid && heat.Enabled(time.laneId))
            touches = std::max(touches, time.touch);
        if (time.start && !start)
            start = time.dayTime;
    }

    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartElement(QStringLiteral("HEAT"));
    xml.writeAttribute(QStringLiteral("heatid"), QString::number(lenHeatId));
    xml.writeStartElement(QStringLiteral("RESULTS"));
    // With no lane in the pool the range is 0 to 0 and holds one RESULT. With only disabled lanes,
    // the lowest being 3, it runs from 3 to 0 and is empty.
    for (int number = lowest.value_or(0); number <= highest.value_or(0); ++number) {
        xml.writeStartElement(QStringLiteral("RESULT"));
        xml.writeAttribute(QStringLiteral("lane"), QString::number(number));
        const FragmentLane* lane = heat.Lane(number);
        if (!lane || !start) {
            xml.writeAttribute(QStringLiteral("status"), QStringLiteral("DNS"));
            xml.writeEndElement();
            continue;
        }
        // A stored status goes out as it is, whether the lane is enabled or not; "DNS" only fills
        // in for a disabled lane that has none.
        if (!lane->enabledNull) {
            if (!lane->statusNull)
                xml.writeAttribute(QStringLiteral("status"), lane->status);
            else if (!lane->enabled)
                xml.writeAttribute(QStringLiteral("status"), QStringLiteral("DNS"));
        }
        std::optional<TTimeValue> finish;
        // The final time is looked up at the heat's touch count, not the lane's own. In a heat of
        // 4 touches a lane that has reached 3 gets no swimtime yet, and its third touch appears as
        // a SPLIT. These attributes must come before SPLITS, since the writer accepts none once a
        // child element has begun.
        writeTouchTimes(xml, heat, lane->id, touches, *start, finish);
        if (const auto block = heat.LatestBlock(lane->id, 0))
            xml.writeAttribute(QStringLiteral("reactiontime"), reactionText(*block, *start));

        // Block and backup button times do not count here, so a lane that has only those gets no
        // SPLITS element.
        const bool touchedAfterStart =
            std::any_of(heat.times.begin(), heat.times.end(), [lane](const FragmentTime& time) {
                return time.laneId == lane->id && time.valid && time.touch > 0
                    && (time.channel == QLatin1String("T") || time.channel == QLatin1String("C"));
            });
        if (touches >= 1 && touchedAfterStart) {
            xml.writeStartElement(QStringLiteral("SPLITS"));
            // Stops before the last touch, which the RESULT already carries. A touch the lane
            // missed still gets its SPLIT, with the distance alone if there is no backup time
            // either.
            for (int touch = 1; touch < touches; ++touch) {
                xml.writeStartElement(QStringLiteral("SPLIT"));
                // Rounded from the full product, so errors do not add up: a split distance of
                // 33.33 gives 33, 67 and 100.
                xml.writeAttribute(QStringLiteral("distance"),
                                   QString::number(std::lround(double(touch) * double(splitDistance))));
                std::optional<TTimeValue> touchTime;
                writeTouchTimes(xml, heat, lane->id, touch, *start, touchTime);
                // Measured against the touch with the same number, so it is negative when the
                // block was left first: a touch at 30.00 s and a block time of 29.95 s give "-5".
                const auto takeOver = heat.LatestBlock(lane->id, touch);
                if (takeOver && touchTime)
                    xml.writeAttribute(QStringLiteral("reactiontime"), reactionText(*takeOver, *touchTime));
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();

    // One element a line, and no empty line around them.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

float SplitDistance(float poolLength, bool mainBus, bool secondBus)
{
    // A 25 m pool gives 25 with both buses and 50 otherwise, since a swimmer is back at the same
    // end only every second length.
    return mainBus && secondBus ? poolLength : 2 * poolLength;
}
