/*
 * Runs the Lenex import through the main window's menu action and checks what arrives in the
 * competition database, the lane panels, the meet combo box and the import window. The menu tests
 * build a MenuRig, write their input below the rig's folder and queue the paths for the next file
 * dialog before they trigger Lenex1. The import is finished when the trigger returns, so the
 * checks follow at once. The last test needs no main window: it gives language files to
 * TImportLenForm and checks which line ends up in which text.
 */
#include "LenexImportRig.h"

#include "database/CompetitionDatabase.h"
#include "foundations/KeZip.h"
#include "lenex/ImportLenexUnit.h"
#include "platform/FileDialogs.h"
#include "race/LaneUnit.h"
#include "settings/Settings.h"
#include "shell/Unit1.h"
#include "tests/support/MainWindowRig.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The main window on a fresh competition database with its navigation, and
// the import window, as the start-up makes them.
struct MenuRig : testsupport::MainWindowOnNewFile {
    // Owned here; the global ImportLenForm only points to it between constructor and destructor.
    std::unique_ptr<TImportLenForm> import;
    QStringList log;

    MenuRig()
    {
        import = std::make_unique<TImportLenForm>();
        import->FormCreate(import.get(), QString());
        import->Log = [this](const QString& line) { log << line; };
        ImportLenForm = import.get();
    }
    ~MenuRig()
    {
        // The global is cleared before the window goes, so it never points to a destroyed form.
        // The base class with the main window is destroyed after this body.
        ImportLenForm = nullptr;
        import.reset();
    }

    // The smallest meet the tests import: one session without events. The name goes into the
    // attribute as it is, so it must not hold quotes or other XML markup.
    static QByteArray Meet(const char* name)
    {
        return QByteArray("<LENEX version=\"3.0\"><MEETS><MEET name=\"") + name
               + "\"><SESSIONS><SESSION number=\"1\"/></SESSIONS></MEET></MEETS></LENEX>";
    }
};

TEST(LenexMenu, InvitationFromTheMenuReachesTheNavigation)
{
    MenuRig rig;
    const QString file = rig.File("in/Invitation.lef", LenexImportRig::Fixture("Invitation.lef"));
    rig.dialogs.expectFiles({file});
    rig.form->Lenex1->trigger();

    // The navigation made its default meet when the empty database opened.
    EXPECT_EQ(rig.Sqlite("SELECT Name FROM Meet WHERE ID > 1"), "Spring Cup");
    // Three statements in one call give one line each: 2 sessions, 3 events and 4 heats, all under
    // the meet with ID 2, since ID 1 is the default meet.
    EXPECT_EQ(rig.Sqlite("SELECT COUNT(*) FROM Sessions WHERE MeetID = 2; "
                         "SELECT COUNT(*) FROM Event e JOIN Sessions s ON s.ID = e.SessionID WHERE s.MeetID = 2; "
                         "SELECT COUNT(*) FROM Heat h JOIN Event e ON e.ID = h.EventID "
                         "JOIN Sessions s ON s.ID = e.SessionID WHERE s.MeetID = 2"),
              "2\n3\n4");
    EXPECT_TRUE(rig.Items(rig.form->MeetComboBox).join('|').contains("Spring Cup"));
    EXPECT_TRUE(rig.form->Database->MeetADOTable.isActive());
    EXPECT_TRUE(rig.form->Database->LanesADOTable.isActive());
    // After the import the main window's tables are open again, while the import window's own
    // tables are closed.
    EXPECT_FALSE(rig.import->Tables.MeetADOTable.isActive());
    EXPECT_FALSE(rig.import->isVisible());

    // The five counts are joined into one string, so a single comparison before and after shows
    // that importing the same file again adds no rows.
    const QString counts = rig.Sqlite("SELECT (SELECT COUNT(*) FROM Meet) || (SELECT COUNT(*) FROM Sessions) || "
                                      "(SELECT COUNT(*) FROM Event) || (SELECT COUNT(*) FROM AgeGroup) || "
                                      "(SELECT COUNT(*) FROM Heat)");
    rig.dialogs.expectFiles({file});
    rig.form->Lenex1->trigger();
    EXPECT_EQ(rig.Sqlite("SELECT (SELECT COUNT(*) FROM Meet) || (SELECT COUNT(*) FROM Sessions) || "
                         "(SELECT COUNT(*) FROM Event) || (SELECT COUNT(*) FROM AgeGroup) || "
                         "(SELECT COUNT(*) FROM Heat)"),
              counts);
}

