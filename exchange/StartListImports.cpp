/*
 * Brings start lists from files into the selected meet and session. The menu imports and the look
 * at the watched file take the same path: load the file into its window, offer it, and pass the
 * model that comes back to write, which ends by reading the lists again. The remembered file names
 * and the watched file's date are references held in parts_, so an assignment here changes the
 * owner's value at once, while storeSetting is a separate step that makes a name last.
 */
#include "exchange/StartListImports.h"

#include "database/CompetitionDatabase.h"
#include "database/RowId.h"
#include "exchange/ImportModel.h"
#include "foundations/Constants.h"
#include "foundations/MainTexts.h"
#include "platform/AppException.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// The folder a file dialog starts in: none when the preset file's folder
// exists (the dialog opens there with the file preset), else the fallback.
QString startFolder(const QString& file, const QString& fallback)
{
    // Only the folder has to exist. When the file itself is gone, the dialog still starts where it
    // used to be.
    return !file.isEmpty() && QFileInfo(file).absoluteDir().exists() ? QString() : fallback;
}

} // namespace

TStartListImports::TStartListImports(Parts parts)
    : parts_(std::move(parts))
{
}

void TStartListImports::ImportWinGrodan()
{
    TStartListImportView& view = *parts_.view;
    TStartListDialog* dialog = view.Dialog(TStartListSource::WinGrodan);
    // Without an import window there is nothing to show the file in, so the operator is not asked
    // for one.
    if (!dialog)
        return;
    const QString chosen = view.ChooseFile(TStartListSource::WinGrodan, QString(), parts_.winGrodanLastFile);
    if (chosen.isEmpty())
        return;
    parts_.winGrodanLastFile = chosen;
    logToFile(QStringLiteral("Start importing WinGrodan startlist: ") + chosen);
    // The empty braces give a pool with its defaults, first lane 1 and relay limit 0.
    dialog->Load(chosen, {});
    if (TImportMeet* model = dialog->Offer(parts_.log))
        write(*model, QStringLiteral("TForm1::GrodanSLClick"), false);
    // Runs after "Cancel" as well as after a write that failed, since neither leaves the method
    // early.
    if (parts_.storeSetting)
        parts_.storeSetting(kWinGrodanLastExchangeFile, parts_.winGrodanLastFile);
}

void TStartListImports::ImportHyTekSchedule()
{
    TStartListPool pool;
    // Only the relay limit is set for the schedule; the first lane keeps its default.
    pool.relayDistanceLimit = parts_.settings.PoolLength;
    importHyTek(TStartListSource::HyTekSchedule, parts_.settings.HyTekScheduleFile, kHyTekScheduleFile, pool,
                QStringLiteral("Start importing Hy-Tek Generic Event Schedule: "),
                QStringLiteral("HyTekGenericEventSchedule"));
}

void TStartListImports::ImportHyTekScoreboard()
{
    TStartListPool pool;
    pool.firstLane = parts_.settings.CountLanesFrom;
    importHyTek(TStartListSource::HyTekScoreboard, parts_.settings.HyTekScoreboardFile, kHyTekScoreboardFile, pool,
                QStringLiteral("Start importing Hy-Tek Generic Scoreboard startlist: "),
                QStringLiteral("HyTekGenericScoreboardstartlist"));
}

// A Hy-Tek file chosen in its dialog (started beside the file imported last,
// else in the exchange folder), offered, and remembered once imported.
void TStartListImports::importHyTek(TStartListSource source, QString& lastFile, const QString& settingName,
                                    const TStartListPool& pool, const QString& logText, const QString& method)
{
    TStartListImportView& view = *parts_.view;
    TStartListDialog* dialog = view.Dialog(source);
    if (!dialog)
        return;
    const QString chosen =
        view.ChooseFile(source, startFolder(lastFile, parts_.settings.HyTekExchangeShareName), lastFile);
    if (chosen.isEmpty())
        return;
    dialog->Load(chosen, pool);
    logToFile(logText + chosen);
    TImportMeet* model = dialog->Offer(parts_.log);
    // A cancelled window ends here, before the name is remembered, so the next file dialog starts
    // from the earlier file.
    if (!model)
        return;
    // lastFile refers to the settings field itself. It is changed and stored before the write, so
    // a file whose write fails is remembered too, and choosing the same file again stores nothing.
    if (chosen != lastFile) {
        lastFile = chosen;
        if (parts_.storeSetting)
            parts_.storeSetting(settingName, chosen);
    }
    write(*model, method, true);
}

