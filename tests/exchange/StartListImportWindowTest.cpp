/*
 * Drives the three start list imports through the main window's own menu actions and its
 * auto-import timer, then checks the result with SQL on the competition file. Each test builds an
 * ImportRig, which installs the import windows in their global pointers and replaces their modal
 * loop with a runner that clicks a button at once. Answers for file dialogs and message boxes have
 * to be queued with expect before the action is triggered, since the trigger runs the whole import
 * before it returns. The rig's import flag picks the button, and its offers counter shows how
 * often a window came up.
 */
#include "database/CompetitionDatabase.h"
#include "exchange/GenericEventScheduleImportUnit.h"
#include "exchange/GenericScoreboardStartlistImportUnit.h"
#include "exchange/ImportModel.h"
#include "exchange/WinGrodanImportUnit.h"
#include "foundations/Constants.h"
#include "platform/FileDialogs.h"
#include "race/LaneUnit.h"
#include "settings/Settings.h"
#include "shell/Unit1.h"
#include "tests/support/MainWindowRig.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The main window on a fresh competition database (the navigation makes its
// first meet and session) with the three import windows; each window shown
// is answered by Answer.
struct ImportRig : testsupport::MainWindowOnNewFile {
    std::unique_ptr<TWinGrodanImportForm> grodan;
    std::unique_ptr<TGenericEventScheduleImportForm> schedule;
    std::unique_ptr<TGenericScoreboardStartlistImportForm> scoreboard;
    // How the next windows are answered: "Import", or "Cancel".
    bool import = true;
    // Runs of the modal runner since the rig was built. It is not reset between steps, so the
    // tests compare running totals.
    int offers = 0;

    ImportRig()
    {
        // Fixed values keep the expected lane numbers and distances independent of the defaults.
        // The share folder is the temporary directory, where the schedule's file dialog is later
        // expected to start.
        form->Settings.CountLanesFrom = 1;
        form->Settings.PoolLength = 50.0f;
        form->Settings.HyTekExchangeShareName = dir.path();

        grodan = std::make_unique<TWinGrodanImportForm>();
        schedule = std::make_unique<TGenericEventScheduleImportForm>();
        scoreboard = std::make_unique<TGenericScoreboardStartlistImportForm>();
        // The globals only borrow the windows; the rig owns them and has to clear the globals
        // before the windows go.
        WinGrodanImportForm = grodan.get();
        GenericEventScheduleImportForm = schedule.get();
        GenericScoreboardStartlistImportForm = scoreboard.get();
        grodan->FormCreate(grodan.get());
        schedule->FormCreate(schedule.get());
        scoreboard->FormCreate(scoreboard.get());
        // One static runner serves all three windows. It captures this, so it must not outlive the
        // rig.
        TTextImportDialog::ModalRunner = [this](TTextImportDialog& dialog) {
            ++offers;
            // The windows are reused from one trigger to the next. An Accepted left over from an
            // earlier import would skip the Cancel click below and be returned as this run's
            // answer.
            dialog.setResult(0);
            if (import)
                dialog.OKB->click();
            // Reached with import off, and also when the click on OK did not accept the window, so
            // a refused import still ends as a cancel.
            if (dialog.result() != QDialog::Accepted)
                dialog.CancelB->click();
            return dialog.result();
        };
    }
    // The runner and the globals are cleared first, so nothing can reach a window while it is
    // being destroyed. The main window goes last, after the import windows.
    ~ImportRig()
    {
        TTextImportDialog::ModalRunner = nullptr;
        WinGrodanImportForm = nullptr;
        GenericEventScheduleImportForm = nullptr;
        GenericScoreboardStartlistImportForm = nullptr;
        grodan.reset();
        schedule.reset();
        scoreboard.reset();
        form.reset();
    }

    // The whole database as SQL text: two equal dumps show that no table changed, not just the
    // ones a test thought to query.
    QString Dump() { return testsupport::sqliteOutput(database, ".dump"); }
};

