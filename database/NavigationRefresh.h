#pragma once

#include "database/NavLevel.h"

// What a part that changes the meet behind the navigation's back uses of it:
// the change handling of the main window's tables off and on again, and a
// level taken up again as after a change of its table.
class TNavigationRefresh {
public:
    virtual void AttachHandlers(bool attach) = 0;
    virtual void DataChange(TNavLevel level) = 0;

protected:
    ~TNavigationRefresh() = default;
};
