#pragma once

#include "exchange/HyTekResultFile.h"
#include "platform/LogSink.h"

#include <QString>

// Writing a heat's Hy-Tek result file into the exchange folder, where the
// meet manager picks it up. Each export writes a new file: the lowest free
// counter of the heat's name, the last one written over when all are taken.
namespace HyTekResultExport {

struct TOutcome {
    enum class Kind { Written, NoFolder, Failed };
    Kind kind = Kind::NoFolder;
    QString path;    // the file; for NoFolder the folder
    QString reason;  // why a write failed
};

// The lowest counter whose file does not exist in the folder, or the last
// counter when every one does.
int FreeCounter(const QString& folder, const TRuns& runs, const HyTekResultFile::THeat& heat);

// Writes the whole file at once (Windows-1252, every line ending in CR LF),
// so the meet manager never reads a part of it. Nothing is raised: the log
// gets one line for every outcome, the operator (notice) one for a failure.
TOutcome Export(const QString& folder, const TRuns& runs, const HyTekResultFile::THeat& heat, const LogSink& log,
                const LogSink& notice);

} // namespace HyTekResultExport
