#pragma once

#include "settings/SettingValues.h"

class TForm1;

// The settings values the main window reads and writes by name, with the
// defaults that follow the window itself: its place and state on the screen
// and the documents folder. The window's store must exist.
settings::SettingsEnvironment mainWindowEnvironment(const TForm1& window);
settings::SettingValues mainWindowSettingValues(TForm1& window);
