/*
 * Runs the exchange through the real windows: one poll from the incoming file to database, status
 * bar and answers, the creation of a Samba share from the network settings, and the status and
 * name requests of a heat. SplashRig and SplashHeat each build a main window with the exchange on
 * in a folder of its own; a test then calls the timer and button handlers itself and reads the
 * files. SplashRig also sets the global window pointers, so two of them must not live at once. The
 * last test is about something else, the texts of the export window.
 */
#include "database/CompetitionDatabase.h"
#include "exchange/ExportLenexUnit.h"
#include "exchange/SplashFormat.h"
#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "lenex/ImportLenexUnit.h"
#include "platform/StatusBar.h"
#include "race/LaneUnit.h"
#include "settings/NetworkSettingsUnit.h"
#include "shell/MainWindowSplash.h"
#include "shell/StatusPanels.h"
#include "shell/Unit1.h"
#include "tests/race/RaceWindowFixture.h"
#include "tests/support/MainWindowRig.h"
#include "tests/support/NumberedLanguageFile.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList linesOf(const QString& path)
{
    return SplashFormat::LinesOf(readBytes(path));
}

// The main window on a fresh competition database with the Lenex import and
// export windows, the exchange on and its folder set.
struct SplashRig : testsupport::MainWindowOnNewFile {
    std::unique_ptr<TImportLenForm> import;
    std::unique_ptr<TExportLenForm> exporter;
    QString exchange;

    SplashRig()
    {
        Form1 = form.get();
        form->DebugLogFile.Open(dir.filePath("log.txt"));
        import = std::make_unique<TImportLenForm>();
        import->FormCreate(import.get(), QString());
        ImportLenForm = import.get();
        exporter = std::make_unique<TExportLenForm>();
        exporter->FormCreate(exporter.get(), QString());
        ExportLenForm = exporter.get();
        form->Settings.SplashExchangeEnabled = true;
        form->Settings.AutomaticImportFromSplash = true;
        // In a 25 m pool a 100 m race has touches at 50 and 100 m when there are pads at one end.
        form->Settings.PoolLength = 25.0f;
        exchange = dir.filePath("Exchange");
        QDir().mkpath(exchange);
        form->Splash->Exchange.SetFolder(exchange);
    }
    ~SplashRig()
    {
        // The pointers go first, so that none of them outlives its window. form belongs to the
        // base and would by itself be destroyed after import and exporter; the reset ends the main
        // window while those two still exist.
        ExportLenForm = nullptr;
        ImportLenForm = nullptr;
        Form1 = nullptr;
        form.reset();
    }

    // Both names are seen from Splash's side: it writes splash_send.txt, which the program reads
    // and empties, and reads splash_receive.txt, which the program writes.
    QString sendFile() const { return exchange + "/splash_send.txt"; }
    QString receiveFile() const { return exchange + "/splash_receive.txt"; }
    void tick() { form->SplashLiveTickTimer(form->SplashLiveTick); }
    QString log() const { return QString::fromUtf8(readBytes(dir.filePath("log.txt"))); }
};

