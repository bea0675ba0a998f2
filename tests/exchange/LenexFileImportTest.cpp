// The import of the Lenex files the operator chose, with no window: the
// Splash poll paused around it, the main window's tables aside while the
// import writes, and what the operator is told about a file that failed.

#include "database/CompetitionDatabase.h"
#include "exchange/LenexFileImport.h"
#include "foundations/MainTexts.h"
#include "lenex/LenexImporter.h"
#include "settings/Settings.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// What the main window shows meanwhile, and what it was asked.
struct Desk {
    bool pollOn = true;
    int busy = 0;
    QStringList messages; // "caption: text"
    // The operator's files (none: cancelled); the dialog throws without any.
    std::optional<QStringList> chosen;
};

class RecordingLenexView final : public TLenexFileImportView {
public:
    explicit RecordingLenexView(Desk& desk)
        : desk_(desk)
    {
    }
    QStringList ChooseFiles() override
    {
        if (!desk_.chosen)
            throw std::runtime_error("no dialog");
        return *desk_.chosen;
    }
    void ShowMessage(const QString& text, const QString& caption) override { desk_.messages << caption + ": " + text; }
    void SetBusy(bool busy) override { desk_.busy += busy ? 1 : -1; }
    void SetSplashPoll(bool on) override { desk_.pollOn = on; }

private:
    Desk& desk_;
};

// How the import window answers a file.
enum class Answer { Imported, NotFound, Throws };

// The import window: each file answered as told, with what the window and
// the database looked like at that moment.
class ScriptedImporter final : public TLenexImporter {
public:
    ScriptedImporter(const Desk& desk, const CompetitionDatabase& database)
        : desk_(desk)
        , database_(database)
    {
    }
    void AttachAndOpen(const QSqlDatabase&) override
    {
        if (attachFails)
            throw std::runtime_error("tables locked");
        tablesOpen = true;
    }
    void CloseTables() override { tablesOpen = false; }
    void SetGenderWords(const std::array<QString, 4>&) override {}
    void SetShownLanes(const TShownLanes&) override {}
    void BeginBatch() override { ++batches; }
    void EndBatch() override { --batches; }
    bool ImportLenex(const QString& path) override
    {
        imported << QFileInfo(path).fileName();
        pollDuringImport = pollDuringImport || desk_.pollOn;
        mainTablesDuringImport = mainTablesDuringImport || database_.MeetADOTable.isActive()
            || database_.LanesADOTable.isActive();
        EXPECT_TRUE(tablesOpen);
        EXPECT_EQ(desk_.busy, 1);
        switch (answers.value(imported.size() - 1, Answer::Imported)) {
        case Answer::Imported:
            return true;
        case Answer::NotFound:
            return false;
        case Answer::Throws:
            throw std::runtime_error("the file is locked");
        }
        return true;
    }
    bool CancelImport() const override { return false; }

    QList<Answer> answers;
    bool attachFails = false;
    QStringList imported;
    bool pollDuringImport = false;
    bool mainTablesDuringImport = false;
    bool tablesOpen = false;
    int batches = 0;

private:
    const Desk& desk_;
    const CompetitionDatabase& database_;
};

class LenexFilesOnFile : public ::testing::Test {
protected:
    LenexFilesOnFile()
    {
        file.AddSession(file.AddMeet("Meet"), 1);
        file.db().close();
        database = std::make_unique<CompetitionDatabase>(TUsedDatabaseSetting {}, texts, [](const QString&) {});
        EXPECT_TRUE(database->LoadDatabase(file.path()));
    }

    QString lef(const QString& name)
    {
        const QString path = QDir(file.folder()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<LENEX version=\"3.0\"/>");
        return path;
    }

    void run(CompetitionDatabase* on, TLenexImporter* importer)
    {
        TLenexFileImport({ on, importer, settings, texts, QString(), errorText,
            std::make_unique<RecordingLenexView>(desk), [this](const QString& line) { log << line; },
            [this](const QString& line) { fileLog << line; } })
            .ImportChosenFiles();
    }

    testsupport::TemporaryCompetitionDb file;
    TSettings settings;
    TMainTexts texts;
    std::unique_ptr<CompetitionDatabase> database;
    Desk desk;
    QString errorText;
    QStringList log;
    QStringList fileLog;
};

// Every way through: the poll is off while the files are chosen and
// imported, and on again afterwards exactly when the Splash exchange is on.
enum class Dialog { Chosen, Cancelled, Throws };

