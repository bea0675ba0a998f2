#pragma once

#include "language/LanguageChoice.h"
#include "shell/ProgramCore.h"
#include "shell/Unit1.h"

namespace testsupport {

// The core of a TestMainWindow: a base of its own, so that it is made before
// the window and goes after it.
struct OwnProgramCore {
    TProgramCore ownCore;
};

// A main window on a program core of its own, put together as the program
// does it: while the window lives, the windows take their language from its
// core. Core() reaches the core.
class TestMainWindow : private OwnProgramCore, public TForm1 {
public:
    TestMainWindow()
        : TForm1(ownCore)
        , languageBefore_(language::InstallLanguageChoice(&ownCore))
    {
    }
    ~TestMainWindow() override { language::InstallLanguageChoice(languageBefore_); }
    TestMainWindow(const TestMainWindow&) = delete;
    TestMainWindow& operator=(const TestMainWindow&) = delete;

private:
    const language::TLanguageChoice* languageBefore_;
};

} // namespace testsupport
