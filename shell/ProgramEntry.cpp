/*
 * Runs the program from the application object to the release of the last window. RunProgram makes
 * the core, installs the message sink and the desktop services, has the windows created and enters
 * the event loop; leaving it normally or by an exception leads to DestroyProgramWindows. Creation
 * and destruction share the list in releasers: each window created adds one entry, and the entries
 * are run from the back, so the main window, created first, goes last.
 */
#include "shell/ProgramEntry.h"

#include "boards/LumarControlUnit.h"
#include "database/ui/EditAddHeatsUnit.h"
#include "platform/ApplicationTitle.h"
#include "database/ui/EditAgeGroupUnit.h"
#include "database/ui/EditCompetitorsUnit.h"
#include "database/ui/EditEventUnit.h"
#include "database/ui/EditHeatUnit.h"
#include "database/ui/EditMeetUnit.h"
#include "database/ui/EditRecordListsUnit.h"
#include "database/ui/EditRelayTeamUnit.h"
#include "database/ui/EditSessionUnit.h"
#include "database/ui/EditTimesUnit.h"
#include "exchange/ExportLenexUnit.h"
#include "exchange/GenericEventScheduleImportUnit.h"
#include "exchange/GenericScoreboardStartlistImportUnit.h"
#include "exchange/WinGrodanImportUnit.h"
#include "foundations/KeLog.h"
#include "foundations/RegStoreFile.h"
#include "platform/ShellOpen.h"
#include "language/LanguageChoice.h"
#include "lenex/ImportLenexUnit.h"
#include "platform/AppException.h"
#include "platform/DesktopDialogs.h"
#include "platform/LogindKeepAwake.h"
#include "platform/MessageBoxService.h"
#include "results/ClassFormUnit.h"
#include "settings/AdvancedSettingsUnit.h"
#include "settings/NetworkSettingsUnit.h"
#include "settings/SettingsUnit.h"
#include "shell/AboutUnit.h"
#include "shell/Application.h"
#include "shell/DebugUnit.h"
#include "shell/ProgramCore.h"
#include "shell/QtMessageLog.h"
#include "shell/Unit1.h"
#include "timing/CommDialogUnit.h"
#include "timing/ShowMessageNBUnit.h"
#include "timing/SyncUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <vector>

namespace shell {
namespace {

// Releases one created window and clears its global pointer.
std::vector<std::function<void()>>& releasers()
{
    static std::vector<std::function<void()>> list;
    return list;
}

// Creates a window, fills its global pointer, gives it what it takes from
// the core (prepare) and runs its creation handler, as the class library does
// when it creates a form.
template <typename Form, typename Prepare>
void createForm(Form*& global, Form* made, Prepare&& prepare)
{
    // The pointer and its releaser are in place before prepare and FormCreate run. Code in the
    // handler can therefore use the global, and if either throws, DestroyProgramWindows still
    // deletes this window.
    global = made;
    // The global is captured by reference and must outlive the list. It is cleared before the
    // delete, so code running during destruction sees null; if it is null already, the delete does
    // nothing.
    releasers().push_back([&global] {
        Form* form = global;
        global = nullptr;
        delete form;
    });
    prepare(*global);
    global->FormCreate(global);
}

template <typename Form>
void createForm(Form*& global)
{
    createForm(global, new Form(), [](Form&) {});
}

} // namespace

void InitialiseApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tarvelon"));
    // A version text such as 1,2,3 becomes 1.2.3.
    QCoreApplication::setApplicationVersion(
        QStringLiteral(TARVELON_VERSION_TEXT).replace(QLatin1Char(','), QLatin1Char('.')));
    platform::setApplicationTitle(QString::fromLatin1(kApplicationTitle));
    TApplication::HelpFile.clear();
}

