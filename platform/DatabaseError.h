#pragma once

#include "platform/AppException.h"

// A failure of the database layer: a statement the engine refused, a table
// that cannot be opened, an operation in the wrong state.
class EDatabaseError : public AppException {
public:
    explicit EDatabaseError(QString message, std::source_location where = std::source_location::current())
        : AppException(std::move(message), "EDatabaseError", where)
    {
    }
};
