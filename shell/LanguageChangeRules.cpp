/*
 * Either blocking state alone refuses the restart; other pairs allow it.
 */
#include "shell/LanguageChangeRules.h"

bool LanguageRestartAllowed(TControllerState raceState, TComState linkState)
{
    return raceState != TControllerState::RunningHeat && linkState != TComState::FirmwareUpdate;
}
