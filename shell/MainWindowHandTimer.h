#pragma once

#include <memory>

class TDevice;
class TForm1;
class THandTimerLink;

// What race control sends to the hand-held timer (the console printer's
// lines while the timer stands in for the console): it goes to the window's
// timer when there is one.
std::unique_ptr<THandTimerLink> MakeFormHandTimerLink(TForm1& form);

// The hand-held timer's device, reporting to the window.
std::unique_ptr<TDevice> MakeHandTimerDevice(TForm1& form);
