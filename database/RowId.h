#pragma once

#include "platform/DataSet.h"

// The id of a table's current row; 0 while the table is closed or has no row.
inline int CurrentRowId(const platform::DataSet& table)
{
    return table.fieldOrEmpty(QStringLiteral("ID")).asInteger();
}
