#pragma once

#include "platform/AppException.h"
#include "platform/RowSet.h"

#include <QString>
#include <QVariant>

// How the data-aware controls show a field and read back what the operator
// typed. Dates use the locale's short date with a four-digit year, times of
// day hours and minutes ("hh:nn") or hours, minutes and seconds, decimal
// numbers the locale's decimal separator. A blank text stores NULL.
namespace platform {

// A typed text that is no value of its field ("'31.02.2024' is not a valid date").
class EFieldTextError : public AppException {
public:
    explicit EFieldTextError(QString message, std::source_location where = std::source_location::current())
        : AppException(std::move(message), "EConvertError", where)
    {
    }
};

// The date format the controls show and read first: the locale's short date
// with the year written in full.
QString shortDateFormat();

// The text a control shows for a value; displayFormat is the data set's
// format of the column ("hh:nn" shows a time without seconds).
QString fieldText(const FieldValue& value, const QString& displayFormat = QString());

// The value to store for a typed text; raises EFieldTextError when the text
// is no value of the kind.
QVariant fieldValueOfText(const QString& text, FieldKind kind);

} // namespace platform
