/*
 * Tests what OK in the network settings dialog does, without the dialog. currentNetworkSettings
 * reads a choice from the host, the store and the record; a test changes some fields, and
 * applyNetworkSettings carries the choice out. The result is checked in three places: the settings
 * record, the values in a store file of the test's own, and the calls noted by a host that stands
 * in for the running program. Since most cases depend on what has changed, the store and the live
 * boards have to be prepared before the current choice is read.
 */
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "settings/NetworkSettingsApply.h"
#include "settings/NetworkSettingsUnit.h"
#include "settings/SettingsTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace {

using settings::CameraList;
using settings::CameraSettings;
using settings::NetworkSettingsChoice;
using settings::TextBoardSetting;

// Records every call; boards listed in `live` run and report their address
// trimmed, as a board that takes an address does.
class RecordingNetworkHost final : public settings::NetworkSettingsHost {
public:
    // The answer tells whether the exchange can run: for a missing folder applyNetworkSettings has
    // to switch it off in the record, in the store and at the host.
    bool setSplashFolder(const QString& folder) override
    {
        calls << "splash folder " + folder;
        return !folder.isEmpty() && QFileInfo(folder).isDir();
    }
    // The flag is noted as 0 or 1, which is the form the expected lists use.
    void setSplashExchangeRunning(bool running) override { calls << QStringLiteral("splash running %1").arg(running); }
    void setHyTekAutoImport(bool running) override { calls << QStringLiteral("hytek timer %1").arg(running); }
    void setScoreboardStartListFile(const QString& fileName) override { calls << "scoreboard file " + fileName; }
    void switchDisplayLibrary(bool on) override { calls << QStringLiteral("display library %1").arg(on); }
    void sendDisplayLibraryDestination() override { calls << QStringLiteral("display destination"); }
    // Only the number of cameras goes into the call list; the list itself is kept so that a test
    // can compare it with the choice.
    void rebuildCameras(const CameraList& list) override
    {
        calls << QStringLiteral("cameras %1").arg(list.cameras.size());
        cameras = list;
    }
    // No value means that the board isn't set up in the program, and its settings then come from
    // the store.
    std::optional<TextBoardSetting> textBoard(int board) override
    {
        const auto found = live.find(board);
        return found == live.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<TextBoardSetting> applyTextBoard(int board, const TextBoardSetting& setting) override
    {
        // The lookup comes before the call is noted, so a board that isn't live leaves no trace in
        // `calls`. The returned setting may differ from the one passed in, because the address is
        // trimmed.
        const auto found = live.find(board);
        if (found == live.end())
            return std::nullopt;
        calls << "board " + settings::textBoardSize(board);
        found->second = {setting.enabled, setting.address.trimmed(), setting.raceMode};
        return found->second;
    }

    // Calls are kept in the order they came, because some tests compare the whole sequence.
    QStringList calls;
    CameraList cameras;
    // The key is the board's index in the dialog's order, as used by textBoardSize. The map starts
    // empty, so a test without boards works on stored values alone.
    std::map<int, TextBoardSetting> live;
};

class NetworkSettingsOk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The file name is static and therefore also reaches `store`, which was constructed before
        // SetUp runs.
        TRegTools::SetStoreFileName(storeFile());
        // This folder exists, so the exchange is refused only in a test that chooses another one.
        record.SplashExchangeDirectory = dir.path();
        record.HyTekExchangeShareName = dir.path();
    }
    // The name is reset before the temporary folder goes away, so that later tests don't use a
    // path inside it.
    void TearDown() override { TRegTools::SetStoreFileName(QString()); }

    QString storeFile() const { return dir.filePath(QStringLiteral("Tarvelon.reg")); }
    QStringList names(const QString& key)
    {
        QStringList names;
        store.GetValueNames(HKEY_CURRENT_USER, key, names);
        // Sorted because the tests compare which names exist, not the order the store lists them
        // in.
        names.sort();
        return names;
    }
    void apply(const NetworkSettingsChoice& chosen) { settings::applyNetworkSettings(host, store, record, chosen); }

    // Declared first and so destroyed last, after the store and the host that work with paths
    // inside it.
    QTemporaryDir dir;
    TRegTools store;
    TSettings record;
    RecordingNetworkHost host;
};

