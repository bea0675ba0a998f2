// The main window's part of the start-list imports (exchange/StartListImports.h):
// the file dialogs and import windows of the WinGrodan report, the Hy-Tek
// event schedule and the Hy-Tek scoreboard start list, the import menu, the
// message boxes, the cursor and the navigation's current ids.
#include "shell/Unit1.h"

#include "database/CompetitionDatabase.h"
#include "database/RowId.h"
#include "database/navigation/NavigationControl.h"
#include "exchange/GenericEventScheduleImportUnit.h"
#include "exchange/GenericScoreboardStartlistImportUnit.h"
#include "exchange/StartListImports.h"
#include "exchange/WinGrodanImportUnit.h"
#include "foundations/KeFunctions.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxService.h"
#include "platform/WaitCursor.h"

#include <QAction>

#include <array>
#include <optional>

namespace {

// An import window as the imports use it; the source tells which of the
// three it is.
class TWindowStartListDialog final : public TStartListDialog {
public:
    // Only refers to the window and does not own it, so the window must outlive this wrapper.
    TWindowStartListDialog(TTextImportDialog& dialog, TStartListSource source)
        : dialog_(dialog)
        , source_(source)
    {
    }
    void Load(const QString& fileName, const TStartListPool& pool) override
    {
        // The casts below are unchecked, so source_ must match the real type of dialog_. Dialog()
        // ensures this by picking the window and making the wrapper from the same source.
        switch (source_) {
        case TStartListSource::WinGrodan:
            static_cast<TWinGrodanImportForm&>(dialog_).LoadFile(fileName);
            break;
        case TStartListSource::HyTekSchedule:
            // During LoadText the window still has its earlier RelayDistanceLimit; the pool's
            // value is in place once Load returns. FirstLane below follows the same order.
            dialog_.LoadText(fileName);
            static_cast<TGenericEventScheduleImportForm&>(dialog_).RelayDistanceLimit = pool.relayDistanceLimit;
            break;
        case TStartListSource::HyTekScoreboard:
            dialog_.LoadText(fileName);
            static_cast<TGenericScoreboardStartlistImportForm&>(dialog_).FirstLane = pool.firstLane;
            break;
        }
    }
    TImportMeet* Offer(const LogSink& log) override
    {
        // Set before the window opens, because ShowModal returns only after the user has finished
        // with it.
        dialog_.Log = log;
        // The meet stays the window's property: the pointer is good only until the window replaces
        // or drops its ImportMeet. Null means the user cancelled, or accepted while there was no
        // meet.
        return dialog_.ShowModal() == QDialog::Accepted ? dialog_.ImportMeet.get() : nullptr;
    }
    bool IsShown() const override { return dialog_.isVisible(); }

private:
    TTextImportDialog& dialog_;
    TStartListSource source_;
};

class TWindowStartListImportView final : public TStartListImportView {
public:
    explicit TWindowStartListImportView(TForm1& form)
        : form_(form)
    {
    }
    // An empty result means that no file was chosen, be it by cancelling or because the dialog
    // does not exist.
    QString ChooseFile(TStartListSource source, const QString& folder, const QString& preset) override
    {
        platform::TOpenDialog* dialog = fileDialog(source);
        if (!dialog)
            return QString();
        // Folder and preset must be in place before Execute; afterwards the same FileName holds
        // the user's choice.
        dialog->InitialDir = folder;
        dialog->FileName = preset;
        return dialog->Execute() ? dialog->FileName : QString();
    }
    QString WatchedScoreboardFile() const override
    {
        // The file dialog's own FileName serves as the watched file. Start-up fills it from the
        // settings when the automatic import is on, and a later choice in ChooseFile replaces it.
        return form_.OpenGenericScoreboardStartlistDlg ? form_.OpenGenericScoreboardStartlistDlg->FileName : QString();
    }
    TStartListDialog* Dialog(TStartListSource source) override
    {
        TTextImportDialog* dialog = importWindow(source);
        if (!dialog)
            return nullptr;
        // The enum value is the index, so the sources must be numbered 0 to 2; a fourth source
        // needs a larger array.
        std::optional<TWindowStartListDialog>& slot = dialogs_[static_cast<size_t>(source)];
        // Destroys the wrapper made earlier for this source, so a pointer from a previous call
        // must no longer be used. The new one belongs to this view and ends with it.
        slot.emplace(*dialog, source);
        return &*slot;
    }
    bool ImportMenuEnabled() const override { return form_.File2 && form_.File2->isEnabled(); }
    void ShowError(const QString& text) override
    {
        ShowMessageBox(text, QString(), platform::MB_OK | platform::MB_ICONERROR);
    }
    void SetBusy(bool busy) override { platform::setBusyCursor(busy); }
    // Any level other than Event clears the heat id, so call this for Event and Heat only. The id
    // is held by the window and by the navigator, and both must forget it.
    void ForgetCurrentId(TNavLevel level) override
    {
        (level == TNavLevel::Event ? form_.CurrentEventID : form_.CurrentHeatID) = -1;
        if (form_.Navigation)
            form_.Navigation->Navigator().ForgetCurrentId(level);
    }
    void ForgetLoadedLanes() override { form_.LoadedLanesHeatID = -1; }

private:
    platform::TOpenDialog* fileDialog(TStartListSource source) const
    {
        switch (source) {
        case TStartListSource::WinGrodan:
            return form_.OpenGrodanStartListDialog;
        case TStartListSource::HyTekSchedule:
            return form_.OpenGenericEventScheduleDlg;
        case TStartListSource::HyTekScoreboard:
            return form_.OpenGenericScoreboardStartlistDlg;
        }
        // Reached only by a value outside the three sources; ChooseFile treats the null like a
        // dialog that does not exist.
        return nullptr;
    }
    static TTextImportDialog* importWindow(TStartListSource source)
    {
        switch (source) {
        case TStartListSource::WinGrodan:
            return WinGrodanImportForm;
        case TStartListSource::HyTekSchedule:
            return GenericEventScheduleImportForm;
        case TStartListSource::HyTekScoreboard:
            return GenericScoreboardStartlistImportForm;
        }
        return nullptr;
    }

    TForm1& form_;
    std::array<std::optional<TWindowStartListDialog>, 3> dialogs_;
};

// The imports on the window's database, settings, exchange state and log.
TStartListImports startListImportsOf(TForm1& form)
{
    // The imports object and its view last for one menu click or timer tick. What must survive
    // until the next, such as the last WinGrodan file and the scoreboard file's time, is therefore
    // held in the core. The entries below are matched by position.
    TProgramCore& core = form.Core();
    return TStartListImports({
        core.Database.get(),
        core.Settings,
        core.Messages,
        core.ErrorText,
        core.WinGrodanLastFile,
        core.ScoreboardFileTime,
        std::make_unique<TWindowStartListImportView>(form),
        core.SettingWriter(),
        core.Logger(),
        core.FileLogger(),
    });
}

} // namespace

void TForm1::GrodanSLClick(QObject*) { startListImportsOf(*this).ImportWinGrodan(); }

void TForm1::HyTekGenericEventSchedule1Click(QObject*) { startListImportsOf(*this).ImportHyTekSchedule(); }

void TForm1::HyTekGenericScoreboardstartlist1Click(QObject*) { startListImportsOf(*this).ImportHyTekScoreboard(); }

// Start-up makes this timer repeating and runs it only while the automatic import is on, so the
// file is looked at on each timeout.
void TForm1::HyTekAutoImportTimerTimer(QObject*) { startListImportsOf(*this).LookAtScoreboardFile(); }
