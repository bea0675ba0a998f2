// The settings store's .reg reader. Whatever it accepts must come back
// unchanged from its own writer: writing what was read and reading it again
// gives the same text.

#include "foundations/RegFile.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString problem;
    const std::optional<regfile::Document> document = regfile::Document::read(fuzz::bytesOf(data, size), &problem);
    if (!document) {
        if (problem.isEmpty())
            fuzz::finding("a refusal without a reason");
        return 0;
    }
    const QByteArray written = document->serialize();
    const std::optional<regfile::Document> again = regfile::Document::read(written);
    if (!again)
        fuzz::finding("the writer's own text is refused");
    if (again->serialize() != written)
        fuzz::finding("writing what was read changes the text");
    return 0;
}
