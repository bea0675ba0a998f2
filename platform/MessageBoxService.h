#pragma once

#include <QString>

#include <vector>

// The program's modal message box as a replaceable service. The flags and the
// returned button ids keep the Windows values, because every caller compares
// against them (IDYES, IDNO, ...). The desktop library installs a QMessageBox
// implementation at start; tests install a scripted one.
namespace platform {

enum MessageBoxButtonId : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

enum MessageBoxFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows a modal box and returns the id of the pressed button.
    virtual int show(const QString& text, const QString& caption, unsigned flags) = 0;
};

// The installed service. Without one (a program without windows), every box
// answers with the default button of its flags.
MessageBoxService& messageBoxService();
// Installs a service (not owned); nullptr restores the default.
void setMessageBoxService(MessageBoxService* service);
// An OK box captioned with the program's name.
void showProgramMessage(const QString& text);

// The ids of the buttons a box of these flags shows, left to right.
std::vector<int> buttonsOf(unsigned flags);
// The button a box of these flags answers when nobody can press one.
int defaultButtonOf(unsigned flags);

} // namespace platform