void TStartListImports::LookAtScoreboardFile()
{
    TStartListImportView& view = *parts_.view;
    TStartListDialog* dialog = view.Dialog(TStartListSource::HyTekScoreboard);
    if (!view.ImportMenuEnabled() || !dialog)
        return;
    const QString watched = view.WatchedScoreboardFile();
    const QFileInfo file(watched);
    // A missing file leaves the recorded date alone, so a file that disappears and returns with
    // the same date is not offered again.
    if (watched.isEmpty() || !file.isFile())
        return;
    const double age = static_cast<double>(file.lastModified().toMSecsSinceEpoch());
    // The first look takes over the date it finds, which makes the next test equal and ends the
    // look. For example, a file dated 1000 is only recorded; once it is rewritten at 2000 the
    // dates differ, it is offered, and 2000 is recorded.
    if (parts_.scoreboardFileTime == 0.0)
        parts_.scoreboardFileTime = age;
    // Dates are compared for equality, so an older file put in place counts as a new version too.
    // While the window is up the new date is not recorded, and that version is offered at a later
    // look.
    if (age == parts_.scoreboardFileTime || dialog->IsShown())
        return;
    TStartListPool pool;
    pool.firstLane = parts_.settings.CountLanesFrom;
    dialog->Load(watched, pool);
    logToFile(QStringLiteral("automatic importing Hy-Tek Generic Scoreboard startlist: ") + watched);
    // Recorded before the window opens: the looks while it is up, and a
    // "Cancel", leave this version alone.
    parts_.scoreboardFileTime = age;
    if (TImportMeet* model = dialog->Offer(parts_.log))
        write(*model, QStringLiteral("HyTekAutoImport"), true);
}

// Writes the model into the current meet and session. keepMeet: the meet's
// own name, city and organizer go into the model first, so it keeps them.
// Whatever the write did, the lists are read again.
void TStartListImports::write(TImportMeet& model, const QString& method, bool keepMeet)
{
    TStartListImportView& view = *parts_.view;
    // Has to come before the reference is taken below, as the pointer may be null. The lists are
    // not read again on this way out.
    if (!parts_.database || !parts_.database->isOpen()) {
        view.ShowError(QStringLiteral("No competition database is open: the start list was not imported."));
        return;
    }
    CompetitionDatabase& db = *parts_.database;
    if (keepMeet && CurrentRowId(db.MeetADOTable) != 0) {
        model.Name = db.MeetADOTable.field(QStringLiteral("Name")).asString();
        model.City = db.MeetADOTable.field(QStringLiteral("City")).asString();
        model.Organizer = db.MeetADOTable.field(QStringLiteral("Organizer")).asString();
    }
    model.Log = parts_.log;
    model.HeatText = parts_.texts[190];
    model.PoolFirstLane = parts_.settings.CountLanesFrom;
    model.PoolLaneCount = parts_.settings.NumberOfLanes;

    // Two flags keep three outcomes apart: written, refused by the model with its LastError, and
    // ended by an exception whose text is in errorText.
    bool written = false;
    bool raised = false;
    try {
        view.SetBusy(true);
        // The guard lies inside the try, so the busy cursor is off again before an error box
        // opens, also when the write throws.
        const auto idle = qScopeGuard([&view] { view.SetBusy(false); });
        written =
            model.WriteToDataBase(db.connection(), CurrentRowId(db.MeetADOTable), CurrentRowId(db.SessionADOTable));
    } catch (const std::exception& error) {
        raised = true;
        // An AppException brings its own text; for other exceptions the cast gives null and the
        // text is put together from the method name and what().
        const auto* own = dynamic_cast<const AppException*>(&error);
        parts_.errorText = own ? own->standardText()
                               : QStringLiteral("Exception occured: ") + method + QString::fromLocal8Bit(error.what());
        log(parts_.errorText);
    }
    if (raised)
        view.ShowError(parts_.errorText);
    else if (!written)
        view.ShowError(QStringLiteral("The start list was not imported; nothing was changed.\n") + model.LastError);
    reloadLists(!keepMeet);
}

// The main window's lists read again after an import: the events, heats and
// lanes of the session as new, the meet (when its texts changed) in place.
void TStartListImports::reloadLists(bool meetChanged)
{
    TStartListImportView& view = *parts_.view;
    CompetitionDatabase& db = *parts_.database;
    try {
        if (meetChanged && db.MeetADOTable.isActive()) {
            // The refresh may leave the sessions on another row. The id is kept and sought again
            // before the lists below are read, so the operator stays in the session selected
            // before the import.
            const int sessionId = CurrentRowId(db.SessionADOTable);
            db.MeetADOTable.refresh();
            if (sessionId != 0 && CurrentRowId(db.SessionADOTable) != sessionId)
                db.SessionADOTable.locate(QStringLiteral("ID"), sessionId);
        }
        // Each level is forgotten before its table is read again, because the navigation reacts to
        // the reading and would otherwise still hold the old id. The order runs from the events
        // down to the lanes.
        view.ForgetCurrentId(TNavLevel::Event);
        if (db.EventADOTable.isActive())
            db.EventADOTable.requery();
        view.ForgetCurrentId(TNavLevel::Heat);
        if (db.HeatADOTable.isActive())
            db.HeatADOTable.requery();
        view.ForgetLoadedLanes();
        if (db.LanesADOTable.isActive())
            db.LanesADOTable.requery();
    } catch (const std::exception& error) {
        // The import is over by now, so a failure here is only logged. The tables after the one
        // that failed are not read again.
        log(QStringLiteral("Lists not read again after the import: ") + QString::fromLocal8Bit(error.what()));
    }
}

void TStartListImports::log(const QString& line) const
{
    if (parts_.log)
        parts_.log(line);
}

void TStartListImports::logToFile(const QString& line) const
{
    if (parts_.fileLog)
        parts_.fileLog(line);
}