// Entries imported on top of their invitation reach the lane panels of the
// heat. The panels are grabbed into the build folder (screenshots/) so the
// result can be looked at.
TEST(LenexMenu, ImportedEntriesShowInTheLanePanels)
{
    MenuRig rig;
    // Lanes 1 to 8 are stacked in the panels' common parent. The other panels have no place in
    // this layout and are hidden so that they do not cover the stack.
    auto* layout = new QVBoxLayout(rig.lanes[0]->parentWidget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int lane = 1; lane <= 8; ++lane)
        layout->addWidget(rig.lanes[lane]);
    for (int lane : {0, 9})
        rig.lanes[lane]->hide();
    for (int lane = 10; lane < 33; ++lane)
        rig.lanes[lane]->hide();
    rig.form->setCentralWidget(rig.lanes[0]->parentWidget());
    rig.form->resize(900, 640);
    rig.form->show();

    const QString invitation = rig.File("Invitation.lef", LenexImportRig::Fixture("Invitation.lef"));
    const QString entries = rig.File("Entries.lef", LenexImportRig::Fixture("Entries.lef"));
    rig.dialogs.expectFiles({invitation, entries});
    rig.form->Lenex1->trigger();

    // toInt gives 0 for text that is no number, so a lookup without a result ends as 0 and is
    // caught by the assertion on heat below.
    const auto idOf = [&rig](const QString& statement) { return rig.Sqlite(statement).toInt(); };
    const int heat = idOf("SELECT h.ID FROM Heat h JOIN Event e ON e.ID = h.EventID JOIN Sessions s ON s.ID = e.SessionID "
                          "JOIN Meet m ON m.ID = s.MeetID WHERE m.Name = 'Spring Cup' AND h.LEN_HeatID = 1201");
    // GoToLastPosition wants the whole path from meet to heat, so the parents are looked up
    // upwards from the heat.
    const int event = idOf(QStringLiteral("SELECT EventID FROM Heat WHERE ID = %1").arg(heat));
    const int session = idOf(QStringLiteral("SELECT SessionID FROM Event WHERE ID = %1").arg(event));
    const int meet = idOf(QStringLiteral("SELECT MeetID FROM Sessions WHERE ID = %1").arg(session));
    ASSERT_GT(heat, 0);
    rig.form->GoToLastPosition({meet, session, event, heat});
    EXPECT_TRUE(rig.lanes[3]->GetCompetitorName().contains("Berger")) << rig.lanes[3]->GetCompetitorName().toStdString();
    EXPECT_TRUE(rig.lanes[5]->GetCompetitorName().contains("Solo")) << rig.lanes[5]->GetCompetitorName().toStdString();
    // A lane without an entry may show blanks, but no name.
    EXPECT_TRUE(rig.lanes[2]->GetCompetitorName().trimmed().isEmpty());

    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    // save returns false when the picture cannot be written, so the test also needs a build folder
    // it can write to.
    EXPECT_TRUE(rig.lanes[0]->parentWidget()->grab().save(folder + "/lenex-entries-lanes.png"));
}

