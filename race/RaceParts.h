#pragma once

#include <QString>

class TBoardDriver;
class TCameraNeighbour;
class TConsoleLink;
class TDisplayOutputs;
class THandTimerLink;
class THeatHandOver;

// What race control tells and asks beside its view: the console link, the
// boards, the devices' outputs, the hand-over of a finished heat, the
// hand-held timer, Splash and the display library. The owner may replace a
// part between two calls, so race control asks for it each time.
class TRaceParts {
public:
    virtual ~TRaceParts() = default;

    virtual TConsoleLink& Console() = 0;
    // The console's port is open (the link need not be operational).
    virtual bool ConsolePortOpen() const = 0;
    virtual TBoardDriver& Boards() = 0;
    virtual TDisplayOutputs& Displays() = 0;
    virtual THeatHandOver& HandOver() = 0;
    virtual THandTimerLink& HandTimer() = 0;
    // The finish cameras: each start and each touch they mark.
    virtual TCameraNeighbour& Cameras() = 0;
    // The loaded heat to every device that shows or records it.
    virtual void SendHeatToDevices() = 0;
    // Blanks every board and display while the console link is operational.
    virtual void ClearDisplayBoards() = 0;
    // Splash hears the current heat's state.
    virtual void SendCurrentStatusToSplash() = 0;
    // The display library is bound and in use; its lane-oriented layout; a
    // lane's competitor shown on it.
    virtual bool SkorvidInUse() const = 0;
    virtual void StartLaneOrientedLayout() = 0;
    // Back to the standard layout after the time shown now (ms).
    virtual void SwitchToStandardLayoutAfter(int milliseconds) = 0;
    virtual void ShowLaneCompetitor(int lane) = 0;
    // The day-time refresh of the lane boards while the race is stopped runs.
    virtual bool DayTimeRefreshActive() const = 0;
    // The video interface's port is open, so its finish is awaited for each
    // lane; a line of its log.
    virtual bool VideoPortOpen() const = 0;
    virtual void WriteVideoLog(const QString& line) = 0;
};
