// The main window's start-list imports: the menu items of the WinGrodan
// report, the Hy-Tek event schedule and the Hy-Tek scoreboard start list, and
// the scoreboard start list's automatic import.
#include "shell/Unit1.h"

#include "database/CompetitionDatabase.h"
#include "database/RowId.h"
#include "database/navigation/NavigationControl.h"
#include "exchange/GenericEventScheduleImportUnit.h"
#include "exchange/GenericScoreboardStartlistImportUnit.h"
#include "exchange/ImportModel.h"
#include "exchange/WinGrodanImportUnit.h"
#include "foundations/Constants.h"
#include "foundations/KeFunctions.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxService.h"
#include "platform/WaitCursor.h"
#include "settings/SettingValues.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// The folder a file dialog starts in: none when the preset file's folder
// exists (the dialog opens there with the file preset), else the fallback.
QString startFolder(const QString& file, const QString& fallback)
{
    return !file.isEmpty() && QFileInfo(file).absoluteDir().exists() ? QString() : fallback;
}

// The main window's lists read again after an import: the events, heats and
// lanes of the session as new, the meet (when its texts changed) in place.
void ReloadLists(TForm1& form, bool meetChanged)
{
    CompetitionDatabase& db = *form.Database;
    try {
        if (meetChanged && db.MeetADOTable.isActive()) {
            const int sessionId = CurrentRowId(db.SessionADOTable);
            db.MeetADOTable.refresh();
            if (sessionId != 0 && CurrentRowId(db.SessionADOTable) != sessionId)
                db.SessionADOTable.locate(QStringLiteral("ID"), sessionId);
        }
        const auto forget = [&form](TNavLevel level) {
            if (form.Navigation)
                form.Navigation->Navigator().ForgetCurrentId(level);
        };
        form.CurrentEventID = -1;
        forget(TNavLevel::Event);
        if (db.EventADOTable.isActive())
            db.EventADOTable.requery();
        form.CurrentHeatID = -1;
        forget(TNavLevel::Heat);
        if (db.HeatADOTable.isActive())
            db.HeatADOTable.requery();
        form.LoadedLanesHeatID = -1;
        if (db.LanesADOTable.isActive())
            db.LanesADOTable.requery();
    } catch (const std::exception& error) {
        form.DebugLog(QStringLiteral("Lists not read again after the import: ") + QString::fromLocal8Bit(error.what()));
    }
}

