#pragma once

class TForm1;

// Wires the report printouts to the main window: the report step of the print
// run, the time protocol and the three report designers of the menu.
void ConnectResultReports(TForm1& form);
