#include "shell/GlobalSettingsFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(GlobalSettingsFile, MissingValuesGiveTheProgramFolderDefaults)
{
    QTemporaryDir dir;
    const GlobalFiles files = readGlobalFiles(TIniFile(dir.filePath("missing.ini")), "/opt/tarvelon", "/home/u/Documents");
    EXPECT_EQ(files.LanguageFileName, QString());
    EXPECT_EQ(files.HelpFileName, QStringLiteral("/opt/tarvelon/Tarvelon-BE.chm"));
    EXPECT_EQ(files.ZipDLLDirectory, QStringLiteral("/opt/tarvelon/"));
    EXPECT_EQ(files.SkorvidFileName, QStringLiteral("/opt/tarvelon/libSkorvid.so"));
    EXPECT_EQ(files.PrintHeatResultReportFileName, QString());
    EXPECT_EQ(defaultReportTemplate(files.PrintHeatResultReportFileName, "PrintResultHeat-EN.fr3", "/home/u/Documents"),
              QStringLiteral("/home/u/Documents/Tarvelon/Reports/PrintResultHeat-EN.fr3"));
    EXPECT_EQ(defaultReportTemplate("/x/own.fr3", "PrintResultHeat-EN.fr3", "/home/u/Documents"),
              QStringLiteral("/x/own.fr3"));
}

TEST(GlobalSettingsFile, GivenPathsBecomeAbsolute)
{
    QTemporaryDir dir;
    TIniFile ini(globalSettingsFileName(dir.path()));
    ini.WriteString("Files", "LanguageFileName", "Languages\\Deutsch.lng");
    ini.WriteString("Files", "SkorvidFileName", "../lib/./libSkorvid.so");
    ini.WriteString("Files", "ZipDLLDirectory", "/usr/lib/zip");
    ini.WriteString("Files", "PrintEventResultReportFileName", "Event-DE.fr3");
    ini.WriteString("Files", "HelpFileName", "  ");
    const GlobalFiles files = readGlobalFiles(ini, "/opt/tarvelon", "/home/u/Documents");
    EXPECT_EQ(files.LanguageFileName, QStringLiteral("/opt/tarvelon/Languages/Deutsch.lng"));
    EXPECT_EQ(files.SkorvidFileName, QStringLiteral("/opt/lib/libSkorvid.so"));
    EXPECT_EQ(files.ZipDLLDirectory, QStringLiteral("/usr/lib/zip/"));
    EXPECT_EQ(files.PrintEventResultReportFileName, QStringLiteral("/home/u/Documents/Tarvelon/Reports/Event-DE.fr3"));
    EXPECT_EQ(files.HelpFileName, QStringLiteral("/opt/tarvelon/Tarvelon-BE.chm"));
}
