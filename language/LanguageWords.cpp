#include "language/LanguageWords.h"

#include <array>

namespace language {
namespace {

struct TLanguageWord {
    const char* word;
    const char* help;
    const char* templates; // the suffix of the three template names
};

// In the order in which they are looked for; German goes first, so a
// language file in a folder "Deutsch" is German whatever its name.
constexpr std::array<TLanguageWord, 8> kLanguageWords{{
    {"DEUTSCH", "Tarvelon-BD.chm", "DE"},
    {"ITALIANO", "Tarvelon-BI.chm", "IT"},
    {"RUSSIAN", "Tarvelon-BRU.chm", "EN"},
    {"CHINESE", "Tarvelon-BE.chm", "EN"},
    {"SPANISH", "Tarvelon-BES.chm", "ES"},
    {"FRENCH", "Tarvelon-BF.chm", "FR"},
    {"FINNISH", "Tarvelon-BFIN.chm", "FIN"},
    {"NORWEGIAN", "Tarvelon-BNO.chm", "NO"},
}};

constexpr TLanguageWord kEnglish{"", "Tarvelon-BE.chm", "EN"};

// The folder part of a path with its separator ("" for a bare name).
QString folderOf(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString templateName(const char* kind, const char* suffix)
{
    return QStringLiteral("PrintResult%1-%2.fr3").arg(QLatin1String(kind), QLatin1String(suffix));
}

} // namespace

TLanguageFiles FilesOfLanguage(const QString& languageFileName, const TLanguageFiles& before)
{
    const QString path = languageFileName.toUpper();
    const TLanguageWord* language = &kEnglish;
    for (const TLanguageWord& candidate : kLanguageWords) {
        if (path.contains(QLatin1String(candidate.word))) {
            language = &candidate;
            break;
        }
    }
    TLanguageFiles files;
    files.HelpFileName = folderOf(languageFileName) + QLatin1String(language->help);
    files.PrintTeamEventResultReportFileName = folderOf(before.PrintTeamEventResultReportFileName)
        + templateName("TeamEvent", language->templates);
    files.PrintEventResultReportFileName =
        folderOf(before.PrintEventResultReportFileName) + templateName("Event", language->templates);
    files.PrintHeatResultReportFileName =
        folderOf(before.PrintHeatResultReportFileName) + templateName("Heat", language->templates);
    return files;
}

} // namespace language
