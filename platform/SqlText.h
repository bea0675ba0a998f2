#pragma once

#include <QString>

class QSqlError;

namespace platform {

// A table or column name quoted for a statement ("Order" is a keyword).
QString quotedName(const QString& name);

// The engine's own message of a failed statement, or the driver's when the
// engine gave none.
QString sqlErrorText(const QSqlError& error);

} // namespace platform
