// The INI reader on any file: every section it lists can be read, and a value
// written into the file reads back.

#include "platform/IniFile.h"
#include "tests/fuzz/FuzzTarget.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString fileName = QDir::temp().filePath(QStringLiteral("fuzz.ini"));
    {
        // The block closes the file, so the bytes are written out before TIniFile gets the name;
        // Truncate clears the previous input.
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzz::finding("the fuzz folder takes no file");
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    TIniFile ini(fileName);
    for (const QString& section : ini.ReadSections()) {
        (void)ini.ReadSectionValues(section);
        // Names come from arbitrary bytes, so listing and lookup must agree on odd ones as well.
        if (!ini.SectionExists(section))
            fuzz::finding("a listed section does not exist");
    }
    (void)ini.ReadInteger(QStringLiteral("Files"), QStringLiteral("Count"), 0);
    // The section and key may already be in the input, so this covers both replacing and adding.
    if (!ini.WriteString(QStringLiteral("Files"), QStringLiteral("LanguageFileName"), QStringLiteral("/lang/English.lng")))
        fuzz::finding("a write failed");
    // The empty default differs from the written text, so a missing key fails too.
    if (ini.ReadString(QStringLiteral("Files"), QStringLiteral("LanguageFileName"), QString())
        != QStringLiteral("/lang/English.lng"))
        fuzz::finding("a written value does not read back");
    return 0;
}
