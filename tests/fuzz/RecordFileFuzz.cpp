// A Hy-Tek record file read and written into the record lists: the reader
// gives no more records than the file holds whole blocks for, and a write
// that fails says why and changes nothing.

#include "exchange/HyTekRecordFile.h"
#include "tests/fuzz/FuzzDatabase.h"
#include "tests/fuzz/FuzzTarget.h"

#include <QSqlQuery>

namespace {

int recordRows(QSqlDatabase& db)
{
    // COUNT(*) gives a single row, and next() has to step onto it before value(0) can be read.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM Records")) || !query.next())
        fuzz::finding("the record lists cannot be counted");
    return query.value(0).toInt();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace HyTekRecordFile;
    TRecFile file;
    QString error;
    if (!Read(fuzz::bytesOf(data, size), file, error)) {
        if (error.isEmpty())
            fuzz::finding("a refused file without a reason");
        return 0;
    }
    // One block is taken off as not being a record, and the division drops a partial block at the
    // end. Three whole blocks and half a fourth allow 2 records. Input shorter than one block
    // gives -1, so even an empty list would be a finding: Read must refuse such input.
    const qsizetype wholeBlocks = static_cast<qsizetype>(size) / BlockSize - 1;
    if (file.Records.size() > wholeBlocks || file.Records.size() > file.Announced)
        fuzz::finding("more records than the file holds or announces");
    if (file.Records.size() != file.TimeDecoded.size())
        fuzz::finding("records and their time marks differ in number");

    fuzz::ScratchDatabase scratch;
    const QByteArray before = scratch.rows();
    const int rowsBefore = recordRows(scratch.db());
    // Starts at a value no outcome allows, so a Write that leaves the count unset is caught on
    // both paths: failure demands 0, success a count from 0 up to the records read.
    int written = -1;
    if (!Write(scratch.db(), file, [](const QString&) {}, written, error)) {
        if (error.isEmpty() || written != 0)
            fuzz::finding("a failed write without a reason, or with records counted");
        if (scratch.rows() != before)
            fuzz::finding("a failed write changed the database");
        return 0;
    }
    // The row count is held only to an upper limit; a write may add fewer rows than it counts.
    if (written < 0 || written > file.Records.size() || recordRows(scratch.db()) > rowsBefore + written)
        fuzz::finding("more records written than read");
    return 0;
}
