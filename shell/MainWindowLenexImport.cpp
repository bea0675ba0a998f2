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

namespace {

// The main window's tables step aside while the import writes to the same
// database tables, and come back (with the navigation refilling its lists)
// on every path out.
class MainTablesAside {
public:
    MainTablesAside(CompetitionDatabase& database, TImportLenForm& import)
        : database_(database), import_(import)
    {
        import_.Tables.Attach(database_.connection());
        TLenexTables& in = import_.Tables;
        in.RecordsADOTable.open();
        in.MeetADOTable.open();
        database_.MeetADOTable.close();
        in.SessionADOTable.open();
        database_.SessionADOTable.close();
        in.EventADOTable.open();
        database_.EventADOTable.close();
        in.HeatADOTable.open();
        database_.HeatADOTable.close();
        in.LanesADOTable.open();
        database_.LanesADOTable.close();
        in.CompetitorsADOTable.open();
        database_.CompetitorsADOTable.close();
        in.AgeGroupADOTable.open();
        database_.AgeGroupADOTable.close();
        in.RelayTeamADOTable.open();
        in.RelaySetADOTable.open();
        in.NationADOTable.open();
    }
    ~MainTablesAside()
    {
        TLenexTables& in = import_.Tables;
        const auto closeQuietly = [](platform::DataSet& table) {
            try {
                table.close();
            } catch (...) {
            }
        };
        const auto openQuietly = [](platform::DataSet& table) {
            try {
                table.open();
            } catch (...) {
            }
        };
        closeQuietly(in.RecordsADOTable);
        closeQuietly(in.MeetADOTable);
        openQuietly(database_.MeetADOTable);
        closeQuietly(in.SessionADOTable);
        openQuietly(database_.SessionADOTable);
        closeQuietly(in.EventADOTable);
        openQuietly(database_.EventADOTable);
        closeQuietly(in.HeatADOTable);
        openQuietly(database_.HeatADOTable);
        closeQuietly(in.LanesADOTable);
        openQuietly(database_.AgeGroupADOTable);
        openQuietly(database_.CompetitorsADOTable);
        openQuietly(database_.LanesADOTable);
        for (platform::DataSet* table : {&in.CompetitorsADOTable, &in.AgeGroupADOTable, &in.RelayTeamADOTable,
                                         &in.RelaySetADOTable, &in.NationADOTable, &in.SQLADOQuery1})
            closeQuietly(*table);
    }

private:
    CompetitionDatabase& database_;
    TImportLenForm& import_;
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
