// A Hy-Tek event schedule and then a Hy-Tek scoreboard start list, both read
// from the same file into one session, as an operator imports them in turn.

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
    const QStringList lines = fuzz::startListLines(fuzz::bytesOf(data, size));
    fuzz::ScratchDatabase scratch;
    // The model's tables hold on to the connection: they go first.
    TImportMeet meet;
    fuzz::parseAndWrite(meet, scratch, [&] { ImportHyTekSchedule(meet, lines, 50.0); });
    fuzz::parseAndWrite(meet, scratch, [&] { ImportHyTekScoreboardStartlist(meet, lines, 1); });
    return 0;
}
