/*
 * The settings table is tested against a store file in a temporary folder: defaults, ranges, the
 * round trip of values, and the camera list. Two ways into the store are compared, the record
 * filled by loadSettings and SettingValues, which reads and writes single values by name. Reading
 * is not free of side effects, since some missing values are written back with their defaults, so
 * several tests depend on what was stored before the first load. The table drives the broad tests,
 * which means a new row is covered by them without further code.
 */
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "settings/CameraSettings.h"
#include "settings/SettingValues.h"
#include "settings/SettingsLoader.h"
#include "settings/SettingsTable.h"
#include "settings/SettingsWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace settings;

namespace {

// The paths are spelled out, so a test that writes through them and reads through the settings
// code fails if the code uses another key.
const QString kS = QStringLiteral("Software\\Orsk-Timing\\Tarvelon\\Settings");
const QString kC = QStringLiteral("Software\\Orsk-Timing\\Tarvelon\\Settings\\Fotrak");
const QString kF = QStringLiteral("Software\\Orsk-Timing\\Tarvelon\\Files");
const QString kBroadcast = QStringLiteral("192.168.1.255");

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The store's file name must be set before the first access; load() and reg both go
        // through it.
        TRegTools::SetStoreFileName(dir.filePath(QStringLiteral("config/Tarvelon.reg")));
        environment.documentsDir = dir.filePath(QStringLiteral("Documents"));
        environment.broadcastAddress = [] { return kBroadcast; };
        // QRect takes x, y, width and height, so the class form below has left 40, top 30 and
        // width 320.
        environment.mainWindow = QRect(0, 0, 1024, 700);
        environment.classForm = QRect(40, 30, 320, 480);
    }
    // The file name is static and outlives the fixture, so it is cleared before the temporary
    // folder is removed.
    void TearDown() override { TRegTools::SetStoreFileName(QString()); }

    // Each call reads the store afresh, which lets the tests use it as a restart of the program.
    // It may add missing defaults to the store.
    TSettings load() { return loadSettings(reg, environment); }

    bool exists(const SettingDefinition& row, const QString& name)
    {
        return reg.ValueExists(HKEY_CURRENT_USER, keyPath(row.key), name);
    }

    // The stored value of a row, read without writing anything back.
    QVariant stored(const SettingDefinition& row, const QString& name)
    {
        // An invalid QVariant marks a missing value, which the fallbacks passed below could not be
        // told apart from.
        if (!exists(row, name))
            return {};
        const QString key = keyPath(row.key);
        switch (row.type) {
        // A Bool is kept as an integer in the store and is returned as one, so comparisons work
        // with 0 and 1.
        case SettingType::Integer:
        case SettingType::Bool:
            return reg.ReadInteger(key, name, 0);
        case SettingType::Float:
            return reg.ReadFloat(key, name, 0.0f);
        case SettingType::Text:
            return reg.ReadString(key, name, QString());
        }
        return {};
    }

    QTemporaryDir dir;
    TRegTools reg;
    SettingsEnvironment environment;
};

// A value other than the row's default and inside its documented range.
QVariant otherValue(const SettingDefinition& row, const QVariant& fallback, int salt)
{
    switch (row.type) {
    case SettingType::Integer: {
        // Without a range the value moves up by 3 plus the salt: -1 with salt 1 gives 3.
        const int value = fallback.toInt() + 3 + salt;
        if (!row.hasRange)
            return value;
        // Within a range the value moves up by one and wraps from the maximum to the minimum. For
        // 1 to 32, a default of 8 gives 9 and 32 gives 1 + 32 % 32 = 1. The range needs at least
        // two values for the result to differ; the salt plays no part.
        const int inRange = row.minimum + (fallback.toInt() - row.minimum + 1) % (row.maximum - row.minimum + 1);
        return inRange;
    }
    case SettingType::Bool:
        return fallback.toInt() != 0 ? 0 : 1;
    case SettingType::Float:
        // The value is fixed, so it differs from the default only as long as no Float row defaults
        // to 25.
        return 25.0f;
    case SettingType::Text:
        return QStringLiteral("value %1").arg(salt);
    }
    return {};
}

