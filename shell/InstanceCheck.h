#pragma once

#include <functional>

// Whether another copy of the program runs (a process started from a program
// file of the same name). The start-up asks it once and refuses to run twice.
// Replaceable, because test programs run many copies of themselves at once and
// decide the answer themselves.
namespace shell {

using InstanceCheck = std::function<bool()>;

bool anotherInstanceRunning();
// An empty check restores the scan of the running processes.
void setInstanceCheck(InstanceCheck check);

} // namespace shell
