#include "shell/ProgramCore.h"

#include "foundations/Constants.h"
#include "settings/SettingValues.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The Splash exchange's part of the first start-up stage, run again on the
// same core as a change of language does: the files (and the share's name)
// follow the switch of the moment, and nothing of the run before stays.
TEST(ProgramCore, SplashExchangeFilesFollowTheSwitchEachTimeTheStartUpRuns)
{
    QTemporaryDir dir;
    TRegTools::SetStoreFileName(dir.filePath("Tarvelon.reg"));
    const QString exchange = dir.filePath("Exchange");
    const auto store = [](bool enabled, const QString& folder) {
        TRegTools tools;
        const TSettings defaults;
        settings::SettingValues values(tools, {}, defaults);
        values.writeBool(kSplashExchangeEnabled, enabled);
        values.writeText(kSplashExchangeDirectory, folder);
    };
    TProgramCore core;
    const auto startUp = [&core] {
        core.OpenSettingsStore({});
        core.FindDocumentsFolder();
        core.LoadSettings({});
        core.ResetSplashExchange();
        core.PrepareSplashExchangeFiles();
    };

    // The share's name is read, and its default stored, only while the exchange is on.
    const auto shareNameStored = [&core] {
        return core.Tools->ValueExists(HKEY_CURRENT_USER, kFilesKey, kSplashExchangeShareName);
    };
    store(false, exchange);
    startUp();
    EXPECT_FALSE(shareNameStored());

    store(true, exchange);
    startUp();
    EXPECT_TRUE(QDir(exchange).exists());
    EXPECT_EQ(core.Tools->ReadString(kFilesKey, kSplashExchangeShareName, QString()), QStringLiteral("Tarvelon"));
    EXPECT_EQ(core.SplashExchange.ToSplashFileName, exchange + QStringLiteral("/splash_receive.txt"));
    EXPECT_EQ(core.SplashExchange.FromSplashFileName, exchange + QStringLiteral("/splash_send.txt"));
    core.SplashExchange.ToSplashFile.append(QStringLiteral("STATUS;1;1"));

    store(false, exchange);
    startUp();
    EXPECT_TRUE(core.SplashExchange.ToSplashFileName.isEmpty());
    EXPECT_TRUE(core.SplashExchange.FromSplashFileName.isEmpty());
    EXPECT_TRUE(core.SplashExchange.ToSplashFile.isEmpty());

    core.ReleaseSettingsStore();
    TRegTools::SetStoreFileName(QString());
}

} // namespace
