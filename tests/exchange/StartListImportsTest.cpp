// The start-list imports with no window: a Hy-Tek scoreboard start list
// chosen from the menu or offered because its file changed, written into the
// current session of a competition file, and the main window's lists read
// again afterwards.

#include "database/CompetitionDatabase.h"
#include "exchange/ImportModel.h"
#include "exchange/StartListImports.h"
#include "exchange/StartListParsers.h"
#include "foundations/Constants.h"
#include "foundations/MainTexts.h"
#include "settings/Settings.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The import window: the file it was given, answered "Import" (the file's
// lines parsed) or "Cancel".
class ScriptedStartListDialog final : public TStartListDialog {
public:
    void Load(const QString& fileName, const TStartListPool& given) override
    {
        QFile in(fileName);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << fileName.toStdString();
        lines = QString::fromUtf8(in.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        pool = given;
    }
    TImportMeet* Offer(const LogSink&) override
    {
        ++offers;
        if (!import)
            return nullptr;
        ImportHyTekScoreboardStartlist(model, lines, pool.firstLane);
        return &model;
    }
    bool IsShown() const override { return shown; }

    bool import = true;
    bool shown = false;
    int offers = 0;
    QStringList lines;
    TStartListPool pool;
    TImportMeet model;
};

// What the main window shows and answers.
struct Desk {
    ScriptedStartListDialog dialog;
    QString chosen; // the operator's file in the file dialog; empty: cancelled
    QStringList asked; // "folder|preset" of each file dialog
    QString watched;
    bool menuOn = true;
    QStringList errors;
    int busy = 0;
    QStringList reloads; // what the navigation was told to forget
};

class DeskView final : public TStartListImportView {
public:
    explicit DeskView(Desk& desk)
        : desk_(desk)
    {
    }
    QString ChooseFile(TStartListSource source, const QString& folder, const QString& preset) override
    {
        EXPECT_EQ(source, TStartListSource::HyTekScoreboard);
        desk_.asked << folder + '|' + preset;
        return desk_.chosen;
    }
    QString WatchedScoreboardFile() const override { return desk_.watched; }
    TStartListDialog* Dialog(TStartListSource source) override
    {
        return source == TStartListSource::HyTekScoreboard ? &desk_.dialog : nullptr;
    }
    bool ImportMenuEnabled() const override { return desk_.menuOn; }
    void ShowError(const QString& text) override { desk_.errors << text; }
    void SetBusy(bool busy) override { desk_.busy += busy ? 1 : -1; }
    void ForgetCurrentId(TNavLevel level) override
    {
        desk_.reloads << (level == TNavLevel::Event ? "event" : level == TNavLevel::Heat ? "heat" : "other");
    }
    void ForgetLoadedLanes() override { desk_.reloads << "lanes"; }

private:
    Desk& desk_;
};

// A meet with one session and no events, opened as the program opens its file.
class StartListOnFile : public ::testing::Test {
protected:
    StartListOnFile()
    {
        session = file.AddSession(file.AddMeet("Autumn Meet"), 1);
        file.db().close();
        database = std::make_unique<CompetitionDatabase>(TUsedDatabaseSetting {}, texts, [](const QString&) {});
        EXPECT_TRUE(database->LoadDatabase(file.path()));
        settings.CountLanesFrom = 1;
        settings.NumberOfLanes = 6;
        settings.HyTekExchangeShareName = file.folder();
        startList = QDir(file.folder()).filePath("startlist.slx");
        writeStartList("12;1;P;Boys 100 Back\r\n;;1;Berg;Anna;;Club A\r\n");
    }

    void writeStartList(const QByteArray& text)
    {
        QFile out(startList);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    // The operator saves the watched file again.
    void touchStartList()
    {
        stamp = stamp.addSecs(10);
        QFile touched(startList);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(stamp, QFileDevice::FileModificationTime));
    }

    TStartListImports imports(CompetitionDatabase* on)
    {
        return TStartListImports({ on, settings, texts, errorText, winGrodanLastFile, scoreboardFileTime,
            std::make_unique<DeskView>(desk),
            [this](const QString& name, const QString& value) { stored << name + '=' + value; },
            [this](const QString& line) { log << line; }, [this](const QString& line) { fileLog << line; } });
    }

    // Read by a connection of its own, as another program would.
    QString text(const QString& statement) { return testsupport::valueOnFile(file.path(), statement).toString(); }
    QString lanes()
    {
        return text("SELECT group_concat(c.LastName) FROM Lanes l JOIN Competitors c ON c.ID = l.CompetitorID");
    }

