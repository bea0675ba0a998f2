#pragma once

class QByteArray;

// The hand-held timer as race control uses it when it stands in for the
// console: whether it runs one of its programs, and a console line (the
// console printer's lines) sent to it.
class THandTimerLink {
public:
    virtual ~THandTimerLink() = default;

    virtual bool Present() const = 0;
    virtual void SendString(const QByteArray& line) = 0;
};
