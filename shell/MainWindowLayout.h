#pragma once

#include "foundations/Runs.h"

#include <QList>
#include <QPoint>
#include <QRect>

// The geometry of the main window: the lane panels stacked below the window's
// top area, the status-bar panels, and where a restored window may stand.
namespace mainlayout {

// Height of the top area with the navigation and race controls.
inline constexpr int kTopAreaHeight = 60;
inline constexpr int kLanePanelCount = RunLaneCount; // one panel per lane number

struct LaneRow {
    int top = 0;
    int height = 0;
    bool mainSideLeft = false;
};

// The height of every lane panel: what is left below the top area and above
// the status bar, shared by the lanes in use. Never negative; a lane count
// below 1 counts as 1.
int lanePanelHeight(int clientHeight, int statusBarHeight, int numberOfLanes);

// Where the panel of a lane stands. The lanes run from the top in lane order,
// or in reverse order (with the main end drawn on the left) when exactly one of
// "Invers counting direction for lanes" and "Finish bus on first lane" is on.
// Lanes outside those in use get places above or below the visible area.
LaneRow laneRow(int lane, int panelHeight, int numberOfLanes, int countLanesFrom, bool inversCounting,
                bool finishBusOnFirstLane);

// Widths of the five status-bar panels: four equal text panels and the clock.
QList<int> statusBarPanelWidths(int clientWidth);

// Keeps a restored window reachable: when its top-left corner lies above or
// left of the desktop (the bounding rectangle of all screens), or within 20
// pixels of its bottom or right edge or beyond, that coordinate moves to the
// desktop's top or left edge.
QPoint keepOnDesktop(QPoint topLeft, const QRect& desktop);

} // namespace mainlayout
