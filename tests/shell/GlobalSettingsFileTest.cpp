/*
 * Checks how the global settings file is read into a set of absolute paths, how a language change
 * is written back to it, and when a language change may rebuild the windows. The reading tests
 * pass the program and documents folders in as plain strings, so the expected paths do not depend
 * on the machine. The write test reads its result back through readGlobalFiles, so both directions
 * have to agree on the key names.
 */
#include "shell/GlobalSettingsFile.h"
#include "shell/LanguageChangeRules.h"

#include <QFile>

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(GlobalSettingsFile, MissingValuesGiveTheProgramFolderDefaults)
{
    QTemporaryDir dir;
    // With no file to read, the help file, the zip folder and the library fall back to the program
    // folder, while the language and report entries stay empty.
    const GlobalFiles files = readGlobalFiles(TIniFile(dir.filePath("missing.ini")), "/opt/tarvelon", "/home/u/Documents");
    EXPECT_EQ(files.LanguageFileName, QString());
    EXPECT_EQ(files.HelpFileName, QStringLiteral("/opt/tarvelon/Tarvelon-BE.chm"));
    EXPECT_EQ(files.ZipDLLDirectory, QStringLiteral("/opt/tarvelon/"));
    EXPECT_EQ(files.SkorvidFileName, QStringLiteral("/opt/tarvelon/libSkorvid.so"));
    EXPECT_EQ(files.PrintHeatResultReportFileName, QString());
    // An empty report entry is completed here, from the documents folder and the template's own
    // name; a given path is returned as it is.
    EXPECT_EQ(defaultReportTemplate(files.PrintHeatResultReportFileName, "PrintResultHeat-EN.fr3", "/home/u/Documents"),
              QStringLiteral("/home/u/Documents/Tarvelon/Reports/PrintResultHeat-EN.fr3"));
    EXPECT_EQ(defaultReportTemplate("/x/own.fr3", "PrintResultHeat-EN.fr3", "/home/u/Documents"),
              QStringLiteral("/x/own.fr3"));
}

TEST(GlobalSettingsFile, GivenPathsBecomeAbsolute)
{
    QTemporaryDir dir;
    TIniFile ini(globalSettingsFileName(dir.path()));
    // Backslashes count as folder separators, so the expected path has forward slashes throughout.
    ini.WriteString("Files", "LanguageFileName", "Languages\\Deutsch.lng");
    // Joined to /opt/tarvelon, the two dots drop the last folder and the single dot disappears,
    // which leaves /opt/lib/libSkorvid.so.
    ini.WriteString("Files", "SkorvidFileName", "../lib/./libSkorvid.so");
    ini.WriteString("Files", "ZipDLLDirectory", "/usr/lib/zip");
    // A bare report name is resolved against Tarvelon/Reports in the documents folder, unlike the
    // other entries, which start from the program folder.
    ini.WriteString("Files", "PrintEventResultReportFileName", "Event-DE.fr3");
    // A value of blanks alone counts as missing and gives the default help file.
    ini.WriteString("Files", "HelpFileName", "  ");
    const GlobalFiles files = readGlobalFiles(ini, "/opt/tarvelon", "/home/u/Documents");
    EXPECT_EQ(files.LanguageFileName, QStringLiteral("/opt/tarvelon/Languages/Deutsch.lng"));
    EXPECT_EQ(files.SkorvidFileName, QStringLiteral("/opt/lib/libSkorvid.so"));
    EXPECT_EQ(files.ZipDLLDirectory, QStringLiteral("/usr/lib/zip/"));
    EXPECT_EQ(files.PrintEventResultReportFileName, QStringLiteral("/home/u/Documents/Tarvelon/Reports/Event-DE.fr3"));
    EXPECT_EQ(files.HelpFileName, QStringLiteral("/opt/tarvelon/Tarvelon-BE.chm"));
}

TEST(GlobalSettingsFile, ANewLanguageIsStoredWithItsHelpFileAndTemplates)
{
    QTemporaryDir dir;
    TIniFile ini(globalSettingsFileName(dir.path()));
    ini.WriteString("Files", "SkorvidFileName", "/opt/lib/libSkorvid.so");
    // The members are filled by position: help file, team event, event, heat.
    const language::TLanguageFiles files{"/l/Tarvelon-BD.chm", "/r/PrintResultTeamEvent-DE.fr3",
                                         "/r/PrintResultEvent-DE.fr3", "/r/PrintResultHeat-DE.fr3"};
    ASSERT_TRUE(writeLanguageFiles(ini, "/l/Deutsch.lng", files));

    const GlobalFiles read = readGlobalFiles(ini, "/opt/tarvelon", dir.path());
    EXPECT_EQ(read.LanguageFileName, QStringLiteral("/l/Deutsch.lng"));
    EXPECT_EQ(read.HelpFileName, files.HelpFileName);
    EXPECT_EQ(read.PrintTeamEventResultReportFileName, files.PrintTeamEventResultReportFileName);
    EXPECT_EQ(read.PrintEventResultReportFileName, files.PrintEventResultReportFileName);
    EXPECT_EQ(read.PrintHeatResultReportFileName, files.PrintHeatResultReportFileName);
    EXPECT_EQ(read.SkorvidFileName, QStringLiteral("/opt/lib/libSkorvid.so")) << "other keys stay";
    // Five keys come from writeLanguageFiles, the language file and its four companions, and the
    // sixth is the library entry written before.
    EXPECT_EQ(ini.ReadSection("Files").size(), 6);

    // A settings file that cannot be written says so.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path leads through a plain file as if it were a folder, so the settings file cannot be
    // created there.
    TIniFile unwritable(dir.filePath("blocked/GlobalSettingsTarvelon.ini"));
    EXPECT_FALSE(writeLanguageFiles(unwritable, "/l/Deutsch.lng", files));
}

TEST(LanguageChangeRules, NoRebuildWhileAHeatRunsOrFirmwareIsSent)
{
    // A running heat forbids the restart whatever the link is doing, and a firmware update forbids
    // it even when the race is stopped.
    const struct {
        TControllerState race;
        TComState link;
        bool allowed;
    } cases[] = {
        {TControllerState::Undefined, TComState::ComUndefined, true},
        {TControllerState::ReadyForStart, TComState::Operational, true},
        {TControllerState::RaceStopped, TComState::WaitingForSync, true},
        {TControllerState::RunningHeat, TComState::Operational, false},
        {TControllerState::RunningHeat, TComState::ComUndefined, false},
        {TControllerState::RaceStopped, TComState::FirmwareUpdate, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageRestartAllowed(c.race, c.link), c.allowed)
            << static_cast<int>(c.race) << " " << static_cast<int>(c.link);
}
