/*
 * Shared steps for fuzzing start-list readers: raw bytes become lines, a caller's parser fills the
 * model from them, and the model is then written to a scratch database. The model's counts are
 * checked before the write, so a count out of range is reported before the write uses it.
 */
#include "tests/fuzz/StartListFuzz.h"

#include "platform/CodePages.h"
#include "tests/fuzz/FuzzTarget.h"

namespace fuzz {

QStringList startListLines(const QByteArray& bytes)
{
    QString text = platform::decodeTextFile(bytes);
    // The pairs go first. Replacing lone returns first would turn "a\r\nb" into three lines with
    // an empty one in the middle.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

void parseAndWrite(TImportMeet& meet, ScratchDatabase& scratch, const std::function<void()>& parse)
{
    // Only the readers' own refusal counts as a normal end; another exception type leaves this
    // function uncaught.
    try {
        parse();
    } catch (const EImportFileError& unreadable) {
        if (unreadable.message().isEmpty())
            finding("an unreadable file without a reason");
        return;
    }
    if (meet.EventCount < 0 || meet.EventCount > TImportMeet::MaxEvents)
        finding("more events than the model holds");
    for (int e = 0; e < meet.EventCount; ++e) {
        const int heats = meet.Event(e).HeatCount;
        if (heats < 0 || heats > TImportEvents::MaxHeats)
            finding("more heats than an event holds");
    }
    const QByteArray before = scratch.rows();
    if (!meet.WriteToDataBase(scratch.db(), scratch.meetId(), scratch.sessionId())) {
        if (meet.LastError.isEmpty())
            finding("a failed write without a reason");
        if (scratch.rows() != before)
            finding("a failed write changed the database");
    }
    if (!scratch.integrityProblem().isEmpty())
        finding("the write left a damaged database");
}

} // namespace fuzz
