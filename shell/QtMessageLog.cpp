/*
 * Copies Qt's warning, critical and fatal messages to a replaceable sink and passes messages of
 * all kinds on to the previous handler, if there is one. Installing sets the sink and then hooks
 * handle in; removal unhooks it first and then clears the sink.
 */
#include "shell/QtMessageLog.h"

#include <QMutex>
#include <QMutexLocker>

namespace shell {
namespace {

QtMessageHandler previous = nullptr;
bool messageHandlerInstalled = false;
QMutex sinkLock;
QtLogSink& sink()
{
    static QtLogSink current;
    return current;
}
// Set per thread while the sink runs: a Qt warning raised by the sink itself bypasses it, as it
// could otherwise recurse without end.
thread_local bool inSink = false;

const char* kindOf(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    case QtDebugMsg:
    case QtInfoMsg:
        break;
    }
    return nullptr;
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const char* kind = kindOf(type);
    if (kind && !inSink) {
        QtLogSink target;
        {
            const QMutexLocker lock(&sinkLock);
            // Copied under the lock and called outside it, so a sink that itself installs or
            // removes one does not deadlock.
            target = sink();
        }
        if (target) {
            inSink = true;
            QString line = QStringLiteral("Qt %1: %2").arg(QLatin1String(kind), message);
            if (context.category && qstrcmp(context.category, "default") != 0)
                line += QStringLiteral(" (%1)").arg(QLatin1String(context.category));
            target(line);
            inSink = false;
        }
    }
    if (previous)
        previous(type, context, message);
}

} // namespace

void installQtMessageLog(QtLogSink newSink)
{
    {
        const QMutexLocker lock(&sinkLock);
        sink() = std::move(newSink);
    }
    // Hooking in twice would store handle as its own previous handler and make it call itself
    // forever.
    if (!messageHandlerInstalled) {
        previous = qInstallMessageHandler(handle);
        messageHandlerInstalled = true;
    }
}

void removeQtMessageLog()
{
    if (messageHandlerInstalled) {
        qInstallMessageHandler(previous);
        previous = nullptr;
        messageHandlerInstalled = false;
    }
    const QMutexLocker lock(&sinkLock);
    sink() = nullptr;
}

} // namespace shell
