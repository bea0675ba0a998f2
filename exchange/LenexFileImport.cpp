/*
 * Runs an operator's import of Lenex files from the file dialog to the last stored document.
 * ImportChosenFiles pauses the Splash poll, has the chosen files staged in the zip object's temp
 * folder, and hands the staged paths to importStaged, which feeds them one by one to the importer.
 * A scoped guard closes the main window's tables for that stretch and opens them again when it
 * ends. Errors are logged or shown rather than passed on, so the step that resumes the poll is
 * reached after a failure too.
 */
#include "exchange/LenexFileImport.h"

#include "database/CompetitionDatabase.h"
#include "exchange/LenexStaging.h"
#include "foundations/KeTools.h"
#include "foundations/KeZip.h"
#include "foundations/MainTexts.h"
#include "lenex/LenexImporter.h"
#include "platform/AppException.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <optional>

namespace {

// The main window's tables step aside while the import writes to the same
// database tables, and come back (with the navigation refilling its lists)
// on every path out, once the import's tables are closed again.
class MainTablesAside {
public:
    MainTablesAside(CompetitionDatabase& database, TLenexImporter& importer)
        : database_(database)
        , importTables_(std::in_place, importer, database.connection())
    {
        // The import's tables are already built here, in the initializer list. Had that thrown,
        // this body would not have run and the main tables would still be open.
        for (platform::DataSet* table : mainTables())
            table->close();
    }
    ~MainTablesAside()
    {
        // Members are destroyed only after the destructor's body, so without this reset the
        // import's tables would still exist while the main tables open again.
        importTables_.reset();
        for (platform::DataSet* table : mainTables()) {
            // An exception leaving a destructor ends the program. Catching per table also lets the
            // remaining ones open when one fails.
            try {
                table->open();
            } catch (...) {
            }
        }
    }
    MainTablesAside(const MainTablesAside&) = delete;
    MainTablesAside& operator=(const MainTablesAside&) = delete;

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

TLenexFileImport::TLenexFileImport(Parts parts)
    : parts_(std::move(parts))
{
}

void TLenexFileImport::ImportChosenFiles()
{
    TLenexFileImportView& view = *parts_.view;
    view.SetSplashPoll(false);
    try {
        KeZip zip;
        zip.SetDLLDirectory(parts_.zipLibraryFolder.isEmpty() ? KeTools::GetExeDir() : parts_.zipLibraryFolder);

        QStringList chosen;
        try {
            // A dialog that throws leaves the list empty, so nothing is staged and the poll still
            // resumes.
            chosen = view.ChooseFiles();
        } catch (...) {
            log(QStringLiteral("Lenex1Click OpenDialog Exception?"));
        }
        if (!chosen.isEmpty() && parts_.database && parts_.database->isOpen() && parts_.importer) {
            const TLenexStaging staging = StageLenexFiles(
                chosen, zip.TempDir,
                [this](const QString& path) {
                    if (parts_.fileLog)
                        parts_.fileLog(QStringLiteral("Start importing Lenex File: ") + path);
                },
                [this, &view](const QString& path) { view.ShowMessage(parts_.texts[93] + path, parts_.texts[94]); });
            // With nothing staged the main tables stay open and untouched.
            if (!staging.Files.isEmpty())
                importStaged(staging.Files);
        }
    } catch (const std::exception& error) {
        log(QStringLiteral("Lenex1Click failed! ") + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        log(QStringLiteral("Lenex1Click Exception?"));
    }
    if (parts_.settings.SplashExchangeEnabled)
        view.SetSplashPoll(true);
}

void TLenexFileImport::importStaged(const QStringList& files)
{
    TLenexFileImportView& view = *parts_.view;
    TLenexImporter& importer = *parts_.importer;
    const TMainTexts& texts = parts_.texts;
    // Declared before the busy guard and so destroyed after it: the busy state ends first, then
    // the main tables open.
    MainTablesAside aside(*parts_.database, importer);
    view.SetBusy(true);
    const auto idle = qScopeGuard([&view] { view.SetBusy(false); });
    importer.SetGenderWords({texts[113], texts[114], texts[115], texts[116]});
    importer.SetShownLanes({parts_.settings.CountLanesFrom, parts_.settings.NumberOfLanes});
    importer.BeginBatch();
    for (const QString& file : files) {
        try {
            if (!importer.ImportLenex(file))
                view.ShowMessage(texts[95], QString());
        } catch (const std::exception& error) {
            parts_.errorText = standardErrorText(error, QStringLiteral("TForm1::Lenex1Click"));
            log(parts_.errorText);
            view.ShowMessage(parts_.errorText, QString());
        }
        // The document is stored: what waited meanwhile (a click on
        // Cancel among it) runs now, before the next file starts.
        QCoreApplication::processEvents();
        // Leaving by break rather than return keeps the EndBatch call below on the cancel path.
        if (importer.CancelImport())
            break;
    }
    importer.EndBatch();
}

void TLenexFileImport::log(const QString& line) const
{
    if (parts_.log)
        parts_.log(line);
}