// Filling in the defaults leaves stored values alone, also one of another
// type: its reader reports that one when it needs it.
TEST_F(SettingsTest, FillingInDefaultsKeepsWhatIsStored)
{
    // A number is put where a text belongs, so the filling must go by the value's existence and
    // not try to read it as text.
    reg.WriteInteger(kFilesKey, kUsedDatabase, 5);
    reg.WriteInteger(kSettingsKey, kLastHeatID, 12);
    const TSettings record = load();
    EXPECT_NO_THROW(writeMissingDefaults(reg, environment, record));
    EXPECT_EQ(reg.ReadInteger(kFilesKey, kUsedDatabase, 0), 5);
    EXPECT_EQ(reg.ReadInteger(kSettingsKey, kLastHeatID, 0), 12);
    // A value that was missing has been added, which proves that the filling ran and did not just
    // skip everything.
    EXPECT_TRUE(exists(*findSetting(kLastMeetID), kLastMeetID));
}

TEST_F(SettingsTest, AnEmptyStoreFillsItselfWithEveryDefault)
{
    // The record is loaded first because some defaults are worked out from it.
    const TSettings record = load();
    writeMissingDefaults(reg, environment, record);

    // The record's own initial values and the table agree, with the defaults that
    // follow the documents folder and the machine filled in.
    TSettings expected;
    const QString exchange = environment.documentsDir + QStringLiteral("/Tarvelon/Exchange");
    expected.SplashExchangeDirectory = exchange;
    expected.HyTekExchangeShareName = exchange;
    expected.HyTekScheduleFile = exchange + QStringLiteral("/generic.sch");
    expected.HyTekScoreboardFile = exchange + QStringLiteral("/startlist.slx");
    // The record carries the broadcast address even though the store gets no entry for it.
    expected.EuroconsultManualIP = kBroadcast;
    EXPECT_EQ(record, expected);

    // Every value of the settings and files keys now stands in the store with
    // its default, except the empty texts, the manual Euroconsult address,
    // which is not read while the automatic address is on, and the Splash
    // share's name, read only while the exchange is on.
    QStringList missing;
    for (const SettingDefinition& row : settingsTable()) {
        // Camera rows are name stems that need a camera number, so their plain names cannot be
        // looked up.
        if (row.key == SettingKey::Cameras)
            continue;
        if (!exists(row, row.name)) {
            missing << row.name;
            continue;
        }
        EXPECT_EQ(stored(row, row.name), resolveDefault(row, environment, record)) << row.name.toStdString();
    }
    // The comparison includes the order, which is that of the table.
    EXPECT_EQ(missing, (QStringList{QStringLiteral("Euroconsult manual IP"), QStringLiteral("Record List 0"),
                                    QStringLiteral("Record List 1"), QStringLiteral("Record List 2"),
                                    QStringLiteral("Used Database"), QStringLiteral("Splash Exchange Share Name")}));
    EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, kC)) << "reading does not create the camera key";

    // Defaults that follow something else than a fixed number.
    struct Case {
        const char* name;
        QVariant value;
    };
    // The window defaults come from the two rectangles set in SetUp: 1024 by 700 for the main
    // window, and left 40, top 30, width 320 for the class form.
    const Case cases[] = {
        {"Pool Length", 50.0f},
        {"Control Window State", 0},
        {"Control Window Width", 1024},
        {"Control Window Height", 700},
        {"Class Form Window Top", 30},
        {"Class Form Window Left", 40},
        {"Class Form Window Width", 320},
        {"Skorvid Delay time for Reaction Time", 50000},
        {"Skorvid Delay time for Lane Time", 50000},
        {"WinGrodan last Exchange File", exchange + QStringLiteral("/StartList.txt")},
        {"Lumar Text for Intermission Control", QStringLiteral(" V:OR.U \n R:ud.uv\n A:SC.S ")},
        {"Class Form Font name", QStringLiteral("LcdD")},
        {"Last Heat ID", -1},
        {"Euroconsult automatic IP", 1},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(stored(*findSetting(name), name), c.value) << c.name;
    }
}

