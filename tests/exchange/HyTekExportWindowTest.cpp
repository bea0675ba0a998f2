/*
 * Triggers the export from the main window's menu item, its click handler and the end-of-heat
 * button, then checks the result file, the messages and the state left behind. The shared rig
 * edits a temporary database, builds the race window on it with recording neighbours, and feeds
 * the start and four touches, so a test begins with complete times. The test then changes a
 * setting or a lane, starts the export and reads the file back from the exchange folder. Two tests
 * use a read-only folder to follow the failure path.
 */
#include "foundations/KeTools.h"
#include "platform/CodePages.h"
#include "tests/exchange/ReadOnlyFolder.h"
#include "tests/race/RaceWindowFixture.h"
#include "tests/support/RecordingNeighbours.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace hytekwindow {

using namespace racewindow;

// Session 4, event 12, heat 3 of an "A" final (and heat 4 after it) of a meet
// with a timing name, two lanes of 2 touches started at T0, on the main
// window with a recording console link and current-messages window.
struct ExportedHeat {
    HeatFile file { 100, 1, "FREE", 2 };
    int nextHeat = 0;
    // Both pointers are borrowed: the form owns the objects, so they are valid only as long as
    // race keeps the form alive.
    testsupport::RecordingConsoleLink* console = nullptr;
    testsupport::RecordingCurrentMessages* messages = nullptr;
    std::unique_ptr<Race> race;
    QTemporaryDir exchange;

    ExportedHeat()
    {
        // These edits must be in the file before Race is built on it. The INSERT takes its EventID
        // from the heat already there, which puts heat 4 in the same event. As the newest row it
        // has the highest ID, and the query for nextHeat relies on that.
        testsupport::runOnFile(
            file.f.path(),
            { "UPDATE Meet SET TimingName='Bærum SK'", "UPDATE Sessions SET SessionNumber=4",
              "UPDATE Event SET EventNr=12",
              QStringLiteral("UPDATE Heat SET HeatNumber='3', Final='A', \"Order\"=1 WHERE ID=%1").arg(file.heat),
              "INSERT INTO Heat (EventID, HeatNumber, \"Order\") SELECT EventID, '4', 2 FROM Heat" });
        nextHeat = testsupport::valueOnFile(file.f.path(), "SELECT MAX(ID) FROM Heat").toInt();
        race = std::make_unique<Race>(file, 2, [this](TForm1& form) {
            auto link = std::make_unique<testsupport::RecordingConsoleLink>();
            // The raw pointer is taken before the move, because link is empty afterwards; the same
            // goes for window below.
            console = link.get();
            form.ConsoleLink = std::move(link);
            auto window = std::make_unique<testsupport::RecordingCurrentMessages>();
            messages = window.get();
            form.CurrentMessages = std::move(window);
        });
        TForm1& window = form();
        window.Settings.HyTekExchangeShareName = exchange.path();
        window.Runs.Touches = 2;
        for (int lane = 1; lane <= 2; ++lane)
            race->lane(lane).SetMaxTouches(2);
        EXPECT_TRUE(race->feed(0, 0, 'E', 0, 1, T0));
        for (int lane = 1; lane <= 2; ++lane)
            for (int touch = 1; touch <= 2; ++touch) {
                // Lane 2 at touch 2 gets 2 x 30 s + 2 x 0.1 s = 60.20 s after the start. Lane 1 is
                // 0.1 s ahead at both touches, so it takes place 1.
                const int time = T0 + touch * ms(30000) + lane * ms(100);
                // Odd touches are turns on the far end ('T'), even ones are on the start end
                // ('S').
                EXPECT_TRUE(race->feed(lane, 0, touch % 2 ? 'T' : 'S', touch, 1, time));
            }
    }
    TForm1& form() { return *race->form; }
    QStringList written(const QString& name)
    {
        // A missing file gives an empty list, so a test must check the number of lines before it
        // indexes them.
        QFile file(exchange.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Decoding as Windows-1252 is what makes the "æ" of the timing name comparable in the
        // header line.
        return platform::fromWindows1252(file.readAll()).split(QStringLiteral("\r\n"));
    }
};

TEST(HyTekExportWindow, TheMenuItemWritesTheHeatFromTheCurrentRowsAndPanels)
{
    ExportedHeat heat;
    heat.form().HyTekExportFile->trigger();

    // Session 4, event 12 and heat 3 form the "004-012-03" at the front of the name.
    const QStringList lines = heat.written("004-012-03F0001.gen");
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], "12;3;2;F;1;Bærum SK;" + KeTools::GetExeVersion());
    EXPECT_EQ(lines[1], "1;30.10;60.10;;;;");
    EXPECT_EQ(lines[2], "2;30.20;60.20;;;;");
    // No swimmer stands behind the third lane line: it has 0 for the place and blank fields.
    EXPECT_EQ(lines[3], "0;;;;;;");
    const QString written = "Hy-Tek result file written: " + heat.exchange.filePath("004-012-03F0001.gen");
    EXPECT_TRUE(heat.race->logged(written));
    EXPECT_EQ(heat.messages->texts, QStringList { written });
    EXPECT_TRUE(heat.race->boxes.texts().isEmpty());
}

