#include "shell/Unit1.h"

#include "exchange/LenexStaging.h"
#include "foundations/KeFunctions.h"
#include "foundations/KeTools.h"
#include "foundations/KeZip.h"
#include "lenex/ImportLenexUnit.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxService.h"
#include "platform/WaitCursor.h"

#include <QTimer>

#include <array>
#include <optional>

namespace {

// The main window's tables step aside while the import writes to the same
// database tables, and come back (with the navigation refilling its lists)
// on every path out, once the import's tables are closed again.
class MainTablesAside {
public:
    MainTablesAside(CompetitionDatabase& database, TImportLenForm& import)
        : database_(database)
        , importTables_(std::in_place, import, database.connection())
    {
        for (platform::DataSet* table : mainTables())
            table->close();
    }
    ~MainTablesAside()
    {
        importTables_.reset();
        for (platform::DataSet* table : mainTables()) {
            try {
                table->open();
            } catch (...) {
            }
        }
    }

private:
    // In the order they open again: the lanes last, once their competitors are there.
    std::array<platform::DataSet*, 7> mainTables() const
    {
        return {&database_.MeetADOTable,     &database_.SessionADOTable,     &database_.EventADOTable,
                &database_.HeatADOTable,     &database_.AgeGroupADOTable,    &database_.CompetitorsADOTable,
                &database_.LanesADOTable};
    }

    CompetitionDatabase& database_;
    std::optional<TLenexImportTablesOpen> importTables_;
};

} // namespace

void TForm1::Lenex1Click(QObject*)
{
    if (SplashLiveTick)
        SplashLiveTick->stop();
    try {
        KeZip zip;
        zip.SetDLLDirectory(core_.ZipDLLDirectory.isEmpty() ? KeTools::GetExeDir() : core_.ZipDLLDirectory);

        bool chosen = false;
        try {
            ImportLenexDialog->AllowMultiSelect = true;
            chosen = ImportLenexDialog->Execute();
        } catch (...) {
            DebugLog(QStringLiteral("Lenex1Click OpenDialog Exception?"));
        }
        if (chosen && Database && Database->isOpen() && ImportLenForm) {
            const TLenexStaging staging = StageLenexFiles(
                ImportLenexDialog->Files, zip.TempDir,
                [this](const QString& path) { DebugLogFile.Write(QStringLiteral("Start importing Lenex File: ") + path); },
                [this](const QString& path) { ShowMessageBox(Messages[93] + path, Messages[94], platform::MB_OK); });
            if (!staging.Files.isEmpty()) {
                MainTablesAside aside(*Database, *ImportLenForm);
                const platform::WaitCursor waiting;
                ImportLenForm->SetGenderWords({Messages[113], Messages[114], Messages[115], Messages[116]});
                ImportLenForm->SetShownLanes({Settings.CountLanesFrom, Settings.NumberOfLanes});
                ImportLenForm->BeginBatch();
                for (const QString& file : staging.Files) {
                    try {
                        if (!ImportLenForm->ImportLenex(file))
                            ShowMessageBox(Messages[95], QString(), platform::MB_OK);
                    } catch (const std::exception& error) {
                        ErrorText = standardErrorText(error, QStringLiteral("TForm1::Lenex1Click"));
                        DebugLog(ErrorText);
                        ShowMessageBox(ErrorText, QString(), platform::MB_OK);
                    }
                    // The document is stored: what waited meanwhile (a click on
                    // Cancel among it) runs now, before the next file starts.
                    QCoreApplication::processEvents();
                    if (ImportLenForm->CancelImport())
                        break;
                }
                ImportLenForm->EndBatch();
            }
        }
    } catch (const std::exception& error) {
        DebugLog(QStringLiteral("Lenex1Click failed! ") + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        DebugLog(QStringLiteral("Lenex1Click Exception?"));
    }
    if (SplashLiveTick && Settings.SplashExchangeEnabled)
        SplashLiveTick->start();
}
