/*
 * Runs a Lenex import through the shared import form, then brings the main window's tables up to
 * date. Both imports check the database and the form first, set up a scope guard for the refresh,
 * open the import's tables and call the form. The refresh therefore follows a success, a false
 * result and an exception alike, but not a failed check. The main window is reached through the
 * callbacks in window_, which are asked anew on each run.
 */
#include "exchange/SplashLenexImports.h"

#include "database/CompetitionDatabase.h"
#include "lenex/ImportLenexUnit.h"
#include "platform/DatabaseError.h"
#include "platform/WaitCursor.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

int currentRowId(const platform::DataSet& table)
{
    return table.fieldOrEmpty(QStringLiteral("ID")).asInteger();
}

CompetitionDatabase& openDatabase(const TSplashLenexImports::Window& window)
{
    // Both checks throw before a caller has set up its guard, so a refused import triggers no
    // refresh.
    CompetitionDatabase* database = window.database();
    if (!database || !database->isOpen())
        throw EDatabaseError(QStringLiteral("No competition database is open"));
    if (!ImportLenForm)
        throw EDatabaseError(QStringLiteral("The Lenex import is not available"));
    return *database;
}

void reopen(platform::DataSet& table)
{
    // Unlike a requery of active tables only, this is also used where the table need not be open
    // beforehand.
    table.close();
    table.open();
}

} // namespace

TSplashLenexImports::TSplashLenexImports(Window window)
    : window_(std::move(window))
{
}

bool TSplashLenexImports::ImportWindowVisible() const
{
    return ImportLenForm && ImportLenForm->isVisible();
}

bool TSplashLenexImports::ImportMeeting(const QString& document)
{
    CompetitionDatabase& database = openDatabase(window_);
    // Declared before the wait cursor and the import's tables, so it is destroyed after them: the
    // refresh starts once the import's table object is gone. Moving it below them would reverse
    // that.
    const auto refresh = qScopeGuard([this] { RefreshNavigation(); });
    const platform::WaitCursor waiting;
    const TLenexImportTablesOpen tables(*ImportLenForm, database.connection());
    if (window_.shownLanes)
        ImportLenForm->SetShownLanes(window_.shownLanes());
    return ImportLenForm->ImportLenexMeeting(document);
}

bool TSplashLenexImports::ImportNames(const QString& block)
{
    CompetitionDatabase& database = openDatabase(window_);
    // The same order as in ImportMeeting: the reload waits until the import's table object is
    // gone.
    const auto reload = qScopeGuard([this] { ReloadAfterNames(); });
    const platform::WaitCursor waiting;
    const TLenexImportTablesOpen tables(*ImportLenForm, database.connection());
    return ImportLenForm->ImportSendNames(block, currentRowId(database.MeetADOTable),
                                          currentRowId(database.SessionADOTable), currentRowId(database.EventADOTable));
}

// The main window's tables read again with their change handling off, moved
// back to the current rows, and then each level taken up once, from the meet
// down to the heat.
void TSplashLenexImports::RefreshNavigation()
{
    CompetitionDatabase* database = window_.database();
    TNavigationRefresh* navigation = window_.navigation();
    if (!database || !database->isOpen())
        return;
    // This runs from a scope guard's destructor, where an escaping exception would end the
    // program; failures are therefore logged.
    try {
        if (navigation)
            navigation->AttachHandlers(false);
        // Switches the handlers on again at the end of this try block, also when a requery throws,
        // and so before the DataChange calls below.
        const auto attach = qScopeGuard([navigation] {
            if (navigation)
                navigation->AttachHandlers(true);
        });
        struct Level {
            platform::DataSet& table;
            const char* name;
        };
        // Same order as currentIds, because the loop below pairs levels[l] with ids[l].
        const Level levels[] = {{database->MeetADOTable, "MeetADOTable"},
                                {database->SessionADOTable, "SessionADOTable"},
                                {database->EventADOTable, "EventADOTable"},
                                {database->HeatADOTable, "HeatADOTable"}};
        for (const Level& level : levels)
            if (level.table.isActive())
                level.table.requery();
        if (database->LanesADOTable.isActive())
            database->LanesADOTable.requery();
        const std::array<int, 4> ids = window_.currentIds();
        // One id of 0 or less leaves all four tables where the requery put them: 3, 1, 7, 0 moves
        // none.
        if (std::all_of(ids.begin(), ids.end(), [](int id) { return id > 0; })) {
            // From the meet down; a row that isn't found is logged and the lower levels are still
            // tried. The log sink is tested last, so locate runs without one too.
            for (size_t l = 0; l < ids.size(); ++l)
                if (levels[l].table.isActive() && !levels[l].table.locate(QStringLiteral("ID"), ids[l])
                    && window_.log)
                    window_.log(QStringLiteral("Error: Could not locate %1: %2")
                                    .arg(QLatin1String(levels[l].name))
                                    .arg(ids[l]));
        }
    } catch (const std::exception& error) {
        if (window_.log)
            window_.log(QStringLiteral("Navigation not read again after the Splash import: ")
                        + QString::fromLocal8Bit(error.what()));
    }
    // A try of its own, so the levels are still taken up when the requery above failed.
    try {
        if (navigation)
            for (TNavLevel level : {TNavLevel::Meet, TNavLevel::Session, TNavLevel::Event, TNavLevel::Heat})
                navigation->DataChange(level);
        reopen(database->AgeGroupADOTable);
        reopen(database->CompetitorsADOTable);
    } catch (const std::exception& error) {
        if (window_.log)
            window_.log(QStringLiteral("Navigation not read again after the Splash import: ")
                        + QString::fromLocal8Bit(error.what()));
    }
}

void TSplashLenexImports::ReloadAfterNames()
{
    CompetitionDatabase* database = window_.database();
    if (!database || !database->isOpen())
        return;
    try {
        reopen(database->AgeGroupADOTable);
        reopen(database->CompetitorsADOTable);
        // Called before the lanes table is reopened, so that the reload is already requested when
        // its rows change.
        window_.forceLanesReload();
        reopen(database->LanesADOTable);
    } catch (const std::exception& error) {
        if (window_.log)
            window_.log(QStringLiteral("Lanes not read again after the Splash names: ")
                        + QString::fromLocal8Bit(error.what()));
    }
    // Outside the try: the names go to the video also after a reload failure that was logged
    // above.
    window_.sendLaneNamesToVideo();
}
