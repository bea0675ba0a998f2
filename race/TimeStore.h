#pragma once

#include "timing/TimeRecord.h"

#include <QString>
#include <QVariantList>

// The statement that stores one time; every value is bound.
extern const QString TimeRowInsertStatement;

// The values of one row of Times in the order the statement binds them.
QVariantList TimeRowValues(const TTimeRow& row);
