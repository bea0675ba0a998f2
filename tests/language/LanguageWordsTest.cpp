/*
 * Checks how the path of a language file decides which help file and which report templates are
 * used. The help file is placed in the language file's folder, while each template keeps the
 * folder of the report it replaces and gets a new name with a language suffix. The reports passed
 * in therefore supply folders only.
 */
#include "language/LanguageWords.h"

#include <gtest/gtest.h>

namespace {

// The search covers the whole path and goes by the order of the words, not by their place:
// "/x/Deutsch/italiano.lng" is German although the file name says Italian. Capitals do not matter,
// as "Deutsch" here and "deutsch" in the next test both match.
TEST(LanguageWords, TheFirstWordFoundInThePathChoosesHelpFileAndTemplates)
{
    // The event report sits in a folder of its own, so a result that took its folder from a
    // neighbouring report would show: "/r/ev/old.fr3" must become "/r/ev/PrintResultEvent-DE.fr3".
    const language::TLanguageFiles reports{QString(), QStringLiteral("/r/PrintTeam.fr3"),
                                           QStringLiteral("/r/ev/old.fr3"), QStringLiteral("/r/PrintHeat.fr3")};
    const struct {
        const char* languageFile;
        const char* help;
        const char* templates;
    } cases[] = {
        // German is looked for first, and folders count.
        {"/x/Deutsch/italiano.lng", "/x/Deutsch/Tarvelon-BD.chm", "DE"},
        {"/x/French/finnish.lng", "/x/French/Tarvelon-BF.chm", "FR"},
        {"/x/italiano.lng", "/x/Tarvelon-BI.chm", "IT"},
        // Inside words too; Russian and Chinese keep the English templates.
        {"russian.lng", "Tarvelon-BRU.chm", "EN"},
        {"/x/chinese.lng", "/x/Tarvelon-BE.chm", "EN"},
        {"/x/Spanish-Latino.lng", "/x/Tarvelon-BES.chm", "ES"},
        {"/x/finnish.lng", "/x/Tarvelon-BFIN.chm", "FIN"},
        {"/x/myNorwegian.lng", "/x/Tarvelon-BNO.chm", "NO"},
        // No word: English.
        {"/x/polski.lng", "/x/Tarvelon-BE.chm", "EN"},
        {"polski.lng", "Tarvelon-BE.chm", "EN"},
    };
    for (const auto& c : cases) {
        const QString suffix = QString::fromLatin1(c.templates);
        const language::TLanguageFiles files = language::FilesOfLanguage(QString::fromUtf8(c.languageFile), reports);
        EXPECT_EQ(files.HelpFileName, QString::fromUtf8(c.help)) << c.languageFile;
        EXPECT_EQ(files.PrintTeamEventResultReportFileName, "/r/PrintResultTeamEvent-" + suffix + ".fr3")
            << c.languageFile;
        EXPECT_EQ(files.PrintEventResultReportFileName, "/r/ev/PrintResultEvent-" + suffix + ".fr3") << c.languageFile;
        EXPECT_EQ(files.PrintHeatResultReportFileName, "/r/PrintResultHeat-" + suffix + ".fr3") << c.languageFile;
    }
}

// An empty report name has no folder to keep, so the result is the file name alone. The old help
// path has no effect either: its folder "/old" gives way to "/x" from the language file.
TEST(LanguageWords, AnUnnamedTemplateBecomesTheBareName)
{
    const language::TLanguageFiles files =
        language::FilesOfLanguage(QStringLiteral("/x/deutsch.lng"), {QStringLiteral("/old/help.chm"), {}, {}, {}});
    EXPECT_EQ(files.HelpFileName, QStringLiteral("/x/Tarvelon-BD.chm"));
    EXPECT_EQ(files.PrintTeamEventResultReportFileName, QStringLiteral("PrintResultTeamEvent-DE.fr3"));
    EXPECT_EQ(files.PrintEventResultReportFileName, QStringLiteral("PrintResultEvent-DE.fr3"));
    EXPECT_EQ(files.PrintHeatResultReportFileName, QStringLiteral("PrintResultHeat-DE.fr3"));
}

} // namespace
