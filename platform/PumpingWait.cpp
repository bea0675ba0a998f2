/*
 * Both waits alternate event processing with short sleeps and test done before each round.
 */
#include "platform/PumpingWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace platform {

bool waitPumping(int limitMs, const std::function<bool()>& done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (true) {
        if (done && done())
            return true;
        const qint64 left = limitMs - elapsed.elapsed();
        // At the limit done is asked a second time in a row, so it must bear repeated calls.
        if (left <= 0)
            return done ? done() : true;
        // Event handlers run inside this call, so the caller's state can change during the wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(qMin<qint64>(left, 10)));
        // A short pause keeps an idle wait from spinning a core.
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, 1)));
    }
}

bool pumpRounds(int rounds, const std::function<bool()>& done)
{
    for (int round = 0; round < rounds; ++round) {
        if (done && done())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
    return done ? done() : true;
}

} // namespace platform
