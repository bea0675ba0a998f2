#pragma once

#include "foundations/Record.h"
#include "platform/LogSink.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// A Hy-Tek record file (.rec): 120-byte blocks in Windows-1252, a header
// block with the count, the course and the record list's name, then one
// block per record.
namespace HyTekRecordFile {

inline constexpr int BlockSize = 120;

struct TRecFile {
    QString ListName;
    // "LCM", "SCM", "SCY" or "OPEN".
    QString Course;
    // The blocks the header announces (its count less one).
    int Announced = 0;
    // The records of the whole blocks present, in file order. A record
    // without a valid time has RecordTime 0 or less (TimeDecoded false);
    // one whose date does not exist keeps MeetDate invalid (null).
    QList<TRecord> Records;
    QList<bool> TimeDecoded;
};

// Reads the file's bytes. False with the reason in error when the file is
// shorter than its header or its count is no number; a file with fewer
// blocks than announced gives its whole blocks and the reason in error
// (true).
bool Read(const QByteArray& bytes, TRecFile& file, QString& error);

// The whole-number fields of the file: leading blanks allowed, any other
// character (a trailing blank too) makes the field no number.
bool ToInt(const QByteArray& field, int& value);

// Writes the file's records into table Records in one transaction: a record
// updates every row with its key (list name, course, ages, distance, relay
// count, stroke, gender) or becomes a new row. A record without a time is
// logged and skipped, one without a valid date is written without one and
// logged. False (nothing changed) with error set when the database refused.
// written: how many records went in.
bool Write(const QSqlDatabase& db, const TRecFile& file, const LogSink& log, int& written, QString& error);

} // namespace HyTekRecordFile