// Writes the model into the current meet and session. keepMeet: the meet's
// own name, city and organizer go into the model first, so it keeps them.
void WriteStartList(TForm1& form, TImportMeet& model, const QString& method, bool keepMeet)
{
    if (!form.Database || !form.Database->isOpen()) {
        ShowMessageBox(QStringLiteral("No competition database is open: the start list was not imported."),
                       QString(), platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    CompetitionDatabase& db = *form.Database;
    if (keepMeet && CurrentRowId(db.MeetADOTable) != 0) {
        model.Name = db.MeetADOTable.field(QStringLiteral("Name")).asString();
        model.City = db.MeetADOTable.field(QStringLiteral("City")).asString();
        model.Organizer = db.MeetADOTable.field(QStringLiteral("Organizer")).asString();
    }
    model.Log = [&form](const QString& line) { form.DebugLog(line); };
    model.HeatText = form.Messages[190];
    model.PoolFirstLane = form.Settings.CountLanesFrom;
    model.PoolLaneCount = form.Settings.NumberOfLanes;

    bool written = false;
    bool raised = false;
    try {
        const platform::WaitCursor waiting;
        written = model.WriteToDataBase(db.connection(), CurrentRowId(db.MeetADOTable), CurrentRowId(db.SessionADOTable));
    } catch (const std::exception& error) {
        raised = true;
        const auto* own = dynamic_cast<const AppException*>(&error);
        form.ErrorText = own ? own->standardText()
                             : QStringLiteral("Exception occured: ") + method + QString::fromLocal8Bit(error.what());
        form.DebugLog(form.ErrorText);
    }
    if (raised)
        ShowMessageBox(form.ErrorText, QString(), platform::MB_OK | platform::MB_ICONERROR);
    else if (!written)
        ShowMessageBox(QStringLiteral("The start list was not imported; nothing was changed.\n") + model.LastError,
                       QString(), platform::MB_OK | platform::MB_ICONERROR);
    ReloadLists(form, !keepMeet);
}

// The logged, shown start of an import dialog; its text is already loaded.
bool ShowImport(TForm1& form, TTextImportDialog& dialog)
{
    dialog.Log = [&form](const QString& line) { form.DebugLog(line); };
    return dialog.ShowModal() == QDialog::Accepted && dialog.ImportMeet;
}

double FileAge(const QString& path)
{
    return static_cast<double>(QFileInfo(path).lastModified().toMSecsSinceEpoch());
}

} // namespace

void TForm1::GrodanSLClick(QObject*)
{
    if (!WinGrodanImportForm)
        return;
    TWinGrodanImportForm& dialog = *WinGrodanImportForm;
    OpenGrodanStartListDialog->InitialDir.clear();
    OpenGrodanStartListDialog->FileName = core_.WinGrodanLastFile;
    if (!OpenGrodanStartListDialog->Execute())
        return;
    core_.WinGrodanLastFile = OpenGrodanStartListDialog->FileName;
    DebugLogFile.Write(QStringLiteral("Start importing WinGrodan startlist: ") + core_.WinGrodanLastFile);
    dialog.LoadFile(core_.WinGrodanLastFile);
    if (ShowImport(*this, dialog))
        WriteStartList(*this, *dialog.ImportMeet, QStringLiteral("TForm1::GrodanSLClick"), false);
    if (Tools)
        settings::SettingValues(*Tools, {}, Settings).writeText(kWinGrodanLastExchangeFile, core_.WinGrodanLastFile);
}

void TForm1::HyTekGenericEventSchedule1Click(QObject*)
{
    if (!GenericEventScheduleImportForm)
        return;
    TGenericEventScheduleImportForm& dialog = *GenericEventScheduleImportForm;
    OpenGenericEventScheduleDlg->InitialDir = startFolder(Settings.HyTekScheduleFile, Settings.HyTekExchangeShareName);
    OpenGenericEventScheduleDlg->FileName = Settings.HyTekScheduleFile;
    if (!OpenGenericEventScheduleDlg->Execute())
        return;
    const QString chosen = OpenGenericEventScheduleDlg->FileName;
    dialog.LoadText(chosen);
    DebugLogFile.Write(QStringLiteral("Start importing Hy-Tek Generic Event Schedule: ") + chosen);
    dialog.RelayDistanceLimit = Settings.PoolLength;
    if (!ShowImport(*this, dialog))
        return;
    if (chosen != Settings.HyTekScheduleFile) {
        Settings.HyTekScheduleFile = chosen;
        if (Tools)
            settings::SettingValues(*Tools, {}, Settings).writeText(kHyTekScheduleFile, chosen);
    }
    WriteStartList(*this, *dialog.ImportMeet, QStringLiteral("HyTekGenericEventSchedule"), true);
}

void TForm1::HyTekGenericScoreboardstartlist1Click(QObject*)
{
    if (!GenericScoreboardStartlistImportForm)
        return;
    TGenericScoreboardStartlistImportForm& dialog = *GenericScoreboardStartlistImportForm;
    OpenGenericScoreboardStartlistDlg->InitialDir =
        startFolder(Settings.HyTekScoreboardFile, Settings.HyTekExchangeShareName);
    OpenGenericScoreboardStartlistDlg->FileName = Settings.HyTekScoreboardFile;
    if (!OpenGenericScoreboardStartlistDlg->Execute())
        return;
    const QString chosen = OpenGenericScoreboardStartlistDlg->FileName;
    dialog.LoadText(chosen);
    dialog.FirstLane = Settings.CountLanesFrom;
    DebugLogFile.Write(QStringLiteral("Start importing Hy-Tek Generic Scoreboard startlist: ") + chosen);
    if (!ShowImport(*this, dialog))
        return;
    if (chosen != Settings.HyTekScoreboardFile) {
        Settings.HyTekScoreboardFile = chosen;
        if (Tools)
            settings::SettingValues(*Tools, {}, Settings).writeText(kHyTekScoreboardFile, chosen);
    }
    WriteStartList(*this, *dialog.ImportMeet, QStringLiteral("HyTekGenericScoreboardstartlist"), true);
}

void TForm1::HyTekAutoImportTimerTimer(QObject*)
{
    // The import menu is off while a heat runs.
    if (!File2 || !File2->isEnabled() || !GenericScoreboardStartlistImportForm)
        return;
    TGenericScoreboardStartlistImportForm& dialog = *GenericScoreboardStartlistImportForm;
    const QString watched = OpenGenericScoreboardStartlistDlg->FileName;
    if (watched.isEmpty() || !QFileInfo(watched).isFile())
        return;
    const double age = FileAge(watched);
    // The file found at the first look is the one already there: not offered.
    if (core_.ScoreboardFileTime == 0.0)
        core_.ScoreboardFileTime = age;
    if (age == core_.ScoreboardFileTime || dialog.isVisible())
        return;
    dialog.LoadText(watched);
    dialog.FirstLane = Settings.CountLanesFrom;
    DebugLogFile.Write(QStringLiteral("automatic importing Hy-Tek Generic Scoreboard startlist: ") + watched);
    core_.ScoreboardFileTime = age;
    if (ShowImport(*this, dialog))
        WriteStartList(*this, *dialog.ImportMeet, QStringLiteral("HyTekAutoImport"), true);
}
