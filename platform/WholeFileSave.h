#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The one way the program saves a file: whole or not at all. The bytes go to
// a temporary file beside the target, which replaces the target only once
// every step has been checked: the write took every byte, the flush reached
// the file system, the file reports no error and its data is on the disk.
// On any failure the temporary file is removed and the target stays as it
// was, or absent when it was absent; the reason comes back as text for the
// log and the operator.
//
// QSaveFile::commit() alone is not enough: Qt 6.4 does not report a flush
// that fails on a full disk, and the empty temporary file replaces the old one.
namespace platform {

// False with the reason in `error`. `beforeReplace`, when given, runs once
// every check has passed, just before the target is replaced.
bool saveWholeFile(const QString& fileName, const QByteArray& bytes, QString& error,
                   const std::function<void()>& beforeReplace = {});

// The steps of a save after which a test can make it fail.
enum class SaveStep { Write, Flush, Sync };
// Asked after each step of every save; a non-empty text fails the save at
// that step with this reason, as a failing disk would.
using SaveFault = std::function<QString(const QString& fileName, SaveStep step)>;
// Installs the fault for tests; an empty function makes no step fail.
void setSaveFault(SaveFault fault);

} // namespace platform
