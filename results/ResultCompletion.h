#pragma once

#include "database/SqlRunner.h"
#include "foundations/TimeValue.h"
#include "foundations/Runs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

struct TPrintDataSets;
struct TSettings;
class TMainTexts;

// What the completion reads of the lane panels, taken by the main window
// before the run so the completion needs no widgets.
struct TLanePanelSnapshot {
    // The place each lane panel shows, by lane number (0 or -1 for none).
    std::array<int, RunLaneCount> places{};
    // Lane 0's panel: the event's touch count.
    int maxTouches = 0;
};

// The selected event as the print run sees it.
struct TPrintEvent {
    int id = 0;
    int distance = 0;
    int relayCount = 1;
    QString stroke;
};

// Places of results given in race-time order: equal times in truncated
// hundredths share a place, the next one takes its position (1, 1, 3).
std::vector<int> ResultRanking(const std::vector<TTimeValue>& raceTimesInOrder);

// Signed time from b to a across midnight, in the half day around b.
TTimeValue WrappedDifference(TTimeValue a, TTimeValue b);

// Turns the filled PrintResults rows into printable results: race, backup,
// button, reaction and force times, the relay texts, the intermediates with
// lap, split and turn times, the places, and then the lane-ordered copy.
//
// A row whose heat has no valid start is deleted. Places are given after all
// rows are complete, by race time across heats. Backup and button times come
// from the run store and are filled only for rows of the heat it holds.
//
// The rows are read from the results data set, which must be open; the
// times, starts and relay swimmers they need are read once for all rows,
// and the completed rows are written back in a few statements, so an event
// of thousands of swimmers costs no statement per swimmer. The results data
// set is read again at the end and holds what the table holds. The reads go
// through the runner, which reports their failures; a refused write raises
// EDatabaseError, as a refused post of a data set does.
class TResultCompletion {
public:
    TResultCompletion(TSqlRunner& sql, TPrintDataSets& tables, const TRuns& runs, const TLanePanelSnapshot& panels,
                      const TSettings& settings, const TMainTexts& texts);

    // finalTouch is F, the run's final touch number.
    void Run(const TPrintEvent& event, int finalTouch);

private:
    struct TimeRow {
        qint64 id = 0;
        int relayNr = 0;
        TTimeValue dayTime = 0;
        QChar channel, side, invers, status;
    };
    // A PrintResults row as the completion reads and writes it; the texts
    // hold what the row holds until the completion changes them.
    struct ResultRow {
        qint64 id = 0;
        int heatId = 0;
        int laneNr = 0;
        int laneId = 0;
        TTimeValue endTime = 0;  // the finish's day time, then the race time
        std::optional<int> relayTeam;
        QVariant endTimeText, backup, buttons[3], reaction, force, gender, nation;
        int rank = 0;
    };
    struct IntermediateRow {
        qint64 timeId = 0;
        int laneId = 0;
        int relayNr = 0;
        QVariant distance, lapTime, intermediateTime, turnTime, forceTime, reactionTime, competitorName;
    };

    std::vector<ResultRow> readResults() const;
    std::map<int, TTimeValue> heatStarts();
    std::unordered_map<int, std::vector<TimeRow>> laneTimes();
    void readRelaySwimmers();
    void completeRow(ResultRow& row, const std::vector<TimeRow>& times, TTimeValue start);
    void measureStart(ResultRow& row, const std::vector<TimeRow>& times, TTimeValue start);
    void completeRelay(ResultRow& row);
    void addIntermediates(const ResultRow& row, const std::vector<TimeRow>& times, TTimeValue start);
    IntermediateRow completeIntermediate(const ResultRow& row, const std::vector<TimeRow>& times, const TimeRow& touch,
                                         int position, TTimeValue start, TTimeValue& previous);
    void rank(std::vector<ResultRow>& rows);
    void write(const std::vector<qint64>& unstarted, const std::vector<ResultRow>& rows);
    void buildLaneOrderedCopy();
    QString text(TTimeValue value, int precision, bool secondsMode) const;

    TSqlRunner& sql_;
    TPrintDataSets& tables_;
    const TRuns& runs_;
    const TLanePanelSnapshot& panels_;
    const TSettings& settings_;
    const TMainTexts& texts_;
    TPrintEvent event_;
    int finalTouch_ = 0;
    char timeSeparator_ = ':';
    char decimalSeparator_ = '.';
    std::vector<IntermediateRow> intermediates_;
    // Of relay teams: the nations of their swimmers, and the swimmer of each
    // relay position.
    std::unordered_map<int, QStringList> teamNations_;
    std::map<std::pair<int, int>, QString> relaySwimmers_;
};
