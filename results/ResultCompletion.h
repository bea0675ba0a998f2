#pragma once

#include "database/SqlRunner.h"
#include "foundations/TimeValue.h"
#include "foundations/Runs.h"

#include <QString>

#include <array>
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
// Failures of the data sets raise; SQL failures are reported by the runner.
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

    bool startOfHeat(int heatId, TTimeValue& start);
    std::vector<TimeRow> laneTimes(int laneId);
    void completeRow(TTimeValue start);
    void measureStart(const std::vector<TimeRow>& times, TTimeValue start);
    void completeRelay();
    void addIntermediates(const std::vector<TimeRow>& times, int laneId, TTimeValue start);
    void completeIntermediate(const std::vector<TimeRow>& times, int position, TTimeValue start, TTimeValue& previous);
    void rank();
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
};
