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

// A separator as the single byte the time formatter takes; '?' where it has none.
inline char ansiSeparator(QChar c)
{
    return c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?';
}

} // namespace platform
