#pragma once

#include "foundations/KeTools.h"
#include "platform/LogSink.h"

#include <QString>

#include <initializer_list>

// Text helpers shared by the readers of start lists and event schedules.
namespace importtext {

// The numbered field of a semicolon-separated line.
inline QString field(const QString& line, int number)
{
    return KeTools::GetField(line, number, QStringLiteral(";"));
}

// Passes a line to the log when there is one.
inline void say(const LogSink& log, const QString& line)
{
    if (log)
        log(line);
}

// True when the upper-case text contains any of the words.
inline bool containsAny(const QString& upper, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (upper.contains(QLatin1String(word)))
            return true;
    return false;
}

} // namespace importtext
