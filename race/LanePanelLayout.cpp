/*
 * Computes where each part of a lane panel goes and how large its fonts are, from the client size,
 * the resolution and two options. Horizontal positions are fractions of 1008 and most vertical
 * ones fractions of 72, so the panel scales as a whole. Later boxes reuse earlier ones, which
 * fixes part of the order. The same horizontal scale serves laneBusZoneAt, which maps a position
 * back to a bus zone.
 */
#include "race/LanePanelLayout.h"

#include <algorithm>

namespace {

int atLeast0(int v)
{
    return std::max(0, v);
}

// A font size Qt accepts (it refuses sizes below 1).
int fontSize(int v)
{
    // Small panels need this: at height 5, 5 * 7 / 64 is 0 and becomes 1.
    return std::max(1, v);
}

// Sizes such as CH - 4 turn negative on very low panels and are cut to 0 here.
QRect box(int left, int top, int width, int height)
{
    return QRect(left, top, atLeast0(width), atLeast0(height));
}

} // namespace

// With 8 lanes counted from 1, lanes 1 to 8 are shown; counted from 0, lanes 0 to 7.
bool laneShown(int lane, int countLanesFrom, int numberOfLanes)
{
    return lane >= countLanesFrom && lane < countLanesFrom + numberOfLanes;
}

