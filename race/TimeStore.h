#pragma once

#include "database/SqlRunner.h"
#include "timing/TimeRecord.h"

#include <QString>

// The statement that stores one time; every value is bound.
extern const QString TimeRowInsertStatement;

// Stores one row of table Times; false when the database refused it (the
// runner has reported why).
bool InsertTimeRow(TSqlRunner& sql, const TTimeRow& row);
