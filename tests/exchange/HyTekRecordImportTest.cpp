// The import of a Hy-Tek record file as the menu runs it, with no window:
// what the operator is told when nothing could be imported.

#include "database/CompetitionDatabase.h"
#include "exchange/HyTekRecordImport.h"
#include "foundations/MainTexts.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Kept outside the view so that a test can set the answers beforehand and still read the results
// once the import, which takes ownership of its view, is gone.
struct RecordDesk {
    QString chosen; // empty: the dialog is cancelled
    QStringList errors;
    int busy = 0;
};

class RecordDeskView final : public THyTekRecordImportView {
public:
    explicit RecordDeskView(RecordDesk& desk)
        : desk_(desk)
    {
    }
    QString ChooseFile() override { return desk_.chosen; }
    void ShowError(const QString& text) override { desk_.errors << text; }
    // Counts up on true and down on false, so 0 at the end means that the busy calls were
    // balanced.
    void SetBusy(bool busy) override { desk_.busy += busy ? 1 : -1; }

private:
    RecordDesk& desk_;
};

// A record file of one 59.87 s freestyle record.
QByteArray oneRecord()
{
    QByteArray bytes(240, ' ');
    // Replaces as many bytes as it inserts, so the buffer stays 240 bytes long and the later
    // offsets still hold.
    const auto put = [&bytes](int at, const QByteArray& text) { bytes.replace(at, text.size(), text); };
    put(3, "   2");
    put(14, "LClub");
    put(120, "11 50     IEva Muster");
    put(120 + 91, "072119");
    put(120 + 97, QByteArray::fromHex("e17a6f86"));
    put(120 + 109, "20");
    return bytes;
}

TEST(HyTekRecordImport, TellsWhyNothingWasImported)
{
    testsupport::TemporaryCompetitionDb file;
    const QString path = QDir(file.folder()).filePath("club.rec");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(oneRecord());
    out.close();
    // The helper's own connection is closed before the CompetitionDatabase loads the same file;
    // the check at the end therefore reads by path.
    file.db().close();
    TMainTexts texts;
    CompetitionDatabase database(TUsedDatabaseSetting {}, texts, [](const QString&) {});
    ASSERT_TRUE(database.LoadDatabase(file.path()));

    RecordDesk desk;
    QStringList log;
    // Builds a new import and view for each run over the same desk and log, so errors, busy count
    // and log lines add up across the runs.
    const auto run = [&](CompetitionDatabase* on) {
        THyTekRecordImport({ on, std::make_unique<RecordDeskView>(desk), [&log](const QString& line) { log << line; } })
            .ImportChosenFile();
    };

    run(&database); // cancelled
    desk.chosen = path;
    run(nullptr);
    desk.chosen = path + ".gone";
    run(&database);
    // Comparing the whole list also shows that the cancelled run reported nothing.
    EXPECT_EQ(desk.errors,
        QStringList({ "No competition database is open: the records were not imported.",
            "The record file cannot be opened: " + path + ".gone" }));
    EXPECT_TRUE(log.isEmpty());

    desk.chosen = path;
    run(&database);
    // Still the two errors from before: the successful run adds a log line only.
    EXPECT_EQ(desk.errors.size(), 2);
    EXPECT_EQ(desk.busy, 0);
    EXPECT_EQ(log, QStringList { "Hy-Tek record file imported: " + path + " (1 records)" });
    const QVariant clubRecords =
        testsupport::valueOnFile(file.path(), "SELECT COUNT(*) FROM Records WHERE RecordListName = 'Club'");
    EXPECT_EQ(clubRecords.toInt(), 1);
}

} // namespace
