#pragma once

#include "foundations/ControllerState.h"
#include "timing/ComState.h"

// When the program's windows may be closed and built again in another
// language. The rebuild closes the console's port and the database, so it
// waits while a heat runs (its times would be lost) and while firmware goes
// to the console (the console would be left half written).
bool LanguageRestartAllowed(TControllerState raceState, TComState linkState);
