#pragma once

#include "database/LevelEditors.h"

class TForm1;

// The level editors as the main window opens them from its popup menus.
class TMainWindowLevelEditors final : public TLevelEditors {
public:
    explicit TMainWindowLevelEditors(TForm1& form);

    void EditLevel(TNavLevel level, QObject* sender) override;

private:
    TForm1& form_;
};