TEST_F(SettingsTest, DocumentedRangesAreAppliedInMemoryOnly)
{
    struct Case {
        const char* name;
        int stored;
        int inMemory;
    };
    // Values beyond a limit are pulled to it: 40 lanes read as 32 and 0 lanes as 1. The last row
    // shows a value that passes unchanged. A repeated name simply overwrites the stored value of
    // the round before.
    const Case cases[] = {
        {"Number of Lanes", 40, 32},
        {"Number of Lanes", 0, 1},
        {"Count Lanes from", 5, 1},
        {"Count Lanes from", -1, 0},
        {"Precision Touchpads", 0, 1},
        {"Display digits", 9, 8},
        {"Frequency of start signal", 100, 200},
        {"Take manual automatic time", 12000, 9999},
        {"Euroconsult UDP Receive Port", 5000, 5000},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const SettingDefinition& row = *findSetting(name);
        reg.WriteInteger(keyPath(row.key), name, c.stored);
        const TSettings record = load();
        // Both ways of reading have to apply the same limits, first the record's field and then
        // the value by name.
        EXPECT_EQ(fieldValue(row, record).toInt(), c.inMemory) << c.name << " " << c.stored;
        SettingValues values(reg, environment, record);
        EXPECT_EQ(values.readInteger(name), c.inMemory) << c.name << " by name";
        // The raw number is read past the settings code: after storing 40 the store must still
        // hold 40, although 32 is in use.
        EXPECT_EQ(stored(row, name).toInt(), c.stored) << c.name << " stays in the store";
    }
}

TEST_F(SettingsTest, ABoolIsTrueWhenNotZeroAndTheSettingsOkStoresItAsOne)
{
    // 7 stands for any number other than 0, and 40 lies above the limit of 32 lanes.
    reg.WriteInteger(kS, QStringLiteral("Monitor Lap Times"), 7);
    reg.WriteInteger(kS, QStringLiteral("Beep if Time received"), 7);
    reg.WriteInteger(kS, QStringLiteral("Number of Lanes"), 40);

    TSettings record = load();
    EXPECT_TRUE(record.MonitorLapTimes);
    EXPECT_TRUE(record.BeepIfTimeReceived);

    storeSettingsDialogFields(reg, record);
    // The fallback -5 matches none of the expected values, so a missing entry cannot pass as a
    // stored one.
    EXPECT_EQ(reg.ReadInteger(kS, QStringLiteral("Monitor Lap Times"), -5), 1);
    EXPECT_EQ(reg.ReadInteger(kS, QStringLiteral("Beep if Time received"), -5), 7) << "not the dialog's field";
    // The limit applied on loading reaches the store only now, when the record is written: 40 has
    // become 32.
    EXPECT_EQ(reg.ReadInteger(kS, QStringLiteral("Number of Lanes"), -5), 32) << "the OK stores the record's lanes";
}

