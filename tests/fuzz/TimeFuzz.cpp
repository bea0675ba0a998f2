// The time parsers: every text gives a time within the overflow marks, and a
// day time is a valid time of day or a conversion error.

#include "foundations/KeTools.h"
#include "tests/fuzz/FuzzTarget.h"

#include <QTime>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = fuzz::bytesOf(data, size);
    for (const TTimeValue value : {KeTools::ParseTime(text), KeTools::ParseDeviceTime(text)}) {
        if (value < -kTimeOverflow || value > kTimeOverflow)
            fuzz::finding("a parsed time beyond the overflow marks");
        (void)KeTools::FormatTime(value, -1, 0, ':', '.', false);
        (void)KeTools::FormatTimeDiff(value, 2, 9);
    }
    try {
        if (!KeTools::ParseDayTime(QString::fromUtf8(text)).isValid())
            fuzz::finding("an invalid time of day without an error");
    } catch (const EConvertError&) {
    }
    return 0;
}
