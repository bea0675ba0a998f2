// The main window's part of the import of Lenex files (exchange/LenexFileImport.h):
// its file dialog, its message boxes, its cursor and its Splash poll.
#include "shell/Unit1.h"

#include "exchange/LenexFileImport.h"
#include "foundations/KeFunctions.h"
#include "lenex/ImportLenexUnit.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxService.h"
#include "platform/WaitCursor.h"

#include <QTimer>

namespace {

class TWindowLenexFileImportView final : public TLenexFileImportView {
public:
    explicit TWindowLenexFileImportView(TForm1& form)
        : form_(form)
    {
    }
    QStringList ChooseFiles() override
    {
        platform::TOpenDialog* dialog = form_.ImportLenexDialog;
        if (!dialog)
            return {};
        dialog->AllowMultiSelect = true;
        return dialog->Execute() ? dialog->Files : QStringList();
    }
    void ShowMessage(const QString& text, const QString& caption) override
    {
        ShowMessageBox(text, caption, platform::MB_OK);
    }
    void SetBusy(bool busy) override { platform::setBusyCursor(busy); }
    void SetSplashPoll(bool on) override
    {
        if (form_.SplashLiveTick)
            on ? form_.SplashLiveTick->start() : form_.SplashLiveTick->stop();
    }

private:
    TForm1& form_;
};

// The import of Lenex files on the window's database, import window, settings and log.
TLenexFileImport lenexFileImportOf(TForm1& form)
{
    TProgramCore& core = form.Core();
    return TLenexFileImport({core.Database.get(), ImportLenForm, core.Settings, core.Messages, core.ZipDLLDirectory,
                             core.ErrorText, std::make_unique<TWindowLenexFileImportView>(form), core.Logger(),
                             core.FileLogger()});
}

} // namespace

void TForm1::Lenex1Click(QObject*) { lenexFileImportOf(*this).ImportChosenFiles(); }
