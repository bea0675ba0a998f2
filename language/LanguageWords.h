#pragma once

#include <QString>

// Which help file and which result report templates belong to a language
// file. The path of the language file is searched, upper-cased and folders
// included, for the word of a language (DEUTSCH, ITALIANO, RUSSIAN, CHINESE,
// SPANISH, FRENCH, FINNISH, NORWEGIAN, in this order); the first word found
// decides, anywhere inside a word. Without one the English files are used.
namespace language {

struct TLanguageFiles {
    QString HelpFileName;
    QString PrintTeamEventResultReportFileName;
    QString PrintEventResultReportFileName;
    QString PrintHeatResultReportFileName;
};

// The files for languageFileName: the help file in the language file's
// folder, each template in the folder of the template named in `before` (a
// bare name when that was empty). before's help file is not used.
TLanguageFiles FilesOfLanguage(const QString& languageFileName, const TLanguageFiles& before);

} // namespace language
