/*
 * Carries a language change from the file dialog to the rebuilt windows. ChangeLanguage stores the
 * new file names in the settings file first, then in the program core, and only then asks whether
 * the main window may close. If it may, LanguageRestartSteps lists the release and creation
 * handlers as named closures and RunLanguageRestart calls them one after another, stopping at the
 * first exception. The window objects themselves are kept; only their handlers run again, so the
 * order of the list matters.
 */
#include "shell/LanguageChange.h"

#include "boards/LumarControlUnit.h"
#include "database/ui/EditAddHeatsUnit.h"
#include "database/ui/EditAgeGroupUnit.h"
#include "database/ui/EditCompetitorsUnit.h"
#include "database/ui/EditEventUnit.h"
#include "database/ui/EditHeatUnit.h"
#include "database/ui/EditMeetUnit.h"
#include "database/ui/EditRelayTeamUnit.h"
#include "database/ui/EditSessionUnit.h"
#include "database/ui/EditTimesUnit.h"
#include "exchange/ExportLenexUnit.h"
#include "exchange/WinGrodanImportUnit.h"
#include "foundations/KeTools.h"
#include "language/LanguageWords.h"
#include "lenex/ImportLenexUnit.h"
#include "platform/AppException.h"
#include "platform/ApplicationTitle.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxService.h"
#include "platform/WaitCursor.h"
#include "results/ClassFormUnit.h"
#include "settings/AdvancedSettingsUnit.h"
#include "settings/NetworkSettingsUnit.h"
#include "settings/SettingsUnit.h"
#include "shell/AboutUnit.h"
#include "shell/Application.h"
#include "shell/GlobalSettingsFile.h"
#include "shell/LanguageChangeRules.h"
#include "shell/Unit1.h"
#include "timing/CommDialogUnit.h"
#include "timing/SyncUnit.h"

#include <QFileInfo>

#include <optional>