TEST_F(SettingsTest, TheSettingsOkStoresExactlyItsOwnFields)
{
    TSettings defaults = load();
    TSettings changed = defaults;
    for (const SettingDefinition& row : settingsTable()) {
        // Every field is given a value unlike its default, so a field that comes back with the
        // default was not stored.
        if (row.isRecordField())
            setFieldValue(row, changed, otherValue(row, fieldValue(row, defaults), 1));
    }
    storeSettingsDialogFields(reg, changed);

    // Every field comes back changed except those that other dialogs, the
    // start-up or nobody store.
    const TSettings reloaded = load();
    QStringList unchanged;
    for (const SettingDefinition& row : settingsTable()) {
        if (!row.isRecordField())
            continue;
        // The fields fall into two groups: still at the default means not stored on OK; otherwise
        // the value must be exactly the changed one.
        if (fieldValue(row, reloaded) == fieldValue(row, defaults))
            unchanged << row.name;
        else
            EXPECT_EQ(fieldValue(row, reloaded), fieldValue(row, changed)) << row.name.toStdString();
    }
    // The names stand in table order, since the lists are compared in order. A new record field
    // that the OK does not store must be added here at its place in the table.
    const QStringList notStoredOnOk = {
        kPrecisionRuntime, kCalypsoBaudrate, kColoradoBaudrate, kDebugFilterLifeTicker, kBeepIfTimeReceived,
        kBeepIfTaktorIsNotConnected, kBeepOnTouchesWarning, kBeepOnDifftimeWarning, kWarnOnTooManyLanesInPool,
        kUseSBACommand, kIncreaseTouchesOnManualButton, kTimeInSecondsMode, kEndHeatAutomatic,
        kJumpToNextHeatAfterEndHeatAutomatic, kNumberOfHeatsAheadForAssemblyArea, kNewLanesEnabledByDefault,
        kTimeToWaitForLaneOrientedLayoutAfterStart, kSplashExchangeDirectory, kAutomaticImportFromSplash,
        kSplashExchangeEnabled, kSplashSendStatusAutomatic, kSplashAskForAllNamesAfterImportAutomatic,
        kAutomaticImportFromEuroconsult, kEuroconsultExchangeEnabled, kEuroconsultSendStatusAutomatic,
        kEuroconsultUDPReceivePort, kEuroconsultUDPSendPort, kEuroconsultManualIP, kSendResultIfHeatIsFinished,
        kSendStatusToDisplayBoard, kHyTekAutoImport, kHyTekAutoResult, kHyTekTimesFormat, kHyTekExchangeShareName,
        kHyTekScheduleFile, kHyTekScoreboardFile, kShowPrintingDialog, kSetQuibBibFromEventAndHeat, kRecordList0,
        kRecordList1, kRecordList2,
    };
    EXPECT_EQ(unchanged, notStoredOnOk);

    // A negative console port leaves the stored port alone.
    const int storedPort = changed.TimingComPort;
    changed.TimingComPort = -1;
    storeSettingsDialogFields(reg, changed);
    EXPECT_EQ(load().TimingComPort, storedPort);
}

TEST_F(SettingsTest, EveryValueSurvivesSaveAndReload)
{
    const TSettings defaults = load();
    TSettings changed = defaults;
    for (const SettingDefinition& row : settingsTable()) {
        if (row.isRecordField())
            setFieldValue(row, changed, otherValue(row, fieldValue(row, defaults), 2));
    }
    // Storing field by field also reaches the fields that the dialog's OK leaves out.
    for (const SettingDefinition& row : settingsTable()) {
        if (row.isRecordField())
            storeField(reg, changed, row.name);
    }

    SettingValues values(reg, environment, defaults);
    QHash<QString, QVariant> written;
    for (const SettingDefinition& row : settingsTable()) {
        // Rows without a field in the record can be reached only by name, so they are written
        // through SettingValues.
        if (row.isRecordField())
            continue;
        // Camera rows are written for camera 1. Their texts include the host, and that is what
        // makes the camera list below find one camera.
        const QString name = row.perCamera ? cameraValueName(row.name, 1) : row.name;
        const QVariant value = otherValue(row, resolveDefault(row, environment, defaults), 3);
        switch (row.type) {
        case SettingType::Integer:
        case SettingType::Bool:
            values.writeInteger(name, value.toInt());
            break;
        case SettingType::Float:
            values.writeFloat(name, value.toFloat());
            break;
        case SettingType::Text:
            values.writeText(name, value.toString());
            break;
        }
        written.insert(name, value);
    }
    // The switch defaults to 1, so its other value is 0. If it stayed on, loading would not read
    // the manual address and the record could not match.
    ASSERT_EQ(written.value(QStringLiteral("Euroconsult automatic IP")), 0) << "so the manual address is read";

    const TSettings reloaded = load();
    EXPECT_EQ(reloaded, changed);
    // The values are read back with the reloaded record, so nothing depends on the record used for
    // writing.
    SettingValues reread(reg, environment, reloaded);
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const SettingDefinition& row = *findSetting(it.key());
        // The reader has to fit the row's type, because asking for the wrong one throws.
        const QVariant back = row.type == SettingType::Text    ? QVariant(reread.readText(it.key()))
                              : row.type == SettingType::Float ? QVariant(reread.readFloat(it.key()))
                                                               : QVariant(reread.readInteger(it.key()));
        EXPECT_EQ(back, it.value()) << it.key().toStdString();
    }
    const CameraList cameras = readCameraList(reg, reloaded);
    // No host was stored for camera 2, so the list ends after one.
    ASSERT_EQ(cameras.cameras.size(), 1);
    EXPECT_EQ(cameras.cameras[0].port, written.value(QStringLiteral("Fotrak PC Port 1")).toInt());
}

