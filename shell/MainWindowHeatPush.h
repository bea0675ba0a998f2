#pragma once

#include <memory>

class TForm1;
class THeatPush;

// The heat push of the main window, reading its tables, lists and lane panels.
std::unique_ptr<THeatPush> MakeHeatPush(TForm1& form);
