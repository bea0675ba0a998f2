#pragma once

#include "database/SqlRunner.h"
#include "database/UnshownEntries.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace platform {
class DataSet;
}

// The results of one heat as Splash takes them: a Lenex fragment of one HEAT
// with its RESULTS, one RESULT per lane number from the lowest lane of the
// heat to the highest enabled one, within the pool's lanes, each with its
// status, final time, backup times, reaction time and splits.
//
//   <HEAT heatid="...">
//       <RESULTS>
//           <RESULT lane="4" swimtime="00:01:02.34" reactiontime="+72">
//               <SPLITS>
//                   <SPLIT distance="50" swimtime="00:00:30.12"/>
//
// Times are run times from the heat's start (the first valid start record),
// "HH:MM:SS.hh" with the digits cut; reaction times are signed hundredths.
// The heat's touch count is its highest touch over all enabled lanes (at
// most the touches a lane holds): the last touch is the RESULT's swimtime,
// the ones before it are SPLITs every split distance. Lane rows outside the
// pool (a damaged row numbered 1,000,000) are left out. Of several touch-pad rows of one touch the last stored
// counts, as the printed results take it. A lane without a row, or any lane of
// a heat that never started, is "DNS".

// Runs one SELECT with its values bound in order and returns every row;
// throws when the statement fails.
using TResultsQuery = std::function<TSqlRows(const QString& statement, const QVariantList& values)>;

// A results query on a data set (closed, given the statement, opened); its
// failure passes as the data set's exception.
TResultsQuery DataSetResultsQuery(platform::DataSet& query);

// The fragment's lines, no XML declaration, one element a line.
QStringList HeatResultsFragment(const TResultsQuery& query, int heatId, int lenHeatId, float splitDistance,
                                const TShownLanes& pool);

// The distance between two touches: the pool length with touch pads at both
// ends (the main and the second bus), two pool lengths otherwise.
float SplitDistance(float poolLength, bool mainBus, bool secondBus);
