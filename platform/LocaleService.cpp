#include "platform/LocaleService.h"

#include <QLocale>
#include <optional>

namespace platform {
namespace {

std::optional<LocaleSeparators> overridden;

LocaleSeparators fromSystem()
{
    const QLocale locale = QLocale::system();
    LocaleSeparators separators;
    const QString decimal = locale.decimalPoint();
    if (decimal.size() == 1)
        separators.decimalSeparator = decimal.front();
    // The time separator is the first character of the short time format that
    // is neither a letter nor a blank ("HH:mm" gives ':', "HH.mm" gives '.').
    for (const QChar ch : locale.timeFormat(QLocale::ShortFormat)) {
        if (!ch.isLetter() && !ch.isSpace()) {
            separators.timeSeparator = ch;
            break;
        }
    }
    return separators;
}

} // namespace

LocaleSeparators localeSeparators()
{
    // The process's locale does not change while it runs: read it once, not
    // at every time text and log line.
    static const LocaleSeparators system = fromSystem();
    return overridden ? *overridden : system;
}

void setLocaleSeparators(const LocaleSeparators& separators)
{
    overridden = separators;
}

void resetLocaleSeparators()
{
    overridden.reset();
}

} // namespace platform
