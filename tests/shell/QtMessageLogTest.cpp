/*
 * Checks that warnings and critical messages of Qt reach an installed sink as one line each, while
 * debug and info messages are dropped, and that removal ends the forwarding.
 */
#include "shell/QtMessageLog.h"

#include <QLoggingCategory>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

Q_LOGGING_CATEGORY(lcTestPort, "tarvelon.test.port")

TEST(QtMessageLog, WarningsReachTheProgramLogOnceAndDebugDoesNot)
{
    QStringList lines;
    shell::installQtMessageLog([&lines](const QString& line) {
        lines << line;
        qWarning("raised while logging");  // must not come back into the log
    });
    qWarning("QSocketNotifier: Invalid socket");
    qCWarning(lcTestPort) << "port busy";
    qCritical("database locked");
    qDebug("chatter");
    qInfo("news");
    shell::removeQtMessageLog();
    qWarning("after removal");

    // The default category leaves the text bare; a named one is appended in brackets.
    EXPECT_EQ(lines, (QStringList{"Qt warning: QSocketNotifier: Invalid socket",
                                  "Qt warning: port busy (tarvelon.test.port)", "Qt critical: database locked"}));
}

} // namespace
