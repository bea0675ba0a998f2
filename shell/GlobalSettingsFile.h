#pragma once

#include "language/LanguageWords.h"
#include "platform/IniFile.h"

#include <QString>

// The [Files] section of the global settings file GlobalSettingsTarvelon.ini
// in the folder Tarvelon of the documents folder: which language, help file,
// display library and report templates the program uses.
struct GlobalFiles {
    QString LanguageFileName;   // empty: the built-in English texts
    QString HelpFileName;
    QString ZipDLLDirectory;    // ends with a separator
    QString SkorvidFileName;
    // Empty until the start-up fills them from the text table's template names.
    QString PrintTeamEventResultReportFileName;
    QString PrintEventResultReportFileName;
    QString PrintHeatResultReportFileName;
};

// The path of the global settings file below the documents folder.
QString globalSettingsFileName(const QString& commonDocumentsDir);

// The folder of the report templates below the documents folder.
QString reportsFolder(const QString& commonDocumentsDir);

// A path as the settings file names it, made absolute: backslashes become
// slashes and a relative path lies below baseDir. Empty stays empty.
QString resolveSettingsPath(const QString& value, const QString& baseDir);

// The display library used when the settings file names none: the one in the
// program folder unless replaced for the whole process. Test programs, which
// share one program folder, load a library of their own that sends nothing.
// An empty path restores the program folder's library.
void setDefaultDisplayLibrary(const QString& path);

// Reads the seven values; a missing file, section or key and an empty value
// give the defaults in the program folder (help file, zip folder, display
// library) or stay empty (language, report templates). Every path given is
// made absolute: the report templates below the Reports folder, the others
// below the program folder.
GlobalFiles readGlobalFiles(const TIniFile& ini, const QString& programDir, const QString& commonDocumentsDir);

// The user guide beside the program (docs/guide.md of the program folder),
// which Help opens where the help file cannot be opened.
QString userGuidePath(const QString& programDir);

// A report template still unnamed gets the name from the text table in the
// Reports folder.
QString defaultReportTemplate(const QString& current, const QString& templateName, const QString& commonDocumentsDir);

// Stores a new language in the [Files] section: the language file, its help
// file and its three report templates, each a full path. False when the file
// could not be written (the keys written before the failure stay written).
bool writeLanguageFiles(TIniFile& ini, const QString& languageFileName, const language::TLanguageFiles& files);