TEST(LenexMenu, EveryChosenLenexFileIsStagedAndImported)
{
    MenuRig rig;
    // The mixed case of the ending is deliberate input: this file must still be taken as a Lenex
    // file.
    const QString plain = rig.File("a/Alpha.LeF", MenuRig::Meet("Alpha"));
    // Beta and Gamma are not chosen in the dialog; they reach the import only through the archive
    // Both.lxf.
    rig.File("zip/Beta.lef", MenuRig::Meet("Beta"));
    rig.File("zip/Gamma.lef", MenuRig::Meet("Gamma"));
    KeZip zipper;
    ASSERT_EQ(zipper.ZipTo(rig.dir.filePath("zip/*.lef"), rig.dir.filePath("Both.lxf")), 0);
    // This file is chosen too, but its meet is absent from the expected names below: the xml
    // ending is passed over without a message box.
    const QString xml = rig.File("Other.xml", MenuRig::Meet("Xml"));
    // Two files of the same name from different folders: both meets must arrive, so staging one
    // may not replace the other.
    const QString first = rig.File("one/Same.lef", MenuRig::Meet("Same one"));
    const QString second = rig.File("two/Same.lef", MenuRig::Meet("Same two"));
    // The text starts with the signature of a zip archive but holds none, which leads to the one
    // message box expected. The blank after \x04 also ends the hex escape.
    const QString damaged = rig.File("Damaged.lxf", "PK\x03\x04 this is no archive");

    rig.settings.SplashExchangeEnabled = true;
    rig.form->Settings.SplashExchangeEnabled = true;
    bool pollDuringImport = true;
    // This replaces the rig's Log, so rig.log stays empty here. The flag turns false as soon as
    // one line is logged while the timer is stopped, and stays false.
    rig.import->Log = [&](const QString&) { pollDuringImport = pollDuringImport && rig.form->SplashLiveTick->isActive(); };
    rig.form->SplashLiveTick->start();

    rig.boxes.expect(platform::IDOK);
    rig.dialogs.expectFiles({plain, rig.dir.filePath("Both.lxf"), xml, damaged, first, second});
    rig.form->Lenex1->trigger();

    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    EXPECT_EQ(rig.boxes.shown()[0].text, rig.form->Messages[93] + damaged);
    EXPECT_EQ(rig.boxes.shown()[0].caption, rig.form->Messages[94]);
    // The inner ORDER BY gives the names in the order they were stored. Beta and Gamma stand where
    // their archive was chosen, and the files after the damaged one are still imported.
    EXPECT_EQ(rig.Sqlite("SELECT group_concat(Name, '|') FROM (SELECT Name FROM Meet WHERE ID > 1 ORDER BY ID)"),
              "Alpha|Beta|Gamma|Same one|Same two");
    EXPECT_FALSE(pollDuringImport);
    EXPECT_TRUE(rig.form->SplashLiveTick->isActive());
    // Five imported meets and the default one.
    EXPECT_EQ(rig.Items(rig.form->MeetComboBox).size(), 6);

    // With the exchange off the poll stays off.
    rig.form->Settings.SplashExchangeEnabled = false;
    // The timer is still running from the import before, so this import has to stop it and not
    // start it again.
    rig.dialogs.expectFiles({plain});
    rig.form->Lenex1->trigger();
    EXPECT_FALSE(rig.form->SplashLiveTick->isActive());
}

TEST(LenexMenu, CancelStopsBeforeTheNextFile)
{
    MenuRig rig;
    const QString one = rig.File("One.lef", MenuRig::Meet("One"));
    const QString two = rig.File("Two.lef", MenuRig::Meet("Two"));
    bool clicked = false;
    rig.import->Log = [&](const QString&) {
        if (!clicked) {
            clicked = true;
            // The log line comes from inside the running import. A queued click waits until events
            // are processed, and the flag sees to it that only the first line sends one.
            QMetaObject::invokeMethod(rig.import->CancelB, "click", Qt::QueuedConnection);
        }
    };
    rig.dialogs.expectFiles({one, two});
    rig.form->Lenex1->trigger();
    EXPECT_EQ(rig.Sqlite("SELECT group_concat(Name) FROM Meet WHERE ID > 1"), "One");
    EXPECT_FALSE(rig.import->isVisible());
}

