#pragma once

#include "database/UnshownEntries.h"

#include <QSqlDatabase>
#include <QString>

#include <array>

// The Lenex import window (TImportLenForm) as the imports drive it: its
// tables on a connection, the import of one file after another, and the
// operator's Cancel.
class TLenexImporter {
public:
    virtual ~TLenexImporter() = default;

    // Attaches the import's tables and its query to a connection and opens the tables.
    virtual void AttachAndOpen(const QSqlDatabase& connection) = 0;
    virtual void CloseTables() = 0;
    // The words for an event's gender: "female", "male", "mixed", "all".
    virtual void SetGenderWords(const std::array<QString, 4>& words) = 0;
    // The lanes the main window shows: entries placed outside them are named.
    virtual void SetShownLanes(const TShownLanes& lanes) = 0;
    // Between BeginBatch and EndBatch the window stays up from one file to the next.
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;
    // False when the file was not found.
    virtual bool ImportLenex(const QString& path) = 0;
    // The operator clicked Cancel.
    virtual bool CancelImport() const = 0;
};

// The import's tables on a connection for the length of one import: attached
// and opened on construction, closed again on every way out.
class TLenexImportTablesOpen {
public:
    TLenexImportTablesOpen(TLenexImporter& importer, const QSqlDatabase& connection);
    ~TLenexImportTablesOpen();
    TLenexImportTablesOpen(const TLenexImportTablesOpen&) = delete;
    TLenexImportTablesOpen& operator=(const TLenexImportTablesOpen&) = delete;

private:
    TLenexImporter& importer_;
};
