#pragma once

#include <QString>

class TProgramCore;

// The program's entry: the application object and its title, the program's
// windows in their fixed order, the message loop, and the two last-resort
// handlers around all of it.
namespace shell {

inline constexpr const char* kApplicationTitle = "Orsk Tarvelon - Time to Oxel!";
inline constexpr int kProgramWindowCount = 26;

// Names the application and gives it its title and an empty help file.
void InitialiseApplication();

// Creates the program windows in their order, each followed by its creation
// handler, and fills their global pointers; the main window is the core's,
// and the windows take their language from the core until they are destroyed.
// An exception stops the creation; the windows created so far remain.
void CreateProgramWindows(TProgramCore& core);
// Destroys the windows that exist in the reverse order and clears their pointers.
void DestroyProgramWindows();
// How many of the program windows exist.
int ProgramWindowsCreated();

// The program log file the entry's handler appends to: the per-user temp
// folder, "DebugFile", the program's base name and ".log".
QString ProgramLogFileName();
// The entry's handler of an exception of the program's exception types:
// appends "Exception occured: WinMain1" and the message to the program log
// file (when it opens) and shows the message in an error box.
void ReportEntryException(const QString& message);
// The entry's handler of any other exception.
void ReportUnknownEntryException();

// Runs the program: makes its core, creates the windows on it and runs the
// message loop. Always returns 0.
int RunProgram(int argc, char** argv);

} // namespace shell