// A file of the batch that stored no start list leaves the window up with its
// note at the end of the batch; the next import closes it as usual.
TEST(LenexMenu, AFileThatStoredNoStartListLeavesTheWindowUp)
{
    MenuRig rig;
    const QString results = rig.File("Results.lef", LenexImportRig::Fixture("Results.lef"));
    const QString alpha = rig.File("Alpha.lef", MenuRig::Meet("Alpha"));
    // The file with the note comes first, so the import of Alpha after it shows that a later file
    // does not wipe the note or close the window.
    rig.dialogs.expectFiles({results, alpha});
    rig.form->Lenex1->trigger();
    EXPECT_TRUE(rig.import->isVisible());
    EXPECT_TRUE(rig.import->ErrorMemo->toPlainText().contains("No start list was imported from Results.lef: it holds results"))
        << rig.import->ErrorMemo->toPlainText().toStdString();
    // The meet of the results file is stored all the same; only its start list is not.
    EXPECT_EQ(rig.Sqlite("SELECT group_concat(Name, '|') FROM (SELECT Name FROM Meet WHERE ID > 1 ORDER BY ID)"),
              "Results Trophy|Alpha");

    rig.dialogs.expectFiles({alpha});
    rig.form->Lenex1->trigger();
    EXPECT_FALSE(rig.import->isVisible());
}

// Lanes counted from 1 in the settings: an entry of lane 0 is named at the
// end of the import, and the window stays up with it.
TEST(LenexMenu, AnEntryOutsideTheShownLanesLeavesTheWindowUpWithItsNote)
{
    MenuRig rig;
    rig.form->Settings.CountLanesFrom = 1;
    rig.form->Settings.NumberOfLanes = 8;
    const QString invitation = rig.File("Invitation.lef", LenexImportRig::Fixture("Invitation.lef"));
    // Every entry of lane 3 moves to lane 0. With lanes counted from 1 and 8 of them, the lanes
    // shown are 1 to 8, so 0 falls just below.
    const QString entries = rig.File("Lane0.lef", LenexImportRig::Fixture("Entries.lef").replace("lane=\"3\"", "lane=\"0\""));
    rig.dialogs.expectFiles({invitation, entries});
    rig.form->Lenex1->trigger();
    EXPECT_TRUE(rig.import->isVisible());
    const QString note = "Lane0.lef: 1 entry lies outside the lanes shown (1 to 8) and will not be shown, timed or ranked: "
                         "event 2 heat 1 lane 0 Lena Berger.";
    EXPECT_TRUE(rig.import->ErrorMemo->toPlainText().contains(note)) << rig.import->ErrorMemo->toPlainText().toStdString();
    EXPECT_TRUE(std::any_of(rig.log.begin(), rig.log.end(), [&](const QString& line) { return line.startsWith(note); }));
}

TEST(LenexWindow, LanguageFileSection)
{
    QTemporaryDir dir;
    // Writes a file whose lines hold either x or their own index from 0, so that a text read from
    // it names the line it came from. The file is closed when the lambda returns, before
    // FormCreate reads it.
    const auto write = [&](const QString& name, int lines, bool numbered) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        for (int i = 0; i < lines; ++i)
            out.write((numbered ? QByteArray::number(i) : QByteArray("x")) + "\r\n");
        return out.fileName();
    };
    TImportLenForm form;
    // One line too few: the last line used has index 1513, which takes 1514 lines. The built-in
    // texts then stay in place.
    form.FormCreate(&form, write("Short.lng", 1513, false));
    EXPECT_EQ(form.ErrorMemo->toPlainText(), "Wrong Language File, not completely loaded");
    EXPECT_EQ(form.CancelB->text(), "Cancel");
    EXPECT_EQ(form.Messages()[5], "No meet name");

    // Cleared so that an empty memo afterwards proves that the second file caused no message.
    form.ErrorMemo->clear();
    form.FormCreate(&form, write("Numbered.lng", 1514, true));
    EXPECT_EQ(form.ErrorMemo->toPlainText(), "");
    EXPECT_EQ(form.Messages()[0], "1445");
    EXPECT_EQ(form.Messages()[29], "1474");
    EXPECT_EQ(form.CancelB->text(), "1477");
    EXPECT_EQ(form.LenexL->text(), "1511");
    EXPECT_EQ(form.ErrorMemo->toolTip(), "1513");

    // Run again without a file: the built-in texts come back.
    form.FormCreate(&form, QString());
    EXPECT_EQ(form.Messages()[0], "First name");
}

} // namespace