LanePanelGeometry layoutLanePanel(int cw, int ch, int ppi, bool simulatorEnabled, bool mainSideLeft)
{
    LanePanelGeometry g;
    if (ch <= 0 || cw <= 0)
        return g;
    int CW = cw;
    int CH = ch;
    // Limits the height to a seventh of the width: 700 by 120 has ratio 5 and is laid out with
    // height 100.
    if (CW / CH < 7)
        CH = CW / 7;
    if (CH <= 0)
        return g; // narrower than 7 pixels: nothing sensible to show
    if (ppi <= 0)
        ppi = 96;
    g.apply = true;
    g.clientHeight = CH;
    const int H = CH;
    const int q = CW / CH;

    g.laneImage = box(0, 0, CW, CH);

    // Status panel at the right end with the touch counter over its right edge.
    g.statusPanel = box(CW * 884 / 1008, 0, CW * 124 / 1008, CH);
    // Multiplying before dividing matters in integer arithmetic, since 27 / 1008 alone would be 0.
    g.touchesUD = box(CW * 977 / 1008, 2, CW * 27 / 1008, CH - 4);
    const int distanceHeight = H * 19 / 64;
    g.distanceL = box(0, CH - distanceHeight, CW * 88 / 1008, distanceHeight);
    g.rankL = box(CW * 5 / 1008, 0, CW * 55 / 1008, distanceHeight);
    g.touchesL = box(CW * 40 / 1008, 0, CW * 53 / 1008, CH - distanceHeight);

    // Competitor in the middle.
    g.nameL = box(CW * 204 / 1008, 0, CW * 338 / 1008, CH / 2);
    g.clubNatL = box(CW * 204 / 1008, CH / 2, g.nameL.width(), CH / 2);
    g.statusL = box(CW * 542 / 1008, 0, CW * 32 / 1008, (CH - 12) / 2);

    // The two bus zones with their marks; "Main" and "Second" below them.
    g.orskPictureL = box(CW * 94 / 1008, CH * 4 / 72, CW * 48 / 1008, CH * 44 / 72);
    g.orskPictureR = box(CW * 606 / 1008, CH * 4 / 72, CW * 48 / 1008, CH * 44 / 72);
    // Only the labels change sides with mainSideLeft; the pictures stay where they are.
    const QRect mainPlace = mainSideLeft ? g.orskPictureL : g.orskPictureR;
    const QRect secondPlace = mainSideLeft ? g.orskPictureR : g.orskPictureL;
    g.mainL = box(mainPlace.left(), CH * 50 / 72, mainPlace.width(), CH * 20 / 72);
    g.secondL = box(secondPlace.left(), CH * 50 / 72, secondPlace.width(), CH * 20 / 72);

    // Start-block gauges beside the bus zones.
    g.blockTimeL = box(CW * 146 / 1008, CH * 4 / 72, CW * 14 / 1008, CH - CH * 8 / 72);
    g.blockTimeR = box(CW * 584 / 1008, CH * 4 / 72, CW * 14 / 1008, CH - CH * 8 / 72);

    // Simulated manual buttons.
    const int mbWidth = CW * 21 / 1008;
    // Neighbouring buttons overlap slightly to leave no gap from rounding: at height 72 they start
    // at 0, 23 and 46 and are 25 high.
    const int tops[3] = {0, CH / 3 - 1, CH * 2 / 3 - 2};
    for (int i = 0; i < 3; ++i) {
        g.mbl[i] = box(0, tops[i], mbWidth, CH / 3 + 1);
        g.mbr[i] = box(CW * 727 / 1008, tops[i], mbWidth, CH / 3 + 1);
    }

    // Start differences below the lane numbers.
    if (simulatorEnabled) {
        // The simulated buttons take the outer edges, so these fields move in or become narrower.
        // At width 1008 the left one starts at 21 and is 71 wide.
        g.startdiffL = box(mbWidth, CH * 48 / 72, (92 - mbWidth) * CW / 1008, CH / 3);
        g.startdiffR = box(CW * 656 / 1008, CH * 48 / 72, CW * 70 / 1008, CH / 3);
    } else {
        g.startdiffL = box(0, CH * 48 / 72, CW * 92 / 1008, CH / 3);
        g.startdiffR = box(CW * 656 / 1008, CH * 48 / 72, CW * 90 / 1008, CH / 3);
    }
    // The start blocks take left edge and width from the difference fields and fill the space
    // above them, so those must be set first.
    g.startBlockLL = box(g.startdiffL.left(), 0, g.startdiffL.width(), CH * 48 / 72);
    g.startBlockRL = box(g.startdiffR.left(), 0, g.startdiffR.width(), CH * 48 / 72);

    // The three times.
    g.lapTimeL = box(CW * 745 / 1008, 0, CW * 138 / 1008, CH / 3);
    g.totalTimeL = box(CW * 745 / 1008, CH / 3, g.lapTimeL.width(), g.lapTimeL.height());
    g.manualTimeL = box(CW * 745 / 1008, 2 * CH / 3 - 2, g.lapTimeL.width(), g.lapTimeL.height() + 1);

    // Fonts.
    g.fontTouches = fontSize(H * 28 / 64);
    g.fontStartBlock = fontSize(H * 18 / 64);
    g.fontName = fontSize(H * 12 / 64);
    g.fontStatus = fontSize(H * 9 / 64);
    g.fontBusLabel = fontSize(H * 7 / 64);
    int t, d, u;
    // Wider panels get larger time fonts. At height 64 and 96 ppi, t is 14 from ratio 10, 12 for 8
    // and 9, and 10 for 7, the lowest ratio left after the height limit.
    if (q >= 10) {
        t = H * 1344 / ppi / 64;
        d = H * 12 / 64;
        u = simulatorEnabled ? H * 1152 / ppi / 64 : H * 1344 / ppi / 64;
    } else if (q >= 8) {
        t = H * 1152 / ppi / 64;
        d = H * 960 / ppi / 64;
        u = simulatorEnabled ? H * 1152 / ppi / 64 : H * 960 / ppi / 64;
    } else {
        t = H * 960 / ppi / 64;
        d = H * 768 / ppi / 64;
        u = simulatorEnabled ? H * 768 / ppi / 64 : H * 960 / ppi / 64;
    }
    g.fontTimes = fontSize(t);
    g.fontDistance = fontSize(d);
    g.fontStartDiff = fontSize(u);
    return g;
}

// Returns 1 for the left zone, 2 for the right and 0 elsewhere, whichever side is the main one.
int laneBusZoneAt(int x, int w)
{
    // Both limits are excluded: at width 1008 the left zone covers 93 to 138.
    if (w * 92 / 1008 < x && x < w * 139 / 1008)
        return 1;
    if (w * 607 / 1008 < x && x < w * 654 / 1008)
        return 2;
    return 0;
}
