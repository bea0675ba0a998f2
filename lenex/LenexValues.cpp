/*
 * Turns attribute texts into numbers, dates and times, and gathers child elements by name. Texts
 * are trimmed before the number, date and time formats are tried, and a mismatch gives a fallback
 * or nullopt. DayTimeOf alone throws, since it builds on TimeOf and has no empty result to return.
 */
#include "lenex/LenexValues.h"

#include "foundations/KeTools.h"
#include "platform/LocaleService.h"

#include <QLocale>

namespace lenex {

int WholeNumber(const QString& text, int fallback)
{
    // " 12 " gives 12, while "12a" or an empty text gives the fallback.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

std::optional<QDate> DateOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    // ISO goes first, so 2024-03-05 reads the same under any locale.
    QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (!date.isValid())
        date = QLocale().toDate(trimmed, QLocale::ShortFormat);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> TimeOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    // QTime::fromString must match the whole text, so each length needs its own format.
    for (const char* format : {"H:mm", "H:mm:ss", "H:mm:ss.z"}) {
        const QTime time = QTime::fromString(trimmed, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

QTime DayTimeOf(const QString& text, bool& localFormat)
{
    const QChar separator = platform::localeSeparators().timeSeparator;
    // Set before anything can throw, so the caller's flag is current even on failure.
    localFormat = separator != QLatin1Char(':') && text.contains(separator);
    if (localFormat)
        return KeTools::ParseDayTime(text);
    const std::optional<QTime> time = TimeOf(text);
    if (!time)
        throw EConvertError(QStringLiteral("'") + text + QStringLiteral("' is not a valid time"));
    return *time;
}

QString LongTimeText(const QTime& time)
{
    const QString separator(platform::localeSeparators().timeSeparator);
    return time.toString(QStringLiteral("HH") + separator + QStringLiteral("mm") + separator + QStringLiteral("ss"));
}

QList<lenex::TLenexElement> ChildElements(const lenex::TLenexElement& container, const QString& name)
{
    QList<lenex::TLenexElement> children;
    for (lenex::TLenexElement child = container.firstChildElement(name); !child.isNull();
         child = child.nextSiblingElement(name))
        children.append(child);
    return children;
}

} // namespace lenex
