/*
 * Translates between course codes and pool lengths through two separate mappings, so a round trip
 * can change the code: SCM20 gives 20, which comes back as SCM16.
 */
#include "database/CourseLength.h"

float PoolLengthOfCourse(const QString& course)
{
    struct Length {
        const char* code;
        float metres;
    };
    static const Length lengths[] = {
        {"SCM12", 12.5f}, {"SCM16", 50.0f / 3.0f}, {"SCM20", 20.0f}, {"SCY20", 20.0f},
        {"SCM", 25.0f},   {"SCY", 25.0f},          {"SCY27", 27.0f}, {"SCM33", 100.0f / 3.0f},
        {"SCY33", 100.0f / 3.0f}, {"SCY36", 36.0f}, {"LCM", 50.0f},  {"OPEN", 50.0f},
    };
    const QString code = course.trimmed();
    // Whole codes are compared, so SCM cannot match SCM12 and the row order does not matter.
    for (const Length& length : lengths)
        if (code.compare(QLatin1String(length.code), Qt::CaseInsensitive) == 0)
            return length.metres;
    return 50.0f;
}

QString CourseFromPoolLength(int length)
{
    // The limits must stay ascending, as the first one above the length decides: 33, cut from
    // 33.3, gives SCM33.
    if (length < 16)
        return QStringLiteral("SCM12");
    if (length < 25)
        return QStringLiteral("SCM16");
    if (length < 27)
        return QStringLiteral("SCM");
    if (length < 33)
        return QStringLiteral("SCY27");
    if (length < 50)
        return QStringLiteral("SCM33");
    return QStringLiteral("LCM");
}
