#pragma once

#include "boards/BoardDriver.h"

#include <QString>

#include <memory>
#include <vector>

class TRuns;
class TSqlRunner;
struct TSettings;

// The current heat of the navigation, as the heat push reads it: the ids of
// the current meet, session and event rows, what the devices show of them,
// and the heats listed for the event with the position of the current one.
struct THeatPushRows {
    int meetId = 0;
    int sessionId = 0;
    int eventId = 0;
    int eventNr = 0;  // as stored
    QString swimStyleName;
    int relayCount = 1;
    QString heatNumber;  // as stored
    std::vector<int> heatIds;
    int heatIndex = -1;
};

// What the heat push reads of the program and where it sends.
class THeatPushHost {
public:
    virtual ~THeatPushHost() = default;
    // The competition database; null while there is none.
    virtual TSqlRunner* Sql() = 0;
    virtual THeatPushRows CurrentRows() const = 0;
    // The console's port is open and its link operational.
    virtual bool ConsoleOperational() const = 0;
    // One line to the console (sent while its port is open).
    virtual void SendConsoleCommand(const QByteArray& line) = 0;
    // The name a lane's panel shows.
    virtual QString LaneName(int laneNumber) const = 0;
    // The main window's text for "Touch count" on the printer.
    virtual QString TouchesText() const = 0;
    // While the console's link does not run: the heat's printer header to
    // the hand-held timer, when one stands in for the console.
    virtual void SendPrinterHeaderToHandTimer(const QList<QByteArray>& lines) = 0;
};

// When a heat becomes the current one, every device that shows it learns it:
// the console (event, heat, touches), the video interface behind it (the
// heat header and, while the link runs, one name line a lane), the console's
// printer (the heat header, while the link runs) and, in the lane-ordered
// display modes 0 and 1, the lane boards (while the link runs: the event
// information with the next heat for the assembly area, empty lane lines)
// and the serial boards (a hub event). As a driver on the board hub it also sends a lane's names anew to
// the video when Splash renewed them or the lane lost its entry.
class THeatPush final : public TBoardDriver {
public:
    THeatPush(std::unique_ptr<THeatPushHost> host, const TSettings& settings, const TRuns& runs,
              TBoardDriver& boards);

    void SendHeatToDevices();
    // The lane's name line for the video, with nation and club when its entry
    // has them; nothing for a lane without entry and name (blanks are none).
    void SendLaneNamesToVideo(int laneNumber);

    // The next heat for the assembly area, "Number of Heats ahead" after the
    // current one, in the event's list or on through the session and the
    // next; {-1, -1} when there is none.
    struct TNextHeat {
        int eventNr = -1;
        int heatNumber = -1;
    };
    TNextHeat NextHeat(const THeatPushRows& rows);

    void LaneNamesRenewed(const TLaneNamesRenewed& event) override { SendLaneNamesToVideo(event.lane); }
    void LaneEntryCleared(const TLaneEntryCleared& event) override { SendLaneNamesToVideo(event.lane); }

private:
    std::unique_ptr<THeatPushHost> host_;
    const TSettings& settings_;
    const TRuns& runs_;
    TBoardDriver& boards_;
};
