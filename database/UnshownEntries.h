#pragma once

#include "database/SqlRunner.h"

#include <QString>
#include <QStringList>

// The lanes the main window shows: "Count Lanes from" and "Number of lanes".
// An entry in another lane of a heat is stored, but no panel shows it, no
// time reaches it and it gets no place or status: the operator has to hear
// of it.
struct TShownLanes {
    int first = 1;
    int count = 10;

    int last() const { return first + count - 1; }
    bool contains(int lane) const { return lane >= first && lane <= last(); }
};

// The note on entries outside the shown lanes, each named by where it is and
// who it is ("lane 0 Anna Berg"), with where the first lane and the number of
// lanes are set; empty when there are none.
QString UnshownEntriesNote(const QStringList& entries, const TShownLanes& shown);

// The note on the competitors and relay teams of a heat outside the shown
// lanes; empty when every entry of the heat is shown.
QString HeatUnshownEntriesNote(TSqlRunner& sql, int heatId, const TShownLanes& shown);
