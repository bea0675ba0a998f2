#pragma once

#include <QString>
#include <QStringList>

// The heat as the display library gets it when a heat comes into view.
struct TDisplayHeat {
    QString meetName;
    QString meetCity;
    QString meetNation;
    int meetDate = 0;  // year x 65536 + month x 256 + day
    int sessionNumber = 0;
    QString sessionName;
    QString eventNr;
    QString swimStyleName;
    int eventStart = 0;  // time of day
    int heatNumber = 0;
    QString heatName;
    QString heatFinal;
    int heatStart = 0;  // time of day
    int distance = 0;
    int touches = 0;
};

// The meet as the display library gets it.
struct TDisplayMeet {
    QString name;
    QString city;
    QString nation;
    int date = 0;  // year x 65536 + month x 256 + day
};

// One lane for the display library: the twelve values after the lane index,
// the packed date fourth. An empty call has every text empty and date 0.
struct TDisplayCompetitor {
    QStringList texts;  // the eleven texts in their order, the date left out
    int date = 0;
};

// What the navigation and the heat load use of the boards and of the display
// library.
class TDisplayOutputs {
public:
    virtual ~TDisplayOutputs() = default;

    // Rebuild the network text boards, the Calypso board and the Colorado board.
    virtual void UpdateVEXL() = 0;
    virtual void UpdateCalypso() = 0;
    virtual void UpdateColorado() = 0;
    // Sends the loaded heat to the boards and devices that show it.
    virtual void SendHeatToDevices() = 0;
    // The heat, the meet and one lane's competitor to the display library.
    virtual void HeatToDisplay(const TDisplayHeat& heat) = 0;
    virtual void MeetToDisplay(const TDisplayMeet& meet) = 0;
    virtual void CompetitorToDisplay(int laneNumber, const TDisplayCompetitor& competitor) = 0;
};
