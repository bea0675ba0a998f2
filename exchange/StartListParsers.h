#pragma once

#include "exchange/ImportModel.h"
#include "platform/LogSink.h"

#include <QStringList>

// The text importers' parsers: each empties the model and fills it from the
// lines of one file. Events and heats past the model's caps and lanes past its
// 32nd are skipped and logged. A line that cannot be read raises
// EImportFileError naming it; the model is then not to be written.

// The Hy-Tek generic event schedule ("generic.sch"): one line per heat,
// fields separated by ";". Blank lines and lines of event 0 are skipped.
// relayDistanceLimit: the pool length; a relay longer than it looks for its
// legs in the event text ("4x50").
void ImportHyTekSchedule(TImportMeet& meet, const QStringList& lines, double relayDistanceLimit,
                         const LogSink& log = {});

// The Hy-Tek generic scoreboard start list ("startlist.slx"): heat lines,
// each followed by its lane lines (which begin with ";"). firstLane: the
// number of the pool's first lane; lanes below it are passed over. Blank
// lines are skipped.
void ImportHyTekScoreboardStartlist(TImportMeet& meet, const QStringList& lines, int firstLane,
                                    const LogSink& log = {});

// The WinGrodan start-list report, a fixed-column text. The lines are
// consumed from the front: what is left afterwards is what was not read. The
// end of the lines ends the heat and the event being read, which count.
void ImportWinGrodanStartlist(TImportMeet& meet, QStringList& lines, const LogSink& log = {});
