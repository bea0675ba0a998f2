#pragma once

// The program's beeps as a replaceable service: the desktop installs the
// system bell, tests install a recorder, a program without windows stays
// silent. The kinds keep the sounds the operator learns to tell apart.
namespace platform {

enum class BeepKind {
    Default,     // a time received
    Simple,      // the console's beep request
    Ok,          // a failed read on a serial port
    Information, // a serial handler entered again inside a wait
    Warning,     // a warning: no console, a short circuit, a lost port
};

class BeepService {
public:
    virtual ~BeepService() = default;
    virtual void beep(BeepKind kind) = 0;
};

void beep(BeepKind kind);
// Installs a service (not owned); nullptr restores the silent default.
void setBeepService(BeepService* service);

} // namespace platform
