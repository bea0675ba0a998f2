/*
 * Turns the Files section of the settings into absolute paths and writes the language-dependent
 * part of it back. Reading goes value by value through resolveSettingsPath, which returns an empty
 * string for an unset entry; readGlobalFiles takes that as the sign to fill in a default or to
 * leave the field empty. A display library set with setDefaultDisplayLibrary is shared state for
 * the whole process and affects only reads that come after it.
 */
#include "shell/GlobalSettingsFile.h"

#include "foundations/Constants.h"

#include <QDir>

#include <utility>

namespace {

const QString kFiles = QStringLiteral("Files");

// Being a local static, the string is constructed on first use, so a call made during static
// initialisation finds it ready.
QString& defaultDisplayLibrary()
{
    static QString path;
    return path;
}

// An empty folder would become "/", the root, so the caller puts the program folder in its place
// first.
QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

void setDefaultDisplayLibrary(const QString& path)
{
    defaultDisplayLibrary() = path;
}

QString globalSettingsFileName(const QString& commonDocumentsDir)
{
    return commonDocumentsDir + QStringLiteral("/Tarvelon/GlobalSettingsTarvelon.ini");
}

QString reportsFolder(const QString& commonDocumentsDir)
{
    return commonDocumentsDir + QStringLiteral("/Tarvelon/Reports");
}

QString resolveSettingsPath(const QString& value, const QString& baseDir)
{
    QString path = value.trimmed();
    // Without this return an unset value would resolve to baseDir itself, and callers could no
    // longer tell that a default is needed.
    if (path.isEmpty())
        return QString();
    // Slashes come first because the steps below split paths at them: "..\Lang\a.ini" with base
    // "/opt/app" becomes "/opt/app/../Lang/a.ini" and is cleaned to "/opt/Lang/a.ini".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path))
        path = QDir(baseDir).filePath(path);
    return QDir::cleanPath(path);
}

GlobalFiles readGlobalFiles(const TIniFile& ini, const QString& programDir, const QString& commonDocumentsDir)
{
    const auto read = [&ini](const char* key) { return ini.ReadString(kFiles, QString::fromLatin1(key), QString()); };
    const QString reports = reportsFolder(commonDocumentsDir);
    GlobalFiles files;
    files.LanguageFileName = resolveSettingsPath(read("LanguageFileName"), programDir);
    files.HelpFileName = resolveSettingsPath(read("HelpFileName"), programDir);
    if (files.HelpFileName.isEmpty())
        files.HelpFileName = QDir(programDir).filePath(kDefaultHelpFileName);
    files.ZipDLLDirectory = resolveSettingsPath(read("ZipDLLDirectory"), programDir);
    files.ZipDLLDirectory = withSlash(files.ZipDLLDirectory.isEmpty() ? programDir : files.ZipDLLDirectory);
    // The settings file wins, then the library set for the process, then the one in the program
    // folder.
    files.SkorvidFileName = resolveSettingsPath(read("SkorvidFileName"), programDir);
    if (files.SkorvidFileName.isEmpty())
        files.SkorvidFileName = defaultDisplayLibrary().isEmpty() ? QDir(programDir).filePath(kSkorvidFileName)
                                                                  : defaultDisplayLibrary();
    files.PrintTeamEventResultReportFileName = resolveSettingsPath(read("PrintTeamEventResultReportFileName"), reports);
    files.PrintEventResultReportFileName = resolveSettingsPath(read("PrintEventResultReportFileName"), reports);
    files.PrintHeatResultReportFileName = resolveSettingsPath(read("PrintHeatResultReportFileName"), reports);
    return files;
}

QString userGuidePath(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("docs/guide.md"));
}

QString defaultReportTemplate(const QString& current, const QString& templateName, const QString& commonDocumentsDir)
{
    // A name already set is returned unchanged, without being made absolute here.
    if (!current.isEmpty())
        return current;
    return reportsFolder(commonDocumentsDir) + QLatin1Char('/') + templateName;
}

bool writeLanguageFiles(TIniFile& ini, const QString& languageFileName, const language::TLanguageFiles& files)
{
    // The pairs hold references to the caller's strings, which outlive the array. The zip folder
    // and display library are left out, so their entries stay as they were.
    const std::pair<const char*, const QString&> values[] = {
        {"LanguageFileName", languageFileName},
        {"HelpFileName", files.HelpFileName},
        {"PrintTeamEventResultReportFileName", files.PrintTeamEventResultReportFileName},
        {"PrintEventResultReportFileName", files.PrintEventResultReportFileName},
        {"PrintHeatResultReportFileName", files.PrintHeatResultReportFileName},
    };
    for (const auto& [key, value] : values)
        if (!ini.WriteString(kFiles, QString::fromLatin1(key), value))
            return false;
    return true;
}