void CreateProgramWindows(TProgramCore& core)
{
    // The windows read their settings as they are made; whatever default is
    // missing from the store is written back in one save at the end, however
    // large the store's file.
    const regstore::SaveTogether oneSave;
    // Installed before the first window, because the windows ask it for their language file.
    language::InstallLanguageChoice(&core);
    createForm(Form1, new TForm1(core), [](TForm1&) {});
    createForm(SettingsForm);
    createForm(AboutForm);
    createForm(DebugForm, new TDebugForm(), [&core](TDebugForm& form) {
        // The database is looked up on each call: null while there is none, and the new object
        // after CreateDatabase has replaced it.
        form.SqlRunner = [&core]() -> TSqlRunner* { return core.Database.get(); };
    });
    createForm(Commdialog);
    createForm(AdvancedSettings);
    createForm(EditCompetitors);
    createForm(EditHeat);
    createForm(EditSession);
    createForm(EditEvent);
    createForm(EditMeet);
    createForm(EditAgeGroup);
    createForm(EditRelayTeam);
    createForm(ExportLenForm);
    createForm(EditTimes);
    createForm(ImportLenForm, new TImportLenForm(), [&core](TImportLenForm& form) { form.Log = core.Logger(); });
    createForm(NetworkSettingsForm);
    createForm(SyncForm);
    createForm(EditAddHeats);
    createForm(LumarControl);
    createForm(WinGrodanImportForm);
    createForm(GenericEventScheduleImportForm);
    createForm(GenericScoreboardStartlistImportForm);
    createForm(ClassForm);
    createForm(ShowMessageNBForm);
    createForm(EditRecordListsForm);
}

void DestroyProgramWindows()
{
    auto& list = releasers();
    while (!list.empty()) {
        // The entry leaves the list before it runs, so ProgramWindowsCreated no longer counts the
        // window being destroyed and no entry can run twice.
        auto release = std::move(list.back());
        list.pop_back();
        release();
    }
    language::InstallLanguageChoice(nullptr);
}

int ProgramWindowsCreated()
{
    return static_cast<int>(releasers().size());
}

QString ProgramLogFileName()
{
    return KeLog::DefaultFileName();
}

void ReportEntryException(const QString& message)
{
    QFile log(ProgramLogFileName());
    if (log.open(QIODevice::Append | QIODevice::Text)) {
        log.write((QStringLiteral("Exception occured: WinMain1") + message).toUtf8() + '\n');
        log.close();
    }
    platform::messageBoxService().show(message, QString::fromLatin1(kApplicationTitle),
                                       platform::MB_OK | platform::MB_ICONERROR);
}

void ReportUnknownEntryException()
{
    QString text;
    try {
        // A catch-all gives no access to the exception's text, so a replacement is thrown and
        // caught on the spot; the details shown are the replacement's.
        throw AppException(QString(), "Exception");
    } catch (const AppException& replacement) {
        text = QStringLiteral("Exception occured: WinMain2") + replacement.typeName() + QStringLiteral(": ")
               + replacement.message() + QLatin1Char(' ') + replacement.fileName() + QStringLiteral(" Line: ")
               + QString::number(replacement.line());
    }
    platform::messageBoxService().show(text, QString::fromLatin1(kApplicationTitle), platform::MB_OK);
}

int RunProgram(int argc, char** argv)
{
    TApplication application(argc, argv);
    // What lives as long as the program; the main window builds it in its
    // start-up.
    TProgramCore core;
    // Qt's warnings join the program log, written by the main window on its own thread.
    installQtMessageLog([](const QString& line) {
        if (!Form1)
            return;
        // On the window's own thread the call runs at once; from another thread it is queued, and
        // Form1 may have been cleared by then, hence the second test.
        QMetaObject::invokeMethod(
            Form1, [line] {
                if (Form1)
                    Form1->DebugLog(line);
            },
            Qt::AutoConnection);
    });
    try {
        InitialiseApplication();
        platform::installDesktopDialogs();
        platform::installLogindKeepAwake();
        platform::installDesktopShellOpen();

        CreateProgramWindows(core);
        // Start-up can already have ended the application; then the loop is skipped and the
        // windows are still destroyed below.
        if (!TApplication::Terminated()) {
            Form1->show();
            TApplication::exec();
        }
    } catch (const std::exception& error) {
        const auto* own = dynamic_cast<const AppException*>(&error);
        ReportEntryException(own ? own->message() : QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportUnknownEntryException();
    }
    // Outside the try, so windows created before an exception are released too. The sink stays
    // until afterwards because the main window goes last and can still log warnings from the
    // destruction of the others.
    DestroyProgramWindows();
    removeQtMessageLog();
    return 0;
}

} // namespace shell
