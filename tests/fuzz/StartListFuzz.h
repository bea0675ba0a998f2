#pragma once

#include "exchange/ImportModel.h"
#include "tests/fuzz/FuzzDatabase.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace fuzz {

// The lines of a start-list file as the import window shows them: the text
// decoded by its byte-order mark (else UTF-8 or Windows-1252), every line end
// a line end.
QStringList startListLines(const QByteArray& bytes);

// Runs a parser over the model and, when it read the file, writes the model
// into the scratch database's session. The model keeps to its caps; a write
// that fails says why and changes nothing.
void parseAndWrite(TImportMeet& meet, ScratchDatabase& scratch, const std::function<void()>& parse);

} // namespace fuzz