// OK without a change writes every value it owns again, except an empty share
// name, the unchanged scoreboard file, "Use Skorvid" and, with no camera
// key, the recording switches.
TEST_F(NetworkSettingsOk, AnUnchangedOkRewritesWhatItOwns)
{
    const NetworkSettingsChoice shown = settings::currentNetworkSettings(host, store, record);
    ASSERT_TRUE(shown.splashShareName.isEmpty());
    // With the file gone, the names found afterwards are those written by the OK. The exception is
    // "Use Skorvid", put back by hand with 1 so that the switch counts as unchanged.
    QFile::remove(storeFile());
    store.WriteInteger(kSettingsKey, kUseSkorvid, 1);
    host.calls.clear();

    apply(shown);

    QStringList settingsNames{kAutomaticImportFromSplash, kSplashExchangeEnabled, kSplashSendStatusAutomatic,
                              kSplashAskForAllNamesAfterImportAutomatic, kUseSkorvid, kSkorvidBroadcast,
                              kSkorvidDelayTimeForLaneTime, kSkorvidDelayTimeForReactionTime};
    // Three values are stored for each text board, even though no board is live in this test.
    for (int board = 0; board < settings::kTextBoardCount; ++board)
        for (const char* what : {"enabled", "IP", "Racemode"})
            settingsNames << QStringLiteral("VEXL %1 %2").arg(settings::textBoardSize(board), QLatin1String(what));
    settingsNames.sort();
    EXPECT_EQ(names(kSettingsKey), settingsNames);
    QStringList filesNames{kSplashExchangeDirectory, kHyTekAutoImport, kHyTekAutoResult, kHyTekExchangeShareName,
                           kHyTekScheduleFile, kHyTekTimesFormat};
    filesNames.sort();
    EXPECT_EQ(names(kFilesKey), filesNames);
    // Without a camera the key isn't created, which is also why the recording switches are
    // missing.
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, kFotrakKey));
    // The library is neither loaded nor released, only pointed again.
    EXPECT_EQ(host.calls, (QStringList{"splash folder " + dir.path(), "splash running 0", "hytek timer 0",
                                       "display destination", "cameras 0"}));
    // Reading again after the OK must give the same choice, so a second OK would again change
    // nothing.
    EXPECT_EQ(settings::currentNetworkSettings(host, store, record), shown);
}

TEST_F(NetworkSettingsOk, SplashWithoutItsFolderIsSwitchedOff)
{
    NetworkSettingsChoice chosen = settings::currentNetworkSettings(host, store, record);
    chosen.splashEnabled = true;
    chosen.splashFolder = dir.filePath(QStringLiteral("missing"));
    apply(chosen);
    EXPECT_FALSE(record.SplashExchangeEnabled);
    // The refused folder is stored in the record all the same; only the switch is turned off.
    EXPECT_EQ(record.SplashExchangeDirectory, chosen.splashFolder);
    EXPECT_EQ(store.ReadInteger(kSettingsKey, kSplashExchangeEnabled, -1), 0);
    EXPECT_TRUE(host.calls.contains("splash running 0"));

    // splashEnabled is still true in `chosen`, so an existing folder is all it takes to turn the
    // exchange on. The share name is written now because it is no longer empty.
    chosen.splashFolder = dir.path();
    chosen.splashShareName = QStringLiteral("Meet");
    apply(chosen);
    EXPECT_TRUE(record.SplashExchangeEnabled);
    EXPECT_EQ(store.ReadInteger(kSettingsKey, kSplashExchangeEnabled, -1), 1);
    EXPECT_EQ(store.ReadString(kFilesKey, kSplashExchangeShareName, QString()), QStringLiteral("Meet"));
    EXPECT_TRUE(host.calls.contains("splash running 1"));
}