namespace shell {
namespace {

// The creation handler of a program window, when the window exists.
template <typename Form>
TRestartStep createStep(const char* name, Form*& window, QObject* Sender)
{
    // The pointer variable is captured by reference, so whether the window exists is decided when
    // the step runs, not when the list is built.
    return {QLatin1String(name) + QStringLiteral("::FormCreate"), [&window, Sender] {
                if (window)
                    window->FormCreate(Sender);
            }};
}

// The release handler of a program window, when the window exists and has one.
template <typename Form>
TRestartStep destroyStep(const char* name, Form*& window, QObject* Sender)
{
    // The requires test lets this compile for a window type without FormDestroy; its step then
    // stays in the list under its name but does nothing.
    return {QLatin1String(name) + QStringLiteral("::FormDestroy"), [&window, Sender] {
                if constexpr (requires(Form& form) { form.FormDestroy(Sender); }) {
                    if (window)
                        window->FormDestroy(Sender);
                }
            }};
}

// An AppException hands over its text as a QString; for other exceptions the bytes of what() are
// decoded in the local 8-bit encoding. The pointer form of dynamic_cast gives null on a mismatch
// instead of throwing.
QString reasonOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const AppException*>(&error))
        return own->message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

std::vector<TRestartStep> LanguageRestartSteps(TForm1& form, QObject* Sender)
{
    // The closures refer to the form without owning it, so the list must not be run after the form
    // is gone.
    const auto formStep = [&form, Sender](const char* name, void (TForm1::*handler)(QObject*)) {
        return TRestartStep{QStringLiteral("TForm1::") + QLatin1String(name),
                            [&form, Sender, handler] { (form.*handler)(Sender); }};
    };
    // Building the list runs nothing. Releases come before the creations that replace them:
    // TLumarControl, for example, is released first and created again after the main window has
    // closed. TCommdialog and TSyncForm ask the main window for its language file name when they
    // run, and both stand after its FormCreate. FormShow and the handlers after it need the
    // windows created above, so new creation steps belong before them.
    return {
        destroyStep("TLumarControl", LumarControl, Sender),
        formStep("FormClose", &TForm1::FormClose),
        formStep("FormDestroy", &TForm1::FormDestroy),
        destroyStep("TAboutForm", AboutForm, Sender),

        createStep("TEditTimes", EditTimes, Sender),
        createStep("TEditRelayTeam", EditRelayTeam, Sender),
        createStep("TEditHeat", EditHeat, Sender),
        createStep("TLumarControl", LumarControl, Sender),
        createStep("TWinGrodanImportForm", WinGrodanImportForm, Sender),
        createStep("TImportLenForm", ImportLenForm, Sender),
        createStep("TEditAddHeats", EditAddHeats, Sender),
        createStep("TEditCompetitors", EditCompetitors, Sender),
        createStep("TSettingsForm", SettingsForm, Sender),
        formStep("FormCreate", &TForm1::FormCreate),
        createStep("TCommdialog", Commdialog, Sender),
        createStep("TExportLenForm", ExportLenForm, Sender),
        createStep("TEditSession", EditSession, Sender),
        createStep("TNetworkSettingsForm", NetworkSettingsForm, Sender),
        createStep("TEditAgeGroup", EditAgeGroup, Sender),
        createStep("TAboutForm", AboutForm, Sender),
        createStep("TEditMeet", EditMeet, Sender),
        createStep("TEditEvent", EditEvent, Sender),
        createStep("TAdvancedSettings", AdvancedSettings, Sender),
        createStep("TSyncForm", SyncForm, Sender),

        destroyStep("TClassForm", ClassForm, Sender),
        createStep("TClassForm", ClassForm, Sender),

        formStep("FormShow", &TForm1::FormShow),
        formStep("FormResize", &TForm1::FormResize),
        formStep("FormActivate", &TForm1::FormActivate),
        formStep("FormPaint", &TForm1::FormPaint),
    };
}

bool RunLanguageRestart(const std::vector<TRestartStep>& steps, const std::function<void(const QString&)>& log)
{
    // An optional keeps "no failure" apart from an exception whose message is empty.
    std::optional<QString> failure;
    {
        // The inner block ends the hourglass before the message box opens, so the operator doesn't
        // answer it under a wait cursor.
        const platform::WaitCursor hourglass;
        try {
            for (const TRestartStep& step : steps)
                step.run();
        } catch (const std::exception& error) {
            failure = reasonOf(error);
        } catch (...) {
            // Catches what is not derived from std::exception, so that such a throw is also logged
            // and reported instead of leaving through the menu handler.
            failure = QStringLiteral("unknown error");
        }
    }
    if (!failure)
        return true;
    const QString text = QStringLiteral("Could not load language") + *failure;
    log(text);
    platform::messageBoxService().show(text, platform::applicationTitle(), platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

void ChangeLanguage(TForm1& form, QObject* Sender)
{
    platform::TOpenDialog& dialog = *form.OpenLanguageDlg;
    dialog.InitialDir = KeTools::GetExeDir();
    if (!dialog.Execute())
        return;
    const QString chosen = dialog.FileName;
    // A name that doesn't exist and a folder both fail this test. Nothing has been stored or
    // changed yet, so returning leaves the old language fully in place.
    if (!QFileInfo(chosen).isFile()) {
        platform::messageBoxService().show(form.Messages[84], form.Messages[85], platform::MB_OK);
        return;
    }

    TProgramCore& core = form.Core();
    // The names in use now are handed over with the chosen file; the result supplies the help file
    // and the three templates for both the settings file and the core.
    const language::TLanguageFiles files = language::FilesOfLanguage(
        chosen, {core.HelpFileName, core.PrintTeamEventResultReportFileName, core.PrintEventResultReportFileName,
                 core.PrintHeatResultReportFileName});
    // The rebuilt main window reads the language from the settings file, so a
    // language that could not be stored is not taken up at all.
    TIniFile ini(globalSettingsFileName(core.CommonDocumentsDir));
    if (!writeLanguageFiles(ini, chosen, files)) {
        const QString text = QStringLiteral("Could not store the language file in ") + ini.FileName();
        form.DebugLog(text);
        platform::messageBoxService().show(text, platform::applicationTitle(), platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    // The core is assigned only after the write succeeded, and before the restart is decided. Help
    // and report names therefore switch at once, even when the windows wait for the next start.
    core.LanguageFileName = chosen;
    core.HelpFileName = files.HelpFileName;
    core.PrintTeamEventResultReportFileName = files.PrintTeamEventResultReportFileName;
    core.PrintEventResultReportFileName = files.PrintEventResultReportFileName;
    core.PrintHeatResultReportFileName = files.PrintHeatResultReportFileName;
    TApplication::HelpFile = files.HelpFileName;

    // Nothing is closed while a heat runs or firmware is sent: the new
    // language waits for the next start, as when the operator says No.
    bool CanClose = false;
    // CanClose starts false and only FormCloseQuery can set it. During a running heat the query is
    // not called at all, so the operator is not asked, and the path ends in the message below.
    if (LanguageRestartAllowed(form.ControllerState, form.CurrentComState()))
        form.FormCloseQuery(Sender, CanClose);
    else
        form.DebugLog(QStringLiteral("Language change: no restart while a heat runs or firmware is sent"));
    if (!CanClose) {
        platform::messageBoxService().show(form.Messages[82], form.Messages[83], platform::MB_OK);
        return;
    }
    // The answer can be dropped because a failed run has already been logged and shown to the
    // operator, and no work follows it here.
    RunLanguageRestart(LanguageRestartSteps(form, Sender), [&form](const QString& line) { form.DebugLog(line); });
}

} // namespace shell
