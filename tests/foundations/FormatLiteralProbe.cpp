// Must not compile: a format that is not a literal of the program is refused,
// so text from outside can never become a format. Built only by the test
// "FormatAnsiString.RefusesANonLiteralFormat", which expects the compiler's refusal.
#include "foundations/KeFunctions.h"

QByteArray formatOutsideText(const char* outside)
{
    return FormatAnsiString(outside);
}