TEST_F(NetworkSettingsOk, ANewScoreboardFileGoesToTheImportWhileItRuns)
{
    NetworkSettingsChoice chosen = settings::currentNetworkSettings(host, store, record);
    // The import is switched on in the same OK that brings the new file name, and the name must
    // reach the host already then.
    chosen.hyTekAutoImport = true;
    chosen.hyTekScoreboardFile = QStringLiteral("/meet/startlist.slx");
    apply(chosen);
    EXPECT_EQ(record.HyTekScoreboardFile, chosen.hyTekScoreboardFile);
    EXPECT_EQ(store.ReadString(kFilesKey, kHyTekScoreboardFile, QString()), chosen.hyTekScoreboardFile);
    EXPECT_TRUE(host.calls.contains("hytek timer 1"));
    EXPECT_TRUE(host.calls.contains("scoreboard file /meet/startlist.slx"));

    // Without the automatic import the name is stored but not passed on.
    host.calls.clear();
    chosen.hyTekAutoImport = false;
    // The name has to differ from the stored one, since an unchanged file name isn't written.
    chosen.hyTekScoreboardFile = QStringLiteral("/meet/other.slx");
    apply(chosen);
    EXPECT_EQ(store.ReadString(kFilesKey, kHyTekScoreboardFile, QString()), chosen.hyTekScoreboardFile);
    EXPECT_TRUE(host.calls.filter(QStringLiteral("scoreboard file")).isEmpty());
}

// Only a change of the switch loads or releases the library; "Use Skorvid"
// is written only then.
TEST_F(NetworkSettingsOk, TheDisplayLibrarySwitchActsOnlyWhenItChanges)
{
    struct Case {
        int stored;
        bool box;
        QString call;
    };
    // A changed switch leads to the library call, an unchanged one to the destination alone.
    // Stored 1 with the box off gives "display library 0"; stored 1 with the box on only points
    // the library again.
    const Case cases[] = {
        {1, true, "display destination"},
        {1, false, "display library 0"},
        {0, true, "display library 1"},
        {0, false, "display destination"},
    };
    for (const Case& c : cases) {
        // Written before the choice is read, so that the stored state is the one the box is
        // compared with.
        store.WriteInteger(kSettingsKey, kUseSkorvid, c.stored);
        NetworkSettingsChoice chosen = settings::currentNetworkSettings(host, store, record);
        chosen.displayLibraryOn = c.box;
        chosen.laneTimeDelaySeconds = 3;
        chosen.reactionTimeDelaySeconds = 2;
        host.calls.clear();
        apply(chosen);
        // The filter catches both kinds of display call, so a list with one element also proves
        // that the other kind didn't happen.
        EXPECT_EQ(host.calls.filter(QStringLiteral("display")), QStringList{c.call}) << c.stored << c.box;
        EXPECT_EQ(store.ReadInteger(kSettingsKey, kUseSkorvid, -1), c.box ? 1 : 0);
        // Whole seconds are stored in units of 1/10000 s: 3 becomes 30000.
        EXPECT_EQ(store.ReadInteger(kSettingsKey, kSkorvidDelayTimeForLaneTime, -1), 30000);
        EXPECT_EQ(store.ReadInteger(kSettingsKey, kSkorvidDelayTimeForReactionTime, -1), 20000);
    }
}

TEST_F(NetworkSettingsOk, CamerasCutFromFiveToThreeLeaveNoValuesOfTheOthers)
{
    CameraList five;
    for (int n = 1; n <= 5; ++n) {
        CameraSettings camera;
        camera.host = QStringLiteral("10.0.0.%1").arg(n);
        camera.fromLane = n;
        camera.toLane = n;
        five.cameras << camera;
    }
    // Writes the values of five numbered cameras, so that the OK with three has something to
    // remove.
    settings::storeCameraList(store, five);
    // Port, time-out and reconnection are set up in the store only.
    store.WriteInteger(kFotrakKey, QStringLiteral("Fotrak PC Port 2"), 9000);
    // Camera 2 stays and camera 5 goes, so the first port has to survive the OK and the second has
    // to disappear.
    store.WriteInteger(kFotrakKey, QStringLiteral("Fotrak PC Port 5"), 9000);

    NetworkSettingsChoice chosen = settings::currentNetworkSettings(host, store, record);
    ASSERT_EQ(chosen.cameras.cameras.size(), 5);
    EXPECT_EQ(chosen.cameras.cameras[1].port, 9000);
    chosen.cameras.cameras.resize(3);
    // The list counts from 0 and the value names from 1, so index 2 is "Fotrak Main Side 3".
    chosen.cameras.cameras[2].mainSide = false;
    apply(chosen);

    EXPECT_EQ(host.cameras, chosen.cameras);
    for (const QString& name : names(kFotrakKey)) {
        // The camera number is the last word of the name. A name that doesn't end in a number,
        // such as a recording switch, gives 0 and passes the check.
        const int number = name.section(QLatin1Char(' '), -1).toInt();
        EXPECT_LE(number, 3) << name.toStdString();
    }
    // The port was set only in the store; it survives because it was read into the choice and
    // written back from there.
    EXPECT_EQ(store.ReadInteger(kFotrakKey, QStringLiteral("Fotrak PC Port 2"), -1), 9000);
    EXPECT_EQ(store.ReadInteger(kFotrakKey, QStringLiteral("Fotrak Main Side 3"), -1), 0);
    // The camera key exists now: the recording switches are stored.
    EXPECT_TRUE(store.ValueExists(HKEY_CURRENT_USER, kFotrakKey, kFotrakRecordingEnabled));
}

