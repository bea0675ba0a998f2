/*
 * Checks a time record from a device, classifies it and translates its fields into the codes of a
 * stored time. IsPlausibleRecord belongs first, because RecordKindOf and the TimeCode functions
 * refuse nothing and answer unknown values with a default. The day-clock helpers compare times
 * that may lie on either side of midnight.
 */
#include "timing/TimeRecord.h"

#include "foundations/KeTools.h"

#include <string_view>

namespace {

bool isSourceLetter(char source)
{
    // A string_view leaves out the literal's closing zero, so a zero byte is no source. P passes
    // here, but SideOf gives it, like C, no side.
    return std::string_view("STPIECst").find(source) != std::string_view::npos;
}

} // namespace

TRecordKind RecordKindOf(const TTimeRecord& record)
{
    switch (record.Channel) {
    case 0:
        return record.Source == 'E' ? TRecordKind::ExternalStart : TRecordKind::TouchPad;
    case 1:
        return record.Source == 'I' ? TRecordKind::InternalStart : TRecordKind::ManualButton;
    case 4:
        return TRecordKind::StartBlock;
    case 5:
        return TRecordKind::CorrectedStart;
    default:
        // Meant for channels 2 and 3, but a channel outside 0 to 5 would land here too, hence the
        // check beforehand.
        return TRecordKind::ManualButton;
    }
}

bool IsPlausibleRecord(const TTimeRecord& r)
{
    if (r.Lane < 0 || r.Lane > 32 || r.Channel < 0 || r.Channel > 5 || !isSourceLetter(r.Source))
        return false;
    if (r.Touchnumber < 0 || r.Touchnumber > 999 || (r.Valid != 0 && r.Valid != 1))
        return false;
    // A start or a correction carries no touch; any other valid time must.
    if (r.Touchnumber == 0 && r.Source != 'I' && r.Source != 'E' && r.Source != 'C' && r.Valid != 0)
        return false;
    // The end of the day is excluded: midnight is 0, and kTimeDay itself is refused.
    return r.Time >= 0 && r.Time < kTimeDay;
}

QString RecordFieldsLine(const QString& lead, const TTimeRecord& r)
{
    // The arg calls work on the literal alone, so a percent sign in the leading text stays as it
    // is.
    return lead + QStringLiteral("Lane=%1 Channel=%2 Source=%3 Touchnumber=%4 Valid=%5 Time=%6")
                      .arg(r.Lane)
                      .arg(r.Channel)
                      .arg(QChar::fromLatin1(r.Source))
                      .arg(r.Touchnumber)
                      .arg(r.Valid)
                      .arg(r.Time);
}

QString ProtocolErrorLine(const TTimeRecord& record)
{
    return RecordFieldsLine(QStringLiteral("Possible Protocol error: "), record);
}

char TimeCode::ManualButton(int button)
{
    return button >= 1 && button <= 3 ? static_cast<char>('0' + button) : Undetermined;
}

char TimeCode::SideOf(char source)
{
    switch (source) {
    case 'S':
    case 's':
        return SideStart;
    case 'T':
    case 't':
        return SideTurn;
    case 'E':
    case 'I':
        return SideReference;
    default:
        return Undetermined;
    }
}

char TimeCode::TriggerOf(char source)
{
    return source == 's' || source == 't' ? TriggerInverse : TriggerNormal;
}

char TimeCode::StatusOf(int valid)
{
    return valid == 1 ? Valid : Invalid;
}

TTimeValue SignedDayTimeDiff(TTimeValue a, TTimeValue b)
{
    const TTimeValue forward = KeTools::DayTimeDiff(a, b);
    // Half a day or more counts as backwards: a forward difference of 23:59:59 becomes minus 1 s.
    return forward >= kTimeDay / 2 ? forward - kTimeDay : forward;
}

bool IsFalseStartSignal(TTimeValue startTime, TTimeValue invalidStart)
{
    if (startTime < 0)
        return false;
    // Positive when the invalid start came later: a start at 23:59:58 and a signal at 00:00:01
    // give 30000, inside the window, while exactly 50000 is outside.
    const TTimeValue d = SignedDayTimeDiff(invalidStart, startTime);
    return d >= 0 && d < FalseStartWindow;
}

QString LogTimeText(TTimeValue time)
{
    return QString::fromLatin1(KeTools::FormatTimeLocal(time, 4, 13));
}
