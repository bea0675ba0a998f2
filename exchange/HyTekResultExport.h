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

// Who asked for a file, and which folder may be made for it.
struct TRequest {
    // The operator chose the menu item: the notice tells every outcome, the
    // file written too. Otherwise (the end of a heat) it tells only of a file
    // that could not be written.
    bool byOperator = false;
    // The program's own exchange folder: made when it is the folder in use
    // and does not exist yet, as on a fresh installation. A folder the
    // operator chose is never made.
    QString defaultFolder;
};

// The lowest counter whose file does not exist in the folder, or the last
// counter when every one does.
int FreeCounter(const QString& folder, const TRuns& runs, const HyTekResultFile::THeat& heat);

// Writes the whole file or nothing (Windows-1252, every line ending in CR
// LF), so the meet manager never reads a part of it and no empty file is left
// behind. Nothing is raised: the log gets one line for every outcome, the
// operator (notice) what the request asks for.
TOutcome Export(const QString& folder, const TRuns& runs, const HyTekResultFile::THeat& heat, const LogSink& log,
                const LogSink& notice, const TRequest& request = {});

} // namespace HyTekResultExport
