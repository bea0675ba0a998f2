// The main window's part of the import of a Hy-Tek record file
// (exchange/HyTekRecordImport.h): its file dialog, its message boxes and its cursor.
#include "shell/Unit1.h"

#include "exchange/HyTekRecordImport.h"
#include "foundations/KeFunctions.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxService.h"
#include "platform/WaitCursor.h"

namespace {

class TWindowRecordImportView final : public THyTekRecordImportView {
public:
    explicit TWindowRecordImportView(TForm1& form)
        : form_(form)
    {
    }
    QString ChooseFile() override
    {
        platform::TOpenDialog* dialog = form_.OpenHytekRecFile;
        return dialog && dialog->Execute() ? dialog->FileName : QString();
    }
    void ShowError(const QString& text) override
    {
        ShowMessageBox(text, QString(), platform::MB_OK | platform::MB_ICONERROR);
    }
    void SetBusy(bool busy) override { platform::setBusyCursor(busy); }

private:
    TForm1& form_;
};

// The import on the window's database and log.
THyTekRecordImport recordImportOf(TForm1& form)
{
    return THyTekRecordImport(
        {form.Database.get(), std::make_unique<TWindowRecordImportView>(form), form.Core().Logger()});
}

} // namespace

void TForm1::HyTekRecordImportClick(QObject*) { recordImportOf(*this).ImportChosenFile(); }
