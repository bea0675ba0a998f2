#pragma once

#include <QChar>

// The separators of the operator's regional settings, used wherever a time or
// a decimal number is shown to or typed by the operator. Device and file texts
// never use them. Tests switch them (for example to a comma decimal).
namespace platform {

struct LocaleSeparators {
    QChar timeSeparator = QLatin1Char(':');
    QChar decimalSeparator = QLatin1Char('.');
};

// The separators in force: the system locale's unless overridden.
LocaleSeparators localeSeparators();
// Overrides the separators until resetLocaleSeparators().
void setLocaleSeparators(const LocaleSeparators& separators);
void resetLocaleSeparators();

} // namespace platform
