#pragma once

#include "database/NavLevel.h"
#include "database/navigation/NavigationView.h"

#include <QStringList>

#include <array>

class QAction;
class QComboBox;
class QPushButton;

// The navigation's controls on the main window, as its view shows the values
// the navigation gives: a combo box per level with the next and prior items
// of the level's popup menu, and the race buttons the heat load switches. The
// window owns the controls.
struct TNavigationControls {
    std::array<QComboBox*, NavLevelCount> lists {};
    std::array<QAction*, NavLevelCount> nextItems {};
    std::array<QAction*, NavLevelCount> priorItems {};
    QPushButton* falseStart = nullptr;
    QPushButton* endHeat = nullptr;

    // The items with none selected; the combo box reports no change of its own.
    void ShowItems(TNavLevel level, const QStringList& items) const;
    // -1 selects none.
    void Select(TNavLevel level, int position) const;
    int Position(TNavLevel level) const;
    int ItemCount(TNavLevel level) const;
    void EnableMoveItems(TNavLevel level, bool nextEnabled, bool priorEnabled) const;
    QPushButton* RaceButton(TRaceButton button) const;
};