struct PollCase {
    const char* name;
    bool exchangeOn;
    Dialog dialog;
    bool withDatabase;
    bool attachFails;
    Answer answer;
    int imported;
    const char* logged; // the start of the last log line, or nothing
};

class LenexPoll : public LenexFilesOnFile, public ::testing::WithParamInterface<PollCase> {};

TEST_P(LenexPoll, IsPausedForTheImportAndRunsAgainWhenTheExchangeIsOn)
{
    const PollCase& c = GetParam();
    settings.SplashExchangeEnabled = c.exchangeOn;
    ScriptedImporter importer(desk, *database);
    importer.answers = { c.answer };
    importer.attachFails = c.attachFails;
    if (c.dialog != Dialog::Throws)
        desk.chosen = c.dialog == Dialog::Chosen ? QStringList { lef("One.lef") } : QStringList();

    run(c.withDatabase ? database.get() : nullptr, &importer);

    EXPECT_EQ(importer.imported.size(), c.imported);
    EXPECT_FALSE(importer.pollDuringImport);
    EXPECT_EQ(desk.pollOn, c.exchangeOn);
    EXPECT_EQ(desk.busy, 0);
    EXPECT_FALSE(importer.tablesOpen);
    EXPECT_EQ(importer.batches, 0);
    if (c.logged)
        EXPECT_TRUE(!log.isEmpty() && log.last().startsWith(QLatin1String(c.logged))) << log.join('\n').toStdString();
    else
        EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
    // The main window's tables are open again, whatever happened.
    EXPECT_TRUE(database->MeetADOTable.isActive());
    EXPECT_TRUE(database->LanesADOTable.isActive());
}

INSTANTIATE_TEST_SUITE_P(Ways, LenexPoll,
    ::testing::Values(PollCase { "imported", true, Dialog::Chosen, true, false, Answer::Imported, 1, nullptr },
        PollCase { "importedExchangeOff", false, Dialog::Chosen, true, false, Answer::Imported, 1, nullptr },
        PollCase { "fileNotFound", true, Dialog::Chosen, true, false, Answer::NotFound, 1, nullptr },
        PollCase { "importThrows", true, Dialog::Chosen, true, false, Answer::Throws, 1, "Exception occured" },
        PollCase { "importThrowsExchangeOff", false, Dialog::Chosen, true, false, Answer::Throws, 1,
            "Exception occured" },
        PollCase { "tablesCannotOpen", true, Dialog::Chosen, true, true, Answer::Imported, 0,
            "Lenex1Click failed! tables locked" },
        PollCase { "cancelled", true, Dialog::Cancelled, true, false, Answer::Imported, 0, nullptr },
        PollCase { "dialogThrows", true, Dialog::Throws, true, false, Answer::Imported, 0,
            "Lenex1Click OpenDialog Exception?" },
        PollCase { "noDatabase", true, Dialog::Chosen, false, false, Answer::Imported, 0, nullptr }),
    [](const auto& info) { return std::string(info.param.name); });

// The main window's tables are closed while the import writes to the same
// tables, and open again afterwards; a file that failed is shown and the
// next one is still imported.
TEST_F(LenexFilesOnFile, EachFileIsImportedWithTheMainTablesAsideAndAFailureIsShown)
{
    ScriptedImporter importer(desk, *database);
    importer.answers = { Answer::NotFound, Answer::Throws, Answer::Imported };
    desk.chosen = QStringList { lef("A.lef"), lef("B.lef"), lef("C.lef"), lef("Other.xml") };

    run(database.get(), &importer);

    EXPECT_EQ(importer.imported, QStringList({ "A.lef", "B.lef", "C.lef" }));
    EXPECT_FALSE(importer.mainTablesDuringImport);
    EXPECT_TRUE(database->MeetADOTable.isActive());
    EXPECT_TRUE(database->SessionADOTable.isActive());
    EXPECT_TRUE(database->LanesADOTable.isActive());
    ASSERT_EQ(desk.messages.size(), 2);
    EXPECT_EQ(desk.messages[0], ": " + texts[95]);
    EXPECT_EQ(errorText, "Exception occured at TForm1::Lenex1Click: the file is locked");
    EXPECT_EQ(desk.messages[1], ": " + errorText);
    EXPECT_EQ(log, QStringList { errorText });
    EXPECT_EQ(fileLog.size(), 4);
    EXPECT_TRUE(fileLog[0].startsWith("Start importing Lenex File: "));
}

} // namespace
