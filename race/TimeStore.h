#pragma once

#include "timing/TimeRecord.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

// The statement that stores one time; every value is bound.
extern const QString TimeRowInsertStatement;

// The values of one row of Times in the order the statement binds them.
QVariantList TimeRowValues(const TTimeRow& row);

// One time on its way into table Times: its row, and the valid rows it
// replaces, which become invalid right before it is stored.
struct TTimeWrite {
    TTimeRow row;
    // The lane number, for the log.
    int lane = 0;
    // A corrected touch-pad time: the touch's valid touch-pad and corrected rows.
    bool replacesTouch = false;
    // A time the console sent again: the valid rows of the same lane row,
    // touch, channel and trigger (its stored copy).
    bool replacesCopy = false;
    // The log line that says the time is stored, written once it is; none when empty.
    QString storedLine;
};

// The statements of one write, in order, each with its bound values.
QList<QPair<QString, QVariantList>> TimeWriteStatements(const TTimeWrite& write);