TEST_F(SettingsTest, TheEuroconsultAddressFollowsTheAutomaticSwitch)
{
    // With the switch at its default the address comes from the environment, and the store stays
    // untouched.
    EXPECT_EQ(load().EuroconsultManualIP, kBroadcast);
    EXPECT_FALSE(reg.ValueExists(HKEY_CURRENT_USER, kS, QStringLiteral("Euroconsult manual IP")));

    reg.WriteInteger(kS, QStringLiteral("Euroconsult automatic IP"), 0);
    EXPECT_EQ(load().EuroconsultManualIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(reg.ReadString(kS, QStringLiteral("Euroconsult manual IP"), QString()), QStringLiteral("127.0.0.1"));

    reg.WriteString(kS, QStringLiteral("Euroconsult manual IP"), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(load().EuroconsultManualIP, QStringLiteral("10.0.0.7"));
}

TEST_F(SettingsTest, TheHyTekFilesDefaultIntoTheFolderJustRead)
{
    // Only the folder and one of the two files are stored. The missing schedule file must be built
    // from this folder, not from the documents folder, which requires the folder to be read first.
    reg.WriteString(kF, QStringLiteral("Hy-Tek Exchange Share Name"), QStringLiteral("/srv/hytek"));
    reg.WriteString(kF, QStringLiteral("Hy-Tek scoreboard file"), QStringLiteral("/tmp/mine.slx"));
    const TSettings record = load();
    EXPECT_EQ(record.HyTekScheduleFile, QStringLiteral("/srv/hytek/generic.sch"));
    EXPECT_EQ(record.HyTekScoreboardFile, QStringLiteral("/tmp/mine.slx"));
    // The derived path is stored as well, so it stays fixed if the folder is changed later.
    EXPECT_EQ(reg.ReadString(kF, QStringLiteral("Hy-Tek schedule file"), QString()), QStringLiteral("/srv/hytek/generic.sch"));
}

TEST_F(SettingsTest, ValuesAreFoundByTheirExactNameOnly)
{
    const TSettings record = load();
    SettingValues values(reg, environment, record);

    // The spelling belongs to the stored name and must be kept; the first of the unknown names
    // below shows that another spelling is not found.
    EXPECT_TRUE(values.readBool(QStringLiteral("Fotrak reocding enabled")));
    // 12 is a valid camera number, so the default port is returned and, as the next line shows,
    // also written.
    EXPECT_EQ(values.readInteger(QStringLiteral("Fotrak PC Port 12")), 8888);
    EXPECT_TRUE(reg.ValueExists(HKEY_CURRENT_USER, kC, QStringLiteral("Fotrak PC Port 12")));

    // The names fail by spelling, letter case, a trailing blank, a missing blank, a number outside
    // 1 to 32, a leading zero or no number.
    const char* unknown[] = {
        "Fotrak recording enabled", "number of lanes", "Number of Lanes ", "Fotrak PC Port12",
        "Fotrak PC Port 33",        "Fotrak PC Port 0", "Fotrak PC Port 012", "Fotrak PC Port ",
    };
    for (const char* name : unknown)
        EXPECT_THROW(values.readInteger(QString::fromLatin1(name)), ESettingsError) << name;
    // The name exists, but its value is an integer, so reading it as text is refused.
    EXPECT_THROW(values.readText(QStringLiteral("Number of Lanes")), ESettingsError);
    EXPECT_THROW(storeField(reg, record, QStringLiteral("Hint pause")), ESettingsError);

    // Names stay unique, so each one reaches one value.
    QSet<QString> seen;
    for (const SettingDefinition& row : settingsTable()) {
        EXPECT_FALSE(seen.contains(row.name)) << row.name.toStdString();
        seen.insert(row.name);
    }
}

TEST_F(SettingsTest, TheCameraListEndsAtTheFirstMissingHost)
{
    TSettings record;
    // Counting from 0 with 8 lanes makes 7 the last lane, 0 + 8 - 1.
    record.CountLanesFrom = 0;
    record.NumberOfLanes = 8;

    EXPECT_TRUE(readCameraList(reg, record).cameras.isEmpty());
    EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, kC)) << "no key, nothing read or written";

    reg.WriteString(kC, QStringLiteral("Fotrak PC Host 1"), QStringLiteral("10.0.0.1"));
    // Host 2 is left out on purpose: the list must stop at the gap and not pick up camera 3.
    reg.WriteString(kC, QStringLiteral("Fotrak PC Host 3"), QStringLiteral("10.0.0.3"));
    reg.WriteInteger(kC, QStringLiteral("Fotrak reocding enabled"), 0);
    const CameraList list = readCameraList(reg, record);
    ASSERT_EQ(list.cameras.size(), 1);
    EXPECT_FALSE(list.recordingEnabled);
    // Only the host and the lanes are set; the rest must equal the initial values of
    // CameraSettings.
    CameraSettings expected;
    expected.host = QStringLiteral("10.0.0.1");
    expected.fromLane = 0;
    expected.toLane = 7;
    EXPECT_EQ(list.cameras[0], expected);
    EXPECT_EQ(reg.ReadInteger(kC, QStringLiteral("Fotrak to Lane 1"), -1), 7) << "written back";
    // Camera 3 was not read at all, otherwise its default port would have been written.
    EXPECT_FALSE(reg.ValueExists(HKEY_CURRENT_USER, kC, QStringLiteral("Fotrak PC Port 3")));

    // The gap is closed and one host too many is added; reading stops at 32.
    for (int n = 1; n <= 33; ++n)
        reg.WriteString(kC, cameraValueName(QStringLiteral("Fotrak PC Host "), n), QStringLiteral("h%1").arg(n));
    EXPECT_EQ(readCameraList(reg, record).cameras.size(), 32);
}

