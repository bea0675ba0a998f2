#pragma once

class QByteArray;

// What the navigation, the heat load and race control use of the link to the
// timing console and of the hand-held timer.
class TConsoleLink {
public:
    virtual ~TConsoleLink() = default;

    // The console's port is open and the link has reached its operational state.
    virtual bool Operational() const = 0;
    // The hand-held timer runs one of its programs (it then stands in for the console).
    virtual bool HandTimerRunsProgram() const = 0;
    // Sends one line (built by ConsoleCommands, ending in CR) while the port is open.
    virtual void SendConsoleCommand(const QByteArray& line) = 0;
};
