/*
 * Carries values between the navigation and the main window's widgets, with the level as index
 * into three parallel arrays. The pointers are used unchecked, so the window must fill them in
 * before the first call. List changes made here run with the combo box's signals blocked, so they
 * do not come back as a choice by the user.
 */
#include "database/ui/NavigationControls.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

size_t controlIndex(TNavLevel level)
{
    return static_cast<size_t>(level);
}

} // namespace

void TNavigationControls::ShowItems(TNavLevel level, const QStringList& items) const
{
    QComboBox* box = lists[controlIndex(level)];
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    // Adding items to an empty combo box selects the first one, so the selection is cleared after
    // filling.
    box->setCurrentIndex(-1);
}

void TNavigationControls::Select(TNavLevel level, int position) const
{
    QComboBox* box = lists[controlIndex(level)];
    const QSignalBlocker block(box);
    box->setCurrentIndex(position);
}

int TNavigationControls::Position(TNavLevel level) const
{
    // -1 when no item is selected.
    return lists[controlIndex(level)]->currentIndex();
}

int TNavigationControls::ItemCount(TNavLevel level) const
{
    return lists[controlIndex(level)]->count();
}

void TNavigationControls::EnableMoveItems(TNavLevel level, bool nextEnabled, bool priorEnabled) const
{
    nextItems[controlIndex(level)]->setEnabled(nextEnabled);
    priorItems[controlIndex(level)]->setEnabled(priorEnabled);
}

QPushButton* TNavigationControls::RaceButton(TRaceButton button) const
{
    return button == TRaceButton::FalseStart ? falseStart : endHeat;
}