TEST_F(SettingsTest, StoringAShorterCameraListRemovesTheCamerasBeyondIt)
{
    TSettings record;
    CameraList list;
    for (int n = 1; n <= 5; ++n) {
        CameraSettings camera;
        camera.host = QStringLiteral("10.0.0.%1").arg(n);
        camera.fromLane = n;
        camera.toLane = n + 1;
        // The side alternates, so a mix-up between cameras would be noticed.
        camera.mainSide = n % 2 == 0;
        list.cameras.append(camera);
    }
    list.recordOnlyLastTouch = true;
    storeCameraList(reg, list);
    // Port, time-out and reconnection are not the dialog's: a reading fills them in.
    reg.WriteInteger(kC, QStringLiteral("Fotrak PC Port 4"), 9000);
    // The list takes over the port written straight to the store, otherwise the comparison below
    // would fail on it.
    list.cameras[3].port = 9000;
    // This reading also puts the missing defaults of cameras 4 and 5 into the store, so shortening
    // the list has to remove more than the dialog's own values.
    EXPECT_EQ(readCameraList(reg, record), list);

    list.cameras.resize(3);
    storeCameraList(reg, list);
    EXPECT_EQ(readCameraList(reg, record), list);
    QStringList names;
    reg.GetValueNames(HKEY_CURRENT_USER, kC, names);
    // With five cameras at most, a name ending in 4 or 5 can belong only to one of the two that
    // were dropped.
    for (const QString& name : names)
        EXPECT_FALSE(name.endsWith(u'4') || name.endsWith(u'5')) << name.toStdString();
}

} // namespace
