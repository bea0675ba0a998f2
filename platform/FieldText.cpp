/*
 * Turns field values into the text a control shows and typed text back into a value to store. Both
 * directions share shortDateFormat and the locale's separators, so a shown date or number can be
 * read again. Reading trims the text, picks a parser by field kind and leaves through one
 * exception type when the parser finds no value; dates and times come back as ISO-style strings
 * rather than as Qt date objects.
 */
#include "platform/FieldText.h"

#include "platform/LocaleService.h"

#include <QLocale>
#include <QRegularExpression>

namespace platform {

QString shortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The test comes first because "yyyy" also contains "yy" and would be doubled by the
    // replacement; "M/d/yy" becomes "M/d/yyyy".
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

namespace {

QString timeFormat(const QString& displayFormat)
{
    const QChar separator = localeSeparators().timeSeparator;
    // Only "hh:nn" drops the seconds; an empty or different format shows them. The separator comes
    // from the locale, not from the display format.
    if (displayFormat.compare(QStringLiteral("hh:nn"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("HH%1mm").arg(separator);
    return QStringLiteral("HH%1mm%1ss").arg(separator);
}

QString numberText(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, not
    // 0.30000000000000004. QString::number writes a point in every locale, hence the replacement
    // after it.
    QString text = QString::number(value, 'g', 15);
    return text.replace(QLatin1Char('.'), localeSeparators().decimalSeparator);
}

QDate dateOfText(const QString& text)
{
    const QLocale locale;
    // The four-digit form goes first, so that a year written in full is taken as it stands. With a
    // short date of "M/d/yy", "5/3/24" is read as 1924 and moved to 2024, while "5/3/75" stays
    // 1975.
    for (const QString& format : {shortDateFormat(), locale.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd")}) {
        QDate date = locale.toDate(text, format);
        if (date.isValid()) {
            // A two-digit year belongs to this century.
            if (!format.contains(QStringLiteral("yyyy")) && date.year() < 1950)
                date = date.addYears(100);
            return date;
        }
    }
    return {};
}

QTime timeOfText(const QString& text)
{
    // Hours and minutes, seconds optional, with ":" or the locale's separator.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})\\D(\\d{1,2})(?:\\D(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const QString separator = QString(localeSeparators().timeSeparator);
    // The pattern lets any non-digit stand between the numbers; this check then refuses "9-05"
    // unless the locale separates times with "-".
    if (!text.contains(QLatin1Char(':')) && !text.contains(separator))
        return {};
    // Numbers out of range, as in "25:00", give an invalid QTime, which the caller tests for.
    return QTime(match.captured(1).toInt(), match.captured(2).toInt(),
                 match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
}

} // namespace

QString fieldText(const FieldValue& value, const QString& displayFormat)
{
    if (value.isNull())
        return {};
    switch (value.kind()) {
    case FieldKind::Date:
        return QLocale().toString(value.asDate(), shortDateFormat());
    case FieldKind::Time:
        return value.asTime().toString(timeFormat(displayFormat));
    case FieldKind::DateTime: {
        const QDateTime moment = value.asDateTime();
        return QLocale().toString(moment.date(), shortDateFormat()) + QLatin1Char(' ')
               + moment.time().toString(timeFormat(displayFormat));
    }
    case FieldKind::Float:
        return numberText(value.asFloat());
    case FieldKind::Integer:
        return QString::number(value.asLargeInt());
    default:
        return value.asString();
    }
}

QVariant fieldValueOfText(const QString& text, FieldKind kind)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return QVariant();
    // Always throws, so the code after a call to it runs only for a valid value. The message
    // quotes the text as typed, blanks included.
    const auto refuse = [&text](const char* what) {
        throw EFieldTextError(QStringLiteral("'%1' is not a valid %2").arg(text, QString::fromLatin1(what)));
    };
    switch (kind) {
    case FieldKind::Integer:
    // A Boolean is read as a whole number too, so a word such as "true" is refused.
    case FieldKind::Boolean: {
        bool ok = false;
        const qlonglong number = typed.toLongLong(&ok);
        if (!ok)
            refuse("integer value");
        return number;
    }
    case FieldKind::Float: {
        QString normal = typed;
        // With a decimal comma both "3,5" and "3.5" give 3.5, but a grouped "1.234,5" becomes
        // "1.234.5" and is refused.
        normal.replace(localeSeparators().decimalSeparator, QLatin1Char('.'));
        bool ok = false;
        const double number = normal.toDouble(&ok);
        if (!ok)
            refuse("floating point value");
        return number;
    }
    case FieldKind::Date: {
        const QDate date = dateOfText(typed);
        if (!date.isValid())
            refuse("date");
        return date.toString(Qt::ISODate);
    }
    case FieldKind::Time: {
        const QTime time = timeOfText(typed);
        if (!time.isValid())
            refuse("time");
        return time.toString(QStringLiteral("HH:mm:ss"));
    }
    case FieldKind::DateTime: {
        // The last blank parts date from time, and a text without one means midnight. A short date
        // may hold blanks itself: "5. 3. 2024" splits into "5. 3." and "2024", neither of which
        // parses, so the whole text is then tried as a date.
        const int blank = typed.lastIndexOf(QLatin1Char(' '));
        QDate date = dateOfText(blank < 0 ? typed : typed.left(blank));
        QTime time = blank < 0 ? QTime(0, 0) : timeOfText(typed.mid(blank + 1));
        if (!date.isValid() || !time.isValid()) {
            date = dateOfText(typed);
            time = QTime(0, 0);
        }
        if (!date.isValid() || !time.isValid())
            refuse("date and time");
        return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return text;
    }
}

} // namespace platform
