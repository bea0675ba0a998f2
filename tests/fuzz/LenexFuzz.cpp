// A Lenex file imported into a competition database: the import keeps the
// document or nothing of it, and leaves a sound database either way.

#include "lenex/LenexImport.h"
#include "lenex/LenexTables.h"
#include "tests/fuzz/FuzzDatabase.h"
#include "tests/fuzz/FuzzTarget.h"

#include <QDir>
#include <QFile>

namespace {

// The import window's part, with nobody looking.
class UnseenView : public TLenexImportView {
public:
    void ShowLabel(TLenexLabel, const QString&) override {}
    void AddMemoLine(const QString&) override {}
    void ShowWindow() override {}
    void HideWindow() override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString fileName = QDir::temp().filePath(QStringLiteral("fuzz.lef"));
    {
        // QFile writes out its buffer and closes when this block ends, so the import below opens a
        // complete file by name.
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzz::finding("the fuzz folder takes no file");
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // Declared outside the inner block so that the database outlives the tables attached to its
    // connection. The checks at the end then read it after those tables are closed and gone.
    fuzz::ScratchDatabase scratch;
    const QByteArray before = scratch.rows();
    bool imported = false;
    {
        TLenexTables tables;
        tables.Attach(scratch.db());
        tables.Open();
        UnseenView view;
        TLenexImport import(tables, view, [](const QString&) {});
        imported = import.ImportLenex(fileName);
        // A refusal alone is no finding, since most inputs are not Lenex at all; a refusal that
        // leaves ErrorText empty is.
        if (!imported && import.ErrorText.isEmpty())
            fuzz::finding("a failed import without a reason");
        tables.Close();
    }
    // Rows are compared only after a failed import, because a successful one may change them.
    // Soundness is checked below in both cases.
    if (!imported && scratch.rows() != before)
        fuzz::finding("a failed import kept part of the file");
    if (!scratch.integrityProblem().isEmpty())
        fuzz::finding("the import left a damaged database");
    return 0;
}
