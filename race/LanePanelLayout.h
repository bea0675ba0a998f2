#pragma once

#include <QRect>

// The proportional layout of a lane panel. The panel is designed at 1008 x 72
// pixels; every position scales with the client width CW and height CH so the
// panel stays readable at any size. A panel wider than 7 heights is never
// taller than CW / 7.
//
// All divisions are integer divisions evaluated left to right, as the panel has
// always laid itself out; no size comes out negative.
struct LanePanelGeometry {
    // False when there is nothing to lay out (no height); the controls stay put.
    bool apply = false;
    // The client height the panel takes (lowered to CW / 7 for a narrow aspect).
    int clientHeight = 0;

    QRect laneImage;
    QRect touchesUD;
    QRect statusPanel;
    // Inside the status panel.
    QRect touchesL, distanceL, rankL;
    QRect startBlockLL, startBlockRL;
    QRect nameL, clubNatL, statusL;
    QRect orskPictureL, orskPictureR;   // the bus marks share these places
    QRect mainL, secondL;
    QRect blockTimeL, blockTimeR;
    QRect mbl[3], mbr[3];
    QRect startdiffL, startdiffR;
    QRect lapTimeL, totalTimeL, manualTimeL;

    // Font sizes in points.
    int fontTimes = 0;       // lap, total and manual time
    int fontStartDiff = 0;   // both start differences
    int fontDistance = 0;    // distance and place
    int fontTouches = 0;
    int fontStartBlock = 0;  // the lane numbers at both ends
    int fontName = 0;        // name and club
    int fontStatus = 0;
    int fontBusLabel = 0;    // "Main" and "Second"
};

// Whether the panel of a lane is in use: "Count Lanes from" <= lane <
// "Count Lanes from" + "Number of Lanes".
bool laneShown(int lane, int countLanesFrom, int numberOfLanes);

// cw, ch: the client size asked for; ppi: the panel's pixels per inch.
LanePanelGeometry layoutLanePanel(int cw, int ch, int ppi, bool simulatorEnabled, bool mainSideLeft);

// The two pool ends of a panel: which of the bus-zone x ranges a click hits.
// Returns 0 outside both zones, 1 in the left zone, 2 in the right zone; w is
// the panel's width.
int laneBusZoneAt(int x, int w);
