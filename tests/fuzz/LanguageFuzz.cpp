// Decoding a language file: refused with a reason, or lines without line ends.

#include "language/LanguageFile.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Only ELanguageFileRefused counts as a refusal; another exception would escape and end the
    // process.
    try {
        const QStringList lines = language::DecodeLanguageFile(fuzz::bytesOf(data, size), QStringLiteral("fuzz.lng"));
        // An empty input must therefore give no lines, not one empty line.
        if (static_cast<size_t>(lines.size()) > size)
            fuzz::finding("more lines than bytes");
        for (const QString& line : lines)
            if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
                fuzz::finding("a line holds a line end");
    } catch (const language::ELanguageFileRefused& refused) {
        // The name passed to the decoder must turn up in the message, whatever the reason for
        // refusing.
        if (!refused.message().contains(QStringLiteral("fuzz.lng")))
            fuzz::finding("a refusal that does not name the file");
    }
    return 0;
}
