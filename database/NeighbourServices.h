#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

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

// What the navigation and the heat load use of the parts that stand beside
// them: the console link, race control, the boards, the display library, the
// record lists, the Splash exchange, the editors and the current-messages
// window. Each is empty (no effect) until its part is built and sets it.
struct TNeighbourServices {
    // Console link: open and operational; a hand-held timer program running.
    std::function<bool()> ConsoleOperational;
    std::function<bool()> HandTimerRunsProgram;
    std::function<void(const QByteArray& line)> SendConsoleCommand;

    // Race control
    std::function<void(QObject* sender)> EndHeat;
    std::function<void()> EnableNavigation;
    std::function<void()> DisableNavigation;
    std::function<void()> UpdateLaneRanks;
    std::function<void()> UpdateAllLanes;
    std::function<void(int laneIndex, int touches)> BeforeTouchesChanged;

    // Boards and the display library
    std::function<void()> UpdateVEXL;
    std::function<void()> UpdateCalypso;
    std::function<void()> UpdateColorado;
    std::function<void()> SendHeatToDevices;
    std::function<void(const TDisplayHeat& heat)> HeatToDisplay;
    std::function<void(const TDisplayMeet& meet)> MeetToDisplay;
    std::function<void(int lane, const TDisplayCompetitor& competitor)> CompetitorToDisplay;

    // Records, Splash, editors, windows
    std::function<void()> LoadCurrentRecords;
    std::function<void(int lenEventId, int lenHeatId)> AskSplashForNames;
    std::function<void(int level, QObject* sender)> EditLevel;  // 0 meet, 1 session, 2 event, 3 heat
    std::function<void(const QString& text)> ShowCurrentMessage;
    std::function<void()> ClearClassification;

    bool Operational() const { return ConsoleOperational && ConsoleOperational(); }
    bool HandTimerRunning() const { return HandTimerRunsProgram && HandTimerRunsProgram(); }
    void Send(const QByteArray& line) const
    {
        if (SendConsoleCommand)
            SendConsoleCommand(line);
    }
    static void Run(const std::function<void()>& service)
    {
        if (service)
            service();
    }
};
