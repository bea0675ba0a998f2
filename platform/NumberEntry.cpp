#include "platform/NumberEntry.h"

#include <cmath>

namespace platform {

int integerEntryValue(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

int decimalEntryValue(const QString& text, QChar separator, int decimals, int fallback)
{
    QString plain = text.trimmed();
    if (separator != QLatin1Char('.')) {
        if (plain.contains(QLatin1Char('.')))
            return fallback;
        plain.replace(separator, QLatin1Char('.'));
    }
    plain.replace(QLatin1Char(' '), QLatin1Char('0'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return fallback;
    const double units = std::round(value * std::pow(10.0, decimals));
    if (units > 2147483647.0 || units < -2147483648.0)
        return fallback;
    return static_cast<int>(units);
}

QString decimalEntryText(int units, QChar separator, int decimals)
{
    QString text = QString::number(units / std::pow(10.0, decimals), 'f', decimals);
    text.replace(QLatin1Char('.'), separator);
    return text;
}

QString decimalEntryMask(QChar separator, int decimals)
{
    // Qt's mask letter 0 is an optional digit; the blank after ';' fills
    // empty places. A separator that is a mask letter would need escaping,
    // but '.' and ',' are not.
    return QStringLiteral("0") + separator + QString(decimals, QLatin1Char('0')) + QStringLiteral(";0");
}

} // namespace platform
