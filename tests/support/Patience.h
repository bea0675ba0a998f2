#pragma once

#include "platform/PumpingWait.h"

#include <QMetaObject>
#include <QObject>

#include <functional>

// How tests wait. A test waits for what must happen, never for a span of time:
// it pumps the event loop until a condition holds, with a deadline so generous
// that only a fault runs into it (a passing test never waits it out), since CI
// may run on a machine so loaded that a pseudo-terminal, a socket or a timer
// takes seconds.
namespace testsupport {

inline constexpr int kPatienceMs = 30000;

// Pumps the event loop until done() holds or the patience runs out; returns done().
inline bool eventually(const std::function<bool()>& done, int limitMs = kPatienceMs)
{
    return platform::waitPumping(limitMs, done);
}

// Runs every call queued so far, and the calls those queue in turn (chains up
// to `hops` deep: each pass of the event loop runs what was queued before it),
// however long that takes: what a link in memory hands on through the event
// loop has been handled when it returns. Counts passes, not time.
inline bool settle(int hops = 50)
{
    // The hops go with this object: none outlives the wait.
    QObject context;
    int left = hops;
    bool done = false;
    std::function<void()> hop;
    hop = [&] {
        if (--left > 0)
            QMetaObject::invokeMethod(&context, hop, Qt::QueuedConnection);
        else
            done = true;
    };
    QMetaObject::invokeMethod(&context, hop, Qt::QueuedConnection);
    return eventually([&] { return done; });
}

} // namespace testsupport