// A running board stores what it holds after taking the dialog's values; a
// board the program has not set up stores the dialog's. The large boards go first.
TEST_F(NetworkSettingsOk, BoardsStoreWhatTheyHold)
{
    // The indices of the boards in the dialog's order; the boards are applied from the end of it,
    // 26x8 before 16x2.
    enum { b16x2, b21x2, b26x2, b26x5, b26x8 };
    host.live[b16x2] = {true, QStringLiteral("192.168.1.16"), 2};
    host.live[b26x8] = {false, QStringLiteral("192.168.1.26"), 1};
    // The 26x5 board isn't live, so its address can only come from this stored value.
    store.WriteString(kSettingsKey, QStringLiteral("VEXL 26x5 IP"), QStringLiteral("192.168.1.5"));

    NetworkSettingsChoice chosen = settings::currentNetworkSettings(host, store, record);
    EXPECT_EQ(chosen.boards[b16x2], host.live[b16x2]);
    EXPECT_EQ(chosen.boards[b26x8], host.live[b26x8]);
    EXPECT_EQ(chosen.boards[b26x5].address, QStringLiteral("192.168.1.5"));

    // Both new addresses carry spaces: the live 16x2 board reports its own trimmed, while that of
    // the 26x5 board is stored with the space.
    chosen.boards[b16x2].address = QStringLiteral(" 192.168.1.17 ");
    chosen.boards[b26x8].enabled = true;
    chosen.boards[b26x5] = {true, QStringLiteral(" 10.1.1.1"), 0};
    host.calls.clear();
    apply(chosen);

    // The anchor matters, because "scoreboard file" contains "board " as well.
    EXPECT_EQ(host.calls.filter(QRegularExpression(QStringLiteral("^board "))),
              (QStringList{"board 26x8", "board 16x2"}));
    EXPECT_EQ(store.ReadString(kSettingsKey, QStringLiteral("VEXL 16x2 IP"), QString()), QStringLiteral("192.168.1.17"));
    EXPECT_EQ(store.ReadInteger(kSettingsKey, QStringLiteral("VEXL 26x8 enabled"), -1), 1);
    // The race mode wasn't touched in the choice, so the 1 that the live board reported is what
    // gets stored.
    EXPECT_EQ(store.ReadInteger(kSettingsKey, QStringLiteral("VEXL 26x8 Racemode"), -1), 1);
    EXPECT_EQ(store.ReadString(kSettingsKey, QStringLiteral("VEXL 26x5 IP"), QString()), QStringLiteral(" 10.1.1.1"));
    // No mode selected stays mode 0.
    EXPECT_EQ(store.ReadInteger(kSettingsKey, QStringLiteral("VEXL 26x5 Racemode"), -1), 0);
}

TEST_F(NetworkSettingsOk, EuroconsultStaysInMemory)
{
    NetworkSettingsChoice chosen = settings::currentNetworkSettings(host, store, record);
    chosen.euroconsultEnabled = true;
    chosen.euroconsultReceivePort = 5000;
    apply(chosen);
    EXPECT_TRUE(record.EuroconsultExchangeEnabled);
    EXPECT_EQ(record.EuroconsultUDPReceivePort, 5000);
    // The record has taken the new values, but neither name may appear in the store, so they last
    // only as long as the record.
    EXPECT_FALSE(store.ValueExists(HKEY_CURRENT_USER, kSettingsKey, kEuroconsultExchangeEnabled));
    EXPECT_FALSE(store.ValueExists(HKEY_CURRENT_USER, kSettingsKey, kEuroconsultUDPReceivePort));
}

} // namespace
