#pragma once

#include "platform/AppException.h"

#include <QByteArray>
#include <QString>

// The whole text file with every line ending in CR LF. The byte-order mark
// decides UTF-8 or UTF-16 (either order); without one, valid UTF-8 is read as
// UTF-8 and anything else as Windows-1252.
class KeString {
public:
    // Throws EFileError when the file cannot be opened or read.
    static QString LoadFromFile(const QString& fileName);
    // The file's bytes as they are; throws EFileError like LoadFromFile.
    static QByteArray LoadBytesFromFile(const QString& fileName);

    QString Text;
};

// A file that cannot be opened or read.
class EFileError : public AppException {
public:
    explicit EFileError(QString message, std::source_location where = std::source_location::current())
        : AppException(std::move(message), "EFileError", where)
    {
    }
};
