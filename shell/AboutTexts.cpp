/*
 * Turns program numbers into display names and assembles mail links from separately encoded parts.
 */
#include "shell/AboutTexts.h"

#include <QUrl>

namespace about {

QString handTimerProgramName(int program)
{
    switch (program) {
    case 1:
        return QStringLiteral("Quib Zelmo");
    case 2:
        return QStringLiteral("Quib Korvo");
    case 3:
        return QStringLiteral("Quib Desko");
    case 4:
        return QStringLiteral("Quib Rundo");
    case 5:
        return QStringLiteral("Quib Ovalo");
    case 16:
        return QStringLiteral("Quib Pelago");
    default:
        return QStringLiteral("Quib Unkown");
    }
}

QString mailLink(const QString& address, const QString& subject, const QStringList& bodyLines)
{
    // Percent-encoding yields plain ASCII, so fromLatin1 loses nothing. A "&" in the text becomes
    // "%26" and cannot start another link field.
    const auto encode = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    QStringList body;
    for (const QString& line : bodyLines)
        body << encode(line);
    // The lines are encoded before they are joined; encoding afterwards would turn the separator's
    // "%0D" into "%250D".
    return QStringLiteral("mailto:") + encode(address).replace(QStringLiteral("%40"), QStringLiteral("@"))
        + QStringLiteral("?subject=") + encode(subject) + QStringLiteral("&body=") + body.join(QStringLiteral("%0D%0A"));
}

} // namespace about
