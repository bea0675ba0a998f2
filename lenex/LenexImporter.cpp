#include "lenex/LenexImporter.h"

TLenexImportTablesOpen::TLenexImportTablesOpen(TLenexImporter& importer, const QSqlDatabase& connection)
    : importer_(importer)
{
    importer_.AttachAndOpen(connection);
}

TLenexImportTablesOpen::~TLenexImportTablesOpen()
{
    try {
        importer_.CloseTables();
    } catch (...) {
        // A table that cannot be closed is closed with its connection.
    }
}