TEST(SplashWindow, OnePollImportsTheMeetAnswersTheRequestAndTellsTheVersion)
{
    SplashRig rig;
    TForm1& form = *rig.form;
    // A finished heat of the file, Lenex event 12, heat 3.
    const int session = form.SendSQLQry("SELECT ID FROM Sessions").value(0, 0).asInteger();
    CompetitionDatabase& db = *form.Database;
    qint64 event = 0, heat = 0, lane = 0;
    ASSERT_TRUE(db.SendSQLCmd("INSERT INTO Event (SessionID, EventNr, Distance, Len_EventID) VALUES (?, 1, 100, 12)",
                              {session}, &event));
    ASSERT_TRUE(db.SendSQLCmd("INSERT INTO Heat (EventID, HeatNumber, Finished, LEN_HeatID) VALUES (?, 1, 1, 3)",
                              {event}, &heat));
    ASSERT_TRUE(db.SendSQLCmd("INSERT INTO Lanes (HeatID, LaneNr, Enabled) VALUES (?, 4, 1)", {heat}, &lane));
    const int start = 10 * kTimeHour;
    // Touch 0 is the start, and the times count in ten-thousandths of a second: 301200 after it is
    // 30.12 s, the 50 m split, and 623490 is 62.349 s, sent as 00:01:02.34, so the last digit is
    // cut, not rounded.
    for (const auto& [touch, time, channel, side] :
         {std::tuple{0, start, "E", "R"}, {1, start + 301200, "T", "S"}, {2, start + 623490, "T", "S"}})
        ASSERT_TRUE(form.SendSQLCmd("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) "
                                    "VALUES (?, ?, ?, ?, ?, 'N', 'V')",
                                    {lane, touch, time, channel, side}));
    QFile send(rig.sendFile());
    ASSERT_TRUE(send.open(QIODevice::WriteOnly));
    send.write("\xEF\xBB\xBF"
               "DOWNLOAD EVENT;START\r\n"
               "<MEET name=\"Splash Open\" city=\"Lund\"><SESSIONS>\r\n"
               "<SESSION number=\"1\"/></SESSIONS></MEET>\r\n"
               "DOWNLOAD EVENT;END\r\n"
               "ASK RESULTS;EVENTID=12;HEATID=3\r\n"
               "VERSION;4.2\r\n");
    send.close();

    form.SplashLiveTick->start();
    rig.tick();

    // Touch pads at one end only (no lane panel says otherwise): splits every two lengths.
    EXPECT_EQ(linesOf(rig.receiveFile()),
              QStringList({"DOWNLOAD EVENT;OK", "SEND RESULTS;START", "<HEAT heatid=\"3\">", "    <RESULTS>",
                           "        <RESULT lane=\"4\" swimtime=\"00:01:02.34\">", "            <SPLITS>",
                           "                <SPLIT distance=\"50\" swimtime=\"00:00:30.12\"/>", "            </SPLITS>",
                           "        </RESULT>", "    </RESULTS>", "</HEAT>", "SEND RESULTS;END",
                           form.Splash->Exchange.SplashVersionLine}));
    EXPECT_EQ(readBytes(rig.sendFile()).size(), 3);
    EXPECT_EQ(form.StatusBar1->panelText(EvaluationPanel), "Splash connected: 4.2");
    EXPECT_TRUE(testsupport::MainWindowOnNewFile::Items(form.MeetComboBox).filter("Splash Open").size() == 1)
        << testsupport::MainWindowOnNewFile::Items(form.MeetComboBox).join('|').toStdString();
    // The city stands in the document alone, so finding it shows that the content reached the
    // database, not just the name in the list.
    EXPECT_EQ(rig.Sqlite("SELECT City FROM Meet WHERE Name = 'Splash Open'"), "Lund");
    EXPECT_TRUE(form.SplashLiveTick->isActive());
    EXPECT_FALSE(rig.import->isVisible());
}

