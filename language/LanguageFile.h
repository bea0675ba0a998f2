#pragma once

#include "foundations/KeString.h"

#include <QString>
#include <QStringList>

// The language file: one text per line, used verbatim (no trimming, no
// escapes), line numbers counted from 0. A byte-order mark selects UTF-8,
// UTF-16 or UTF-32; without one the file is UTF-8 when valid, else Windows-1252. Lines
// end at CR LF, LF or CR; a final line break adds no empty line.
namespace language {

// The lines of a text as the language file splits them.
QStringList SplitLanguageLines(const QString& text);

// A file that is not a language file at all: binary data, UTF-16 or UTF-32
// without a byte-order mark, or text that mostly does not decode.
class ELanguageFileRefused : public EFileError {
public:
    using EFileError::EFileError;
};

// The lines of a language file's bytes; throws ELanguageFileRefused, naming
// the file, when they hold no language texts.
QStringList DecodeLanguageFile(const QByteArray& bytes, const QString& fileName);

// Reads a whole language file. Throws EFileError when it cannot be read and
// ELanguageFileRefused when it holds no language texts.
QStringList ReadLanguageFile(const QString& fileName);

// Writes lines as a language file: UTF-8 with a byte-order mark, CR LF after
// every line. Throws EFileError when the file cannot be written.
void WriteLanguageFile(const QString& fileName, const QStringList& lines);

} // namespace language
