#pragma once

// Installs the login manager's sleep and idle inhibitor (over the system bus)
// as the program's keep-awake service. Called once by the program's entry point.
namespace platform {
void installLogindKeepAwake();
}