// A fresh installation: the exchange folder in use is the program's own, not
// made yet. The menu item makes it, writes the file and says so.
TEST(HyTekExportWindow, OnAFreshInstallationTheMenuItemMakesTheExchangeFolder)
{
    ExportedHeat heat;
    QTemporaryDir documents;
    heat.form().Core().CommonDocumentsDir = documents.path();
    // The temporary folder exists but neither level below it does, so the export has to create
    // both.
    const QString folder = documents.filePath("Tarvelon/Exchange");
    heat.form().Settings.HyTekExchangeShareName = folder;

    heat.form().HyTekExportFile->trigger();

    const QString path = QDir(folder).filePath("004-012-03F0001.gen");
    // size() is 0 for a missing file, so this one check covers existence and content.
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_EQ(heat.messages->texts, QStringList { "Hy-Tek result file written: " + path });
}

// Disqualified from the lane panel after its times: the panel shows the lane
// switched off, the file gives it "Q" and its times.
TEST(HyTekExportWindow, ALaneDisqualifiedOnItsPanelKeepsItsTimes)
{
    ExportedHeat heat;
    heat.race->lane(2).StatusDSQ->trigger();
    // Makes sure the lane really is off; otherwise the times in the file would prove nothing about
    // a disabled lane.
    ASSERT_FALSE(heat.race->lane(2).GetLaneEnabled());
    heat.form().HyTekExportFile->trigger();

    const QStringList lines = heat.written("004-012-03F0001.gen");
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[1], "1;30.10;60.10;;;;");
    EXPECT_EQ(lines[2], "Q;30.20;60.20;;;;");
}

TEST(HyTekExportWindow, AnUnwritableFolderIsLoggedAndShownAndTheHandlerReturns)
{
    ExportedHeat heat;
    exchangetest::ReadOnlyFolder folder;
    // Permission bits do not hold back every user, root for example, and the export would then
    // succeed.
    ASSERT_FALSE(folder.writable());
    heat.form().Settings.HyTekExchangeShareName = folder.path();

    heat.form().HyTekExportFileClick(heat.form().HyTekExportFile);

    const QString path = QDir(folder.path()).filePath("004-012-03F0001.gen");
    ASSERT_EQ(heat.messages->texts.size(), 1);
    // The reason after the last colon is left out of the comparison, as its wording is not fixed
    // here.
    EXPECT_TRUE(heat.messages->texts[0].startsWith("Hy-Tek result file could not be written: " + path + ": "));
    EXPECT_TRUE(heat.race->logged(heat.messages->texts[0]));
    EXPECT_TRUE(heat.race->boxes.texts().isEmpty());
}

// A result file that cannot be written does not end the end of heat: the heat
// is finished, printed on the console's printer, and the next heat is selected.
TEST(HyTekExportWindow, AFailedExportLeavesTheEndOfHeatToFinish)
{
    ExportedHeat heat;
    TForm1& form = heat.form();
    exchangetest::ReadOnlyFolder folder;
    form.Settings.HyTekExchangeShareName = folder.path();
    // With these settings one click has to export, print through the console and move on. The
    // export is the step that fails, so the checks below look at the steps around it.
    form.Settings.HyTekAutoResult = true;
    form.Settings.PrintProtocolAfterEndHeat = true;
    form.Settings.UseK7ForPrintResult = true;
    form.Settings.JumpToNextHeatAfterEndHeat = true;
    form.Settings.EndHeatAutomatic = true;
    heat.console->operational = true;

    form.EndHeatBClick(form.EndHeatB);

    EXPECT_EQ(testsupport::sqliteLines(heat.file.f.path(), QStringLiteral("SELECT Finished FROM Heat WHERE ID=%1")
                                                             .arg(heat.file.heat)),
              QStringList { "1" });
    // Exactly one message: the failed export is reported once and the later steps add none.
    ASSERT_EQ(heat.messages->texts.size(), 1);
    EXPECT_TRUE(heat.messages->texts[0].contains(QDir(folder.path()).filePath("004-012-03F0001.gen")));
    const QList<QByteArray>& sent = heat.console->lines;
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](const QByteArray& line) {
        return line.startsWith("DTP") && line.contains(form.Messages[179].toLatin1());
    }));
    EXPECT_EQ(form.Runs.HeatID, heat.nextHeat);
    // Heat 4 has "Order" 2, which makes it the second entry, at index 1.
    EXPECT_EQ(form.HeatComboBox->currentIndex(), 1);
    EXPECT_TRUE(heat.race->boxes.texts().isEmpty());
}

} // namespace hytekwindow
