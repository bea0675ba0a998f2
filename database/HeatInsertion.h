#pragma once

#include "database/SqlRunner.h"

#include <QString>

// Heats added in numbers to an event by the heat and event editors.
//
// Each heat gets its number as HeatNumber and Order and the name "<word> <n>"
// ("Heat 4" in English). A failed insert is reported by the runner and the
// next number is still tried. Returns how many heats were stored.
int InsertHeats(TSqlRunner& sql, int eventId, int firstNumber, int lastNumber, const QString& heatWord);

// The event's highest heat number; 0 without heats or when the query failed.
int HighestHeatNumber(TSqlRunner& sql, int eventId);
