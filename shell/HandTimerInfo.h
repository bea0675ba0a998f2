#pragma once

#include <QString>

// What the about box shows of the hand-held timer: the program it runs
// (0 when none) and that program's version text.
class THandTimerInfo {
public:
    virtual ~THandTimerInfo() = default;
    virtual int ProgramNumber() const = 0;
    virtual QString ProgramVersion() const = 0;
};
