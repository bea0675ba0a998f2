/*
 * Works out the main window's geometry from plain numbers, without touching a widget.
 */
#include "shell/MainWindowLayout.h"

#include <algorithm>

namespace mainlayout {

int lanePanelHeight(int clientHeight, int statusBarHeight, int numberOfLanes)
{
    const int room = clientHeight - kTopAreaHeight - statusBarHeight;
    // With 768 high, a status bar of 20 and 8 lanes, 688 / 8 gives 86; the remainder of the
    // division stays unused.
    return std::max(0, room) / std::max(1, numberOfLanes);
}

LaneRow laneRow(int lane, int panelHeight, int numberOfLanes, int countLanesFrom, bool inversCounting,
                bool finishBusOnFirstLane)
{
    LaneRow row;
    row.height = panelHeight;
    if (inversCounting != finishBusOnFirstLane) {
        // For lanes 1 to 8 at height 80, lane 8 gets top 60 and lane 1 gets 620.
        row.top = kTopAreaHeight + (numberOfLanes + countLanesFrom - lane - 1) * panelHeight;
        row.mainSideLeft = true;
    } else {
        row.top = kTopAreaHeight + (lane - countLanesFrom) * panelHeight;
        row.mainSideLeft = false;
    }
    return row;
}

QList<int> statusBarPanelWidths(int clientWidth)
{
    // A width of 1024 gives 226 for each text panel.
    const int text = std::max(0, clientWidth / 4 - 30);
    return {text, text, text, text, 30};
}

QPoint keepOnDesktop(QPoint topLeft, const QRect& desktop)
{
    if (topLeft.y() < desktop.top() || desktop.top() + desktop.height() < topLeft.y() + 20)
        topLeft.setY(desktop.top());
    if (topLeft.x() < desktop.left() || desktop.left() + desktop.width() < topLeft.x() + 20)
        topLeft.setX(desktop.left());
    return topLeft;
}

} // namespace mainlayout
