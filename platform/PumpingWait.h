#pragma once

#include <functional>

// The one way to wait on the GUI thread: the message loop keeps running (serial
// lines and timers are handled meanwhile) and a monotonic clock bounds the wait.
namespace platform {

// Pumps events until done() is true or limitMs have passed; returns done().
// done may be empty, then the wait simply lasts limitMs.
bool waitPumping(int limitMs, const std::function<bool()>& done = {});

// Pumps events for a number of message rounds (for waits counted in rounds).
// Stops early when done() becomes true; returns done() (true when empty).
bool pumpRounds(int rounds, const std::function<bool()>& done = {});

} // namespace platform
