#pragma once

#include "database/NavigationRefresh.h"
#include "database/UnshownEntries.h"
#include "exchange/SplashPoll.h"
#include "platform/LogSink.h"

#include <array>
#include <functional>

class CompetitionDatabase;

// The Splash poll's imports through the Lenex import window: its tables on
// the competition database for the import's run, then the main window's view
// of the database brought up to date, also after a failed import.
class TSplashLenexImports final : public TSplashImports {
public:
    // What the imports see of the main window, at the moment they run.
    struct Window {
        std::function<CompetitionDatabase*()> database;
        std::function<TNavigationRefresh*()> navigation;
        // The lanes the lane panels show.
        std::function<TShownLanes()> shownLanes;
        // The current meet, session, event and heat ids.
        std::function<std::array<int, 4>()> currentIds;
        // The lanes of the current heat are loaded again at their next change.
        std::function<void()> forceLanesReload;
        // The names of the lanes in use to the video, while the console link is up.
        std::function<void()> sendLaneNamesToVideo;
        LogSink log;
    };

    explicit TSplashLenexImports(Window window);

    bool ImportWindowVisible() const override;
    // After the meet the navigation reads its lists again and returns to the
    // current rows, as a selection by the operator would.
    bool ImportMeeting(const QString& document) override;
    // After the names the competitors and the current heat's lanes are read
    // again, so the lane panels show the new names.
    bool ImportNames(const QString& block) override;

private:
    void RefreshNavigation();
    void ReloadAfterNames();

    Window window_;
};