// A file that does not open fails the test but does not stop it; the caller then goes on with an
// empty array.
QByteArray fixture(const char* name)
{
    QFile in(QStringLiteral(EXCHANGE_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << name;
    return in.readAll();
}

TEST(StartListMenu, WinGrodanReportFromTheMenuIntoTheCurrentSession)
{
    ImportRig rig;
    const QString report = rig.File("reports/StartList.txt", fixture("WinGrodan.txt"));
    // The remembered path lies in a folder that is never created, so the import has to work from a
    // stale setting.
    rig.form->Core().WinGrodanLastFile = rig.dir.filePath("gone/StartList.txt");
    rig.dialogs.expect(report);
    rig.form->GrodanSL->trigger();

    ASSERT_EQ(rig.dialogs.shown().size(), 1u);
    EXPECT_EQ(rig.dialogs.shown()[0].filter, "Text Files (*.txt)");
    EXPECT_EQ(rig.offers, 1);
    EXPECT_EQ(rig.grodan->FileName, report);
    // The new database already holds a meet. A single row in the answer means the report's data
    // went into that meet and no second one was added.
    EXPECT_EQ(rig.Sqlite("SELECT Name || '/' || City || '/' || Organizer FROM Meet"), "Sommarsimmet 2026/Lund/Simklubben");
    EXPECT_EQ(rig.Sqlite("SELECT group_concat(EventNr, ',') FROM (SELECT EventNr FROM Event ORDER BY ID)"), "3,4");
    ASSERT_EQ(rig.Items(rig.form->MeetComboBox).size(), 1);
    EXPECT_TRUE(rig.Items(rig.form->MeetComboBox)[0].startsWith("Sommarsimmet 2026"));
    EXPECT_EQ(rig.Items(rig.form->EventComboBox).size(), 2);
    EXPECT_EQ(rig.form->Core().WinGrodanLastFile, report);
    EXPECT_EQ(rig.form->Tools->ReadString(kFilesKey, kWinGrodanLastExchangeFile, QString()), report);

    // A cancelled window writes nothing, but the file is remembered.
    const QString before = rig.Dump();
    // Same content under another name, so the remembered path tells the two runs apart.
    const QString other = rig.File("Other.txt", fixture("WinGrodan.txt"));
    rig.import = false;
    rig.dialogs.expect(other);
    rig.form->GrodanSL->trigger();
    EXPECT_EQ(rig.Dump(), before);
    EXPECT_EQ(rig.form->Tools->ReadString(kFilesKey, kWinGrodanLastExchangeFile, QString()), other);
}

TEST(StartListMenu, ScheduleFromTheMenuKeepsTheMeetAndStoresTheChosenFile)
{
    ImportRig rig;
    rig.form->Settings.HyTekScheduleFile = rig.dir.filePath("missing/generic.sch");
    // The three equal lines for 12A become one event with three heats. The blank line and the line
    // with event number 0 add nothing.
    const QString file = rig.File("hytek/generic.sch", "5;Girls 200 Free Relay;4;F;;;200;A;R;F\r\n"
                                                      "12A;Boys 100m Backstroke;;M;;;100;X;I;P\r\n"
                                                      "\r\n"
                                                      "0;skipped;;;;;;;;\r\n"
                                                      "12A;Boys 100m Backstroke;;M;;;100;X;I;P\r\n"
                                                      "12A;Boys 100m Backstroke;;M;;;100;X;I;P\r\n");
    const QString meetBefore = rig.Sqlite("SELECT Name FROM Meet");
    const QString before = rig.Dump();

    rig.import = false;
    rig.dialogs.expect(file);
    rig.form->HyTekGenericEventSchedule1->trigger();
    ASSERT_EQ(rig.dialogs.shown().size(), 1u);
    EXPECT_EQ(rig.dialogs.shown()[0].filter, "Generic event schedule (generic.sch)");
    EXPECT_EQ(rig.dialogs.shown()[0].start, rig.dir.path());
    // Unlike the WinGrodan import, a cancelled schedule import leaves the remembered file as it
    // was.
    EXPECT_EQ(rig.form->Settings.HyTekScheduleFile, rig.dir.filePath("missing/generic.sch"));
    EXPECT_EQ(rig.Dump(), before);

    rig.import = true;
    rig.dialogs.expect(file);
    rig.form->HyTekGenericEventSchedule1->trigger();
    EXPECT_EQ(rig.form->Settings.HyTekScheduleFile, file);
    EXPECT_EQ(rig.form->Tools->ReadString(kFilesKey, kHyTekScheduleFile, QString()), file);
    EXPECT_EQ(rig.Sqlite("SELECT Name FROM Meet"), meetBefore);
    // The distance is stored per swimmer: the relay's 200 with 4 swimmers gives 50.0, while 100
    // with 1 stays 100.0. The number 12A is stored as the negative -1265.
    EXPECT_EQ(rig.Sqlite("SELECT EventNr || ' ' || Gender || ' ' || Stroke || ' ' || RelayCount || ' ' || Distance "
                         "FROM Event ORDER BY ID"),
              "5 F FREE 4 50.0\n-1265 M BACK 1 100.0");
    // IFNULL is needed because joining text with NULL gives NULL, and the preliminary heats have
    // no final letter. Order is quoted because it is an SQL keyword.
    EXPECT_EQ(rig.Sqlite("SELECT h.Name || ' ' || h.HeatNumber || ' ' || IFNULL(h.Final, '-') FROM Heat h "
                         "JOIN Event e ON e.ID = h.EventID ORDER BY e.ID, h.\"Order\""),
              "Final 1 A\nHeat 1 P 1 -\nHeat 2 P 2 -\nHeat 3 P 3 -");
    EXPECT_EQ(rig.Sqlite("SELECT COUNT(*) FROM Lanes WHERE Enabled <> 0"), "0");
}

TEST(StartListMenu, AnUnreadableScheduleLineIsShownAndNothingIsWritten)
{
    ImportRig rig;
    // The first line is valid and only the second lacks its number, so the unchanged dump also
    // shows that a good line is not written on its own.
    const QString file = rig.File("generic.sch", "1;Boys 50m Freestyle;;M;;;50;A;I;F\n;no event number\n");
    const QString before = rig.Dump();
    rig.boxes.expect(platform::IDOK);
    rig.dialogs.expect(file);
    rig.form->HyTekGenericEventSchedule1->trigger();
    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    EXPECT_TRUE(rig.boxes.shown()[0].text.contains("Line 2")) << rig.boxes.shown()[0].text.toStdString();
    EXPECT_EQ(rig.Dump(), before);
}

// A scoreboard list into a session without lanes takes the pool's lanes, and
// its relay event, new to the session, is a relay of teams.
TEST(StartListMenu, AScoreboardListIntoASessionWithoutLanesTakesThePoolsLanes)
{
    ImportRig rig;
    // The pool as the program has it: the window and its navigation share it.
    rig.form->Settings.NumberOfLanes = 6;
    rig.settings.NumberOfLanes = 6;
    // The table is emptied first, so the six lanes found later cannot be rows that were already
    // there.
    QSqlQuery empty(rig.form->Database->connection());
    ASSERT_TRUE(empty.exec("DELETE FROM Lanes"));
    ASSERT_EQ(rig.Sqlite("SELECT COUNT(*) FROM Lanes"), "0");
    const QString file = rig.File("startlist.slx", fixture("NewSession.slx"));
    rig.dialogs.expect(file);
    rig.form->HyTekGenericScoreboardstartlist1->trigger();

    // The inner query sorts before group_concat joins the numbers; %1 takes the event number.
    const QString lanesOf = "SELECT group_concat(LaneNr) FROM (SELECT l.LaneNr FROM Lanes l JOIN Heat h ON h.ID = l.HeatID "
                            "JOIN Event e ON e.ID = h.EventID WHERE e.EventNr = %1 ORDER BY l.ID)";
    EXPECT_EQ(rig.Sqlite(lanesOf.arg(12)), "1,2,3,4,5,6");
    EXPECT_EQ(rig.Sqlite(lanesOf.arg(13)), "1,2,3,4,5,6");
    // The inner join drops lanes without a swimmer, so two rows come back although the event has
    // six lanes.
    EXPECT_EQ(rig.Sqlite("SELECT l.LaneNr || ' ' || c.FirstName || ' ' || c.LastName FROM Lanes l "
                         "JOIN Competitors c ON c.ID = l.CompetitorID ORDER BY l.LaneNr"),
              "1 Anna Berg\n2 Bo Dahl");
    EXPECT_EQ(rig.Sqlite("SELECT e.RelayCount || ' ' || e.Distance || ' ' || group_concat(l.LaneNr || ':' || t.TeamName) "
                         "FROM Lanes l JOIN RelayTeam t ON t.ID = l.RelayTeamID JOIN Heat h ON h.ID = l.HeatID "
                         "JOIN Event e ON e.ID = h.EventID WHERE e.EventNr = 13"),
              "4 50.0 1:SC Nord A,2:Lund A");
}

TEST(StartListMenu, AutoImportOffersEachNewVersionOfTheWatchedFileOnce)
{
    ImportRig rig;
    const QString file = rig.File("startlist.slx", "12;1;P;Boys 100 Back\r\n;;1;Berg;Anna;;Club A\r\n");
    rig.form->OpenGenericScoreboardStartlistDlg->FileName = file;
    // With no time noted yet, the first tick only records the file's time and offers nothing.
    rig.form->Core().ScoreboardFileTime = 0.0;
    rig.import = false;
    QDateTime stamp = QDateTime::currentDateTime();
    // Sets the modification time by hand, 10 seconds further on each call, so quick saves still
    // count as different versions. ReadWrite does not truncate, so the start list is still there
    // for the final import. A failed ASSERT leaves only this lambda, not the test.
    const auto save = [&] {
        stamp = stamp.addSecs(10);
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(stamp, QFileDevice::FileModificationTime));
    };
    // Calls the timer's handler directly, so the test does not wait for real time to pass.
    const auto tick = [&] { rig.form->HyTekAutoImportTimerTimer(rig.form->HyTekAutoImportTimer); };

    tick();
    tick();
    EXPECT_EQ(rig.offers, 0) << "the file there at the start is not offered";
    save();
    tick();
    tick();
    EXPECT_EQ(rig.offers, 1);
    save();
    tick();
    EXPECT_EQ(rig.offers, 2);

    // While a heat runs the import menu is off: nothing is offered until it is on again.
    rig.form->File2->setEnabled(false);
    save();
    tick();
    EXPECT_EQ(rig.offers, 2);
    rig.form->File2->setEnabled(true);
    rig.import = true;
    // No save comes before this tick: the version passed over while the menu was off was not
    // marked as seen, so it is offered now.
    tick();
    EXPECT_EQ(rig.offers, 3);
    // A single row also shows that the two cancelled offers wrote no lanes.
    EXPECT_EQ(rig.Sqlite("SELECT e.EventNr || ' ' || e.Stroke || ' ' || h.Name || ' ' || l.LaneNr || ' ' || "
                         "c.FirstName || ' ' || c.LastName || ' ' || c.Club FROM Lanes l JOIN Heat h ON h.ID = l.HeatID "
                         "JOIN Event e ON e.ID = h.EventID JOIN Competitors c ON c.ID = l.CompetitorID"),
              "12 BACK Heat 1 P 1 Anna Berg Club A");
    tick();
    EXPECT_EQ(rig.offers, 3);
}

TEST(StartListWindows, LanguageSectionsInTheirOwnOrder)
{
    ImportRig rig;
    const QString path = rig.dir.filePath("Numbered.lng");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Each line holds its own index, so a text on a window tells which line it was read from. The
    // indexes run from 0 to 1773, the last one the windows use.
    for (int i = 0; i < 1774; ++i)
        out.write(QByteArray::number(i) + "\r\n");
    // Closing flushes the file before FormCreate reads it.
    out.close();
    rig.form->LanguageFileName = path;
    rig.grodan->FormCreate(nullptr);
    rig.schedule->FormCreate(nullptr);
    rig.scoreboard->FormCreate(nullptr);

    const auto texts = [](TTextImportDialog& dialog) {
        return QStringList{dialog.statusTip(),          dialog.windowTitle(),    dialog.CancelB->text(),
                           dialog.CancelB->statusTip(), dialog.OKB->text(),      dialog.OKB->statusTip(),
                           dialog.ImportFile->statusTip()};
    };
    // Each window takes seven lines in a row, but WinGrodan reads the ImportFile tip last (1759),
    // while the other two read it right after the title (1762 and 1769).
    EXPECT_EQ(texts(*rig.grodan), QStringList({"1753", "1754", "1755", "1756", "1757", "1758", "1759"}));
    EXPECT_EQ(texts(*rig.schedule), QStringList({"1760", "1761", "1763", "1764", "1765", "1766", "1762"}));
    EXPECT_EQ(texts(*rig.scoreboard), QStringList({"1767", "1768", "1770", "1771", "1772", "1773", "1769"}));
    EXPECT_TRUE(rig.boxes.shown().empty());
}

} // namespace
