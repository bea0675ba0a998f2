#pragma once

class QByteArray;

// The hand-held timer as race control uses it while it stands in for the
// console (whether it does is the console link's HandTimerRunsProgram): the
// console printer's lines go to it.
class THandTimerLink {
public:
    virtual ~THandTimerLink() = default;

    virtual void SendString(const QByteArray& line) = 0;
};