    testsupport::TemporaryCompetitionDb file;
    int session = 0;
    TSettings settings;
    TMainTexts texts;
    std::unique_ptr<CompetitionDatabase> database;
    QString startList;
    QDateTime stamp = QDateTime::currentDateTime();
    Desk desk;
    QString errorText;
    QString winGrodanLastFile;
    double scoreboardFileTime = 0.0;
    QStringList stored;
    QStringList log;
    QStringList fileLog;
};

const QStringList kReloaded { "event", "heat", "lanes" };

TEST_F(StartListOnFile, AnImportIsWrittenIntoTheCurrentSessionAndTheListsReadAgain)
{
    settings.HyTekScoreboardFile = QDir(file.folder()).filePath("gone/startlist.slx");
    desk.chosen = startList;
    imports(database.get()).ImportHyTekScoreboard();

    EXPECT_EQ(desk.asked, QStringList { file.folder() + '|' + QDir(file.folder()).filePath("gone/startlist.slx") });
    EXPECT_EQ(desk.dialog.pool.firstLane, 1);
    EXPECT_EQ(text("SELECT Name FROM Meet"), "Autumn Meet");
    EXPECT_EQ(lanes(), "Berg");
    EXPECT_EQ(desk.reloads, kReloaded);
    // The main window's event list holds the new event.
    ASSERT_TRUE(database->EventADOTable.isActive());
    EXPECT_EQ(database->EventADOTable.recordCount(), 1);
    EXPECT_EQ(settings.HyTekScoreboardFile, startList);
    EXPECT_EQ(stored, QStringList { kHyTekScoreboardFile + '=' + startList });
    EXPECT_EQ(fileLog, QStringList { "Start importing Hy-Tek Generic Scoreboard startlist: " + startList });
    EXPECT_TRUE(desk.errors.isEmpty());
    EXPECT_EQ(desk.busy, 0);
}

// A start list that is not written is shown; once the writer ran, the lists
// are read again whatever it did.
TEST_F(StartListOnFile, WhatWasNotWrittenIsShown)
{
    desk.chosen = startList;
    imports(nullptr).ImportHyTekScoreboard();
    EXPECT_EQ(desk.errors, QStringList { "No competition database is open: the start list was not imported." });
    EXPECT_TRUE(desk.reloads.isEmpty());

    desk.errors.clear();
    ASSERT_TRUE(testsupport::runOnFile(file.path(), { "DELETE FROM Sessions" }));
    imports(database.get()).ImportHyTekScoreboard();
    ASSERT_EQ(desk.errors.size(), 1);
    EXPECT_TRUE(desk.errors[0].startsWith("The start list was not imported; nothing was changed.\n"))
        << desk.errors[0].toStdString();
    EXPECT_EQ(desk.reloads, kReloaded);
    EXPECT_EQ(lanes(), "");
    EXPECT_EQ(desk.busy, 0);

    // "Cancel" writes nothing and keeps the file setting.
    desk.errors.clear();
    desk.reloads.clear();
    stored.clear();
    desk.dialog.import = false;
    imports(database.get()).ImportHyTekScoreboard();
    EXPECT_TRUE(desk.errors.isEmpty());
    EXPECT_TRUE(desk.reloads.isEmpty());
    EXPECT_TRUE(stored.isEmpty());
}

// The file found at the first look is not offered; each later version is
// offered once, but never while a heat runs (the import menu is off) or while
// the window is up: the first look after the heat offers it.
TEST_F(StartListOnFile, TheWatchedFileIsOfferedOnceEachVersionAndNeverDuringAHeat)
{
    desk.watched = startList;
    desk.dialog.import = false;
    const auto look = [this] { imports(database.get()).LookAtScoreboardFile(); };

    look();
    look();
    EXPECT_EQ(desk.dialog.offers, 0);
    EXPECT_NE(scoreboardFileTime, 0.0);

    touchStartList();
    look();
    look();
    EXPECT_EQ(desk.dialog.offers, 1) << "a version answered with Cancel is not offered again";

    desk.menuOn = false;
    touchStartList();
    look();
    EXPECT_EQ(desk.dialog.offers, 1);
    EXPECT_EQ(lanes(), "");

    desk.menuOn = true;
    desk.dialog.shown = true;
    look();
    EXPECT_EQ(desk.dialog.offers, 1);

    desk.dialog.shown = false;
    desk.dialog.import = true;
    look();
    EXPECT_EQ(desk.dialog.offers, 2);
    EXPECT_EQ(lanes(), "Berg");
    EXPECT_EQ(desk.reloads, kReloaded);
    EXPECT_EQ(fileLog.last(), "automatic importing Hy-Tek Generic Scoreboard startlist: " + startList);
    EXPECT_TRUE(stored.isEmpty()) << "the automatic import leaves the file setting alone";

    look();
    EXPECT_EQ(desk.dialog.offers, 2);

    // A file that is gone is no error.
    ASSERT_TRUE(QFile::remove(startList));
    look();
    EXPECT_EQ(desk.dialog.offers, 2);
    EXPECT_TRUE(desk.errors.isEmpty());
}

} // namespace