// A stand-in for Samba's "net" program, first and alone on PATH while it
// lives: each call's arguments go to calls(), one a line, "--" after each
// call; a share once added is listed by "net usershare info". `refusal`, when
// set, is what every call writes to its error output before it fails.
class StandInNet {
public:
    // PATH is swapped for bin_ alone. With present false that folder is empty, so net is not found
    // even on a machine that has Samba.
    explicit StandInNet(const QByteArray& refusal = {}, bool present = true)
        : oldPath_(qgetenv("PATH"))
    {
        if (present) {
            QFile net(bin_.filePath("net"));
            EXPECT_TRUE(net.open(QIODevice::WriteOnly));
            // The script may use nothing but what the shell has built in, as PATH holds no other
            // program. The path of state_ and the refusal stand between single quotes and must not
            // contain one.
            QByteArray script = "#!/bin/sh\n"
                                "dir='" + state_.path().toLocal8Bit() + "'\n"
                                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$dir/calls\"\n"
                                "printf -- '--\\n' >> \"$dir/calls\"\n";
            // Comes after the arguments are recorded and before the case, so a refused call is
            // seen in calls() but changes nothing.
            if (!refusal.isEmpty())
                script += "printf '%s\\n' '" + refusal + "' >&2\nexit 255\n";
            // info ends with 0 whether or not the share exists; the name in brackets on its output
            // is the sign that it does. add keeps the folder in a file named after the share,
            // which later look-ups find.
            script += "case \"$2\" in\n"
                      "info) [ -f \"$dir/$3\" ] && printf '[%s]\\n' \"$3\"; exit 0 ;;\n"
                      "add) printf '%s' \"$4\" > \"$dir/$3\"; exit 0 ;;\n"
                      "esac\n"
                      "exit 1\n";
            net.write(script);
            net.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", bin_.path().toLocal8Bit());
    }
    ~StandInNet() { qputenv("PATH", oldPath_); }
    StandInNet(const StandInNet&) = delete;
    StandInNet& operator=(const StandInNet&) = delete;

    // Leaves the same file as the script's add, without a line in calls(), as if the share had
    // been made earlier.
    void addShare(const QString& name, const QString& folder)
    {
        QFile share(state_.filePath(name));
        EXPECT_TRUE(share.open(QIODevice::WriteOnly));
        share.write(folder.toLocal8Bit());
    }
    QStringList calls() const { return linesOf(state_.filePath("calls")); }

private:
    QByteArray oldPath_;
    QTemporaryDir bin_;
    // Apart from bin_, so that the recorded calls and share files do not lie on PATH.
    QTemporaryDir state_;
};

// "Create share" on the stand-in net: a share already there is left alone
// (nothing run but the look-up, nothing logged, stored or shown); a new one
// is added with each value as one argument, a folder with blanks and quotes
// included, and its name stored; a refusal and a missing net leave the stored
// name alone and say why in the box. The exchange goes on.
TEST(SplashWindow, ShareCreationOnSambaUserShares)
{
    const QString refusal = QStringLiteral(
        "net usershare add: cannot open usershare directory /var/lib/samba/usershares. Error No such file or directory");
    enum class Net { AlreadyShared, Adds, Refuses, Missing };
    const struct {
        Net net;
        const char* what;
    } cases[] = {
        { Net::AlreadyShared, "already shared" },
        { Net::Adds, "created" },
        { Net::Refuses, "refused" },
        { Net::Missing, "net missing" },
    };
    for (const auto& c : cases) {
        SplashRig rig;
        TForm1& form = *rig.form;
        // A stored name unlike the new one shows in each case whether it was replaced: "Tarvelon"
        // after a successful add, still "Exchange" otherwise.
        form.Tools->WriteString(kFilesKey, kSplashExchangeShareName, "Exchange");
        const QString folder = rig.exchange + QStringLiteral("/Meet \"12\" A");
        ASSERT_TRUE(QDir().mkpath(folder));
        StandInNet net(c.net == Net::Refuses ? refusal.toLocal8Bit() : QByteArray(), c.net != Net::Missing);
        if (c.net == Net::AlreadyShared)
            net.addShare(QStringLiteral("Tarvelon"), folder);

        TNetworkSettingsForm network;
        network.FormCreate(&network);
        network.setShareSource([] { return QStringList(); });
        // The settings window does not run net itself; it hands name and folder to the main window
        // through this callback.
        network.setShareCreator(
            [&form](const QString& name, const QString& folder) { form.CreateSplashShare(name, folder); });
        network.SplashExchangeDirE->setText(folder);
        if (c.net == Net::Refuses || c.net == Net::Missing)
            rig.boxes.expect(platform::IDOK);
        network.CreateShareBClick(network.CreateShareB);

        const QString stored = form.Tools->ReadString(kFilesKey, kSplashExchangeShareName, QString());
        const QStringList lookUp { "usershare", "info", "Tarvelon", "--" };
        switch (c.net) {
        case Net::AlreadyShared:
            EXPECT_EQ(net.calls(), lookUp);
            EXPECT_EQ(stored, "Exchange");
            EXPECT_TRUE(rig.boxes.shown().empty());
            EXPECT_FALSE(rig.log().contains("Execute:"));
            break;
        case Net::Adds:
        {
            // The folder arrives as one argument with its blanks and quotes and no shell quoting,
            // though the log line puts quotes around it. F after the user name is Samba's full
            // access.
            const QStringList add { "usershare", "add", "Tarvelon", folder, "Exchange folder for Splash Tarvelon",
                                    KeTools::GetUserName() + ":F", "--" };
            // The second look-up, after the add, asks whether the share is there now.
            EXPECT_EQ(net.calls(), lookUp + add + lookUp);
        }
            EXPECT_EQ(stored, "Tarvelon");
            EXPECT_TRUE(rig.boxes.shown().empty());
            EXPECT_TRUE(rig.log().contains("Execute:net usershare add Tarvelon \"" + folder + "\""))
                << rig.log().toStdString();
            break;
        case Net::Refuses:
        case Net::Missing: {
            ASSERT_EQ(rig.boxes.shown().size(), 1u) << c.what;
            const auto& box = rig.boxes.shown()[0];
            EXPECT_EQ(box.caption, "Error creating share");
            EXPECT_TRUE(box.text.startsWith("Could not create share. Maybe you do not have sufficient rights"));
            // The same box serves both failures; the reason in it is net's own error output or
            // that net was not found.
            EXPECT_TRUE(box.text.contains(c.net == Net::Refuses ? refusal : QStringLiteral("\"net\" was not found")))
                << box.text.toStdString();
            EXPECT_EQ(stored, "Exchange") << c.what;
            break;
        }
        }
        // The window takes the new name even after a failure; the stored setting is what tells the
        // cases apart.
        EXPECT_EQ(network.SplashShareName, "Tarvelon") << c.what;

        QFile send(rig.sendFile());
        ASSERT_TRUE(send.open(QIODevice::WriteOnly));
        // No event 99 exists in the file, so the answer is NOT FOUND; it shows that polling works
        // after a failed share creation too. A plain line feed and no mark will do.
        send.write("ASK RESULTS;EVENTID=99;HEATID=1\n");
        send.close();
        rig.tick();
        EXPECT_EQ(linesOf(rig.receiveFile()),
                  QStringList({ "SEND RESULTS;NOT FOUND", form.Splash->Exchange.SplashVersionLine }))
            << c.what;
    }
}

// The main window on a heat of two lanes (Lenex event 17, heat 4), the
// exchange on in a folder of its own.
struct SplashHeat {
    racewindow::HeatFile file{100, 1, "FREE", 2};
    racewindow::Race race{file, 2};
    TForm1& form = *race.form;
    QTemporaryDir folder;

