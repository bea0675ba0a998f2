#pragma once

#include "lenex/LenexTree.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// How the Lenex import reads attribute texts. Lenex writes dates as
// year-month-day and times of day as hours:minutes; the readers accept those
// forms, seconds and fractions, and the operator's short date format.
namespace lenex {

// The text as a decimal whole number, or the fallback when it is none.
int WholeNumber(const QString& text, int fallback);

// A date, or nothing when the text is none.
std::optional<QDate> DateOf(const QString& text);
// A time of day ("18:00", "18:00:30", "18:00:30.25"), or nothing.
std::optional<QTime> TimeOf(const QString& text);

// The time of day of an EVENT, HEAT or SESSION daytime. A text that uses the
// operator's time separator where that is not ":" is read as a local time,
// and localFormat is set. Throws when the text is no time of day.
QTime DayTimeOf(const QString& text, bool& localFormat);

// The time as the session name shows it: hours, minutes and seconds with the
// operator's time separator.
QString LongTimeText(const QTime& time);

// The child elements of a container with the given name, in document order;
// other children (comments, text, elements of other names) are passed over.
QList<lenex::TLenexElement> ChildElements(const lenex::TLenexElement& container, const QString& name);

} // namespace lenex
