#pragma once

#include "database/NavLevel.h"

class QObject;

// The editors of the four levels, as the navigation opens them after adding a row.
class TLevelEditors {
public:
    virtual ~TLevelEditors() = default;

    // Opens the editor of the level's current row. The event editor is told
    // through its sender to ask for the heats at once.
    virtual void EditLevel(TNavLevel level, QObject* sender) = 0;
};