    SplashHeat()
    {
        form.Settings.SplashExchangeEnabled = true;
        form.Settings.SplashSendStatusAutomatic = true;
        form.Splash->Exchange.SetFolder(folder.path());
        form.SendSQLCmd("UPDATE Event SET Len_EventID=17");
        form.SendSQLCmd("UPDATE Heat SET LEN_HeatID=4");
        // The updates go past the two open tables, which have to be refreshed to hold the new ids.
        form.Database->EventADOTable.refresh();
        form.Database->HeatADOTable.refresh();
    }
    QStringList sent() const { return linesOf(folder.filePath("splash_receive.txt")); }
};

TEST(SplashWindow, TheHeatTellsSplashItsStartAndWithoutAConsoleItsEnd)
{
    SplashHeat heat;
    TForm1& form = heat.form;
    form.Runs.Touches = 2;
    for (int lane = 1; lane <= 2; ++lane)
        heat.race.lane(lane).SetMaxTouches(2);
    // Lane 0 with E is the start at T0. Touches follow at 30 s steps with 100 ms per lane, so lane
    // 2 ends at 60.2 s.
    ASSERT_TRUE(heat.race.feed(0, 0, 'E', 0, 1, racewindow::T0));
    for (int lane = 1; lane <= 2; ++lane)
        for (int touch = 1; touch <= 2; ++touch)
            ASSERT_TRUE(heat.race.feed(lane, 0, touch % 2 ? 'T' : 'S', touch,  1,
                                       racewindow::T0 + touch * racewindow::ms(30000) + lane * racewindow::ms(100)));
    form.EndHeatBClick(form.EndHeatB);
    EXPECT_EQ(heat.sent(), QStringList({"STATUS;EVENTID=17;HEATID=4;START", "STATUS;EVENTID=17;HEATID=4;OFFICIAL"}));

    // The menu item tells the state again, and nothing while the exchange is off.
    form.StatusToSplash->trigger();
    EXPECT_EQ(heat.sent().size(), 3);
    form.Settings.SplashExchangeEnabled = false;
    form.StatusToSplash->trigger();
    EXPECT_EQ(heat.sent().size(), 3);
}

TEST(SplashWindow, ANameRequestThatCannotBeWrittenIsRetriedUntilItIs)
{
    SplashHeat heat;
    TForm1& form = heat.form;
    const QString later = heat.folder.filePath("later");
    form.Splash->Exchange.SetFolder(later);
    form.AskSplashForNames->trigger();
    EXPECT_TRUE(form.RepeatAskNamesTimer->isActive());
    ASSERT_TRUE(QDir().mkdir(later));
    // The retry is run by hand; its success switches the timer off.
    form.RepeatAskNamesTimerTimer(form.RepeatAskNamesTimer);
    EXPECT_FALSE(form.RepeatAskNamesTimer->isActive());
    EXPECT_EQ(linesOf(later + "/splash_receive.txt"), QStringList({"ASK NAMES;EVENTID=17;HEATID=4"}));
}

TEST(ExportLenFormSection, TheWindowTakesItsLinesAndAShortFileChangesNothing)
{
    testsupport::ScriptedMessageBox boxes;
    QTemporaryDir dir;
    TExportLenForm form;
    boxes.expect(platform::IDOK);
    // One entry short of what the window needs: it shows the box and keeps its built-in title
    // rather than taking part of the texts.
    form.FormCreate(&form, testsupport::writeNumberedLanguageFile(dir.path(), 1368));
    EXPECT_EQ(boxes.texts(), QStringList({"Wrong Language File, not completely loaded"}));
    EXPECT_EQ(form.windowTitle(), "Export Lenex");

    // The change of language runs the handler again on the same window.
    const QString full = testsupport::writeNumberedLanguageFile(dir.path(), 1369);
    for (QObject* sender : {static_cast<QObject*>(&form), static_cast<QObject*>(nullptr)}) {
        form.FormCreate(sender, full);
        // An entry's text is its own number, so the expected values are the entries' places in the
        // file, from 1331 to 1368.
        EXPECT_EQ(form.statusTip(), "1331");
        EXPECT_EQ(form.windowTitle(), "1332");
        EXPECT_EQ(form.CancelB->text(), "1333");
        EXPECT_EQ(form.ExportMeetingL->toolTip(), "1338");
        EXPECT_EQ(form.LenexL->text(), "1367");
        EXPECT_EQ(form.LenexL->toolTip(), "1368");
    }
}

} // namespace
