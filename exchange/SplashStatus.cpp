/*
 * Makes the status line of a heat and appends lines to the outgoing file. Appending reads the
 * whole file, adds to it in memory and replaces it on commit, so a failed write leaves the former
 * content in place.
 */
#include "exchange/SplashStatus.h"

#include <QFile>
#include <QSaveFile>

namespace SplashStatus {

QString StatusLine(int lenEventId, int lenHeatId, bool finished, int controllerState)
{
    QString state;
    // The finished flag is asked first: a finished heat with controllerState 3 still gives
    // ";OFFICIAL".
    if (finished)
        state = QStringLiteral(";OFFICIAL");
    else if (controllerState == 3)
        state = QStringLiteral(";START");
    else if (controllerState == 2)
        state = QStringLiteral(";READY");
    else
        return {};
    return QStringLiteral("STATUS;EVENTID=%1;HEATID=%2").arg(lenEventId).arg(lenHeatId) + state;
}

bool AppendLines(const QString& fileName, const QStringList& lines, QString& error)
{
    QString text;
    QFile existing(fileName);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            error = existing.errorString();
            return false;
        }
        QByteArray bytes = existing.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        text = QString::fromUtf8(bytes);
        // Without this a last line lacking its line end would run together with the first new one.
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QStringLiteral("\r\n");
    }
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    file.write("\xEF\xBB\xBF");
    file.write(text.toUtf8());
    // The writes above need no check of their own, since QSaveFile remembers a write error and
    // commit then fails.
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace SplashStatus
