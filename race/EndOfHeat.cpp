// The end of a heat and the false start, asked for by the operator, the
// automatic end of heat and the false-start detection. Until they are built
// a request is only logged.
#include "shell/Unit1.h"

void TForm1::EndHeatBClick(QObject*)
{
    DebugLog(QStringLiteral("End of heat asked for; the end of heat is not handled yet"));
}

void TForm1::FalseStartBClick(QObject*)
{
    DebugLog(QStringLiteral("False start asked for; the false start is not handled yet"));
}
