#pragma once

#include "foundations/RegFile.h"

#include <QString>

#include <functional>
#include <optional>

// The file behind the settings store, parsed once and kept in memory. Every
// access looks at the file's identity, size and time and reads it again only
// when one of them changed, so a value edited from outside is still seen by
// the next read, while thousands of reads cost no more than one.
//
// A file that cannot be read, does not hold registry text, or cannot be
// written is never overwritten: the store goes on in memory for the rest of
// the session (a file that does not decode with the defaults, one that cannot
// be written with what it held), a file that does not decode is copied aside
// as "<file>.bad-<date>", and the fault is reported once through the fault
// handler.
namespace regstore {

// The store as the file holds it now (or as memory holds it after a fault).
const regfile::Document& current();

// Applies a change and saves the file when the change returns true. When
// the file cannot be written, the change stays in memory and the store
// detaches from its file.
void modify(const std::function<bool(regfile::Document&)>& change);

// True once the store has stopped using its file in this session.
bool detached();

// While one lives, changes are made in memory and the file is saved once,
// when the outermost one ends: a run of reads that write their defaults back
// costs one save however large the file. Until a change waits, reads see the
// file as it is now; once one waits, memory holds the store and the save
// replaces whatever was written to the file from outside meanwhile. Meant for
// a stretch that runs through without waiting for anything, as the start-up
// does.
class SaveTogether {
public:
    SaveTogether();
    ~SaveTogether();
    SaveTogether(const SaveTogether&) = delete;
    SaveTogether& operator=(const SaveTogether&) = delete;
};

// Receives the text of a fault once; a fault that happened before a handler
// was set is handed to the next handler set. An empty handler keeps faults
// pending.
using FaultHandler = std::function<void(const QString& text)>;
void setFaultHandler(FaultHandler handler);

// The file the store uses; forgetting it (a new file name) clears what was
// kept in memory and any fault.
QString fileName();
void setFileName(const QString& fileName);

} // namespace regstore
