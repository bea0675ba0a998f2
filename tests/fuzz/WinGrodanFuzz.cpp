// A WinGrodan start-list report read and written into a session.

#include "exchange/StartListParsers.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/StartListFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList lines = fuzz::startListLines(fuzz::bytesOf(data, size));
    const qsizetype count = lines.size();
    fuzz::ScratchDatabase scratch;
    // The model's tables hold on to the connection: they go first.
    TImportMeet meet;
    fuzz::parseAndWrite(meet, scratch, [&] { ImportWinGrodanStartlist(meet, lines); });
    if (lines.size() > count)
        fuzz::finding("the reader left more lines than it was given");
    return 0;
}
