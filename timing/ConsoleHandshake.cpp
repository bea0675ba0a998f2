/*
 * Interprets console lines by fixed column positions and maps the connection state to the next
 * step, the search timer's action and its log text. The functions keep nothing between calls: the
 * caller holds the state, passes it in and acts on the result. A bus report is read first, and the
 * struct it yields then goes to the fault check and the lane count. Short or unreadable input ends
 * in plain values such as -1, 0 or '\0' instead of an error.
 */
#include "timing/ConsoleHandshake.h"

#include <algorithm>

namespace ConsoleHandshake {
namespace {

// The character of a 1-based column; 0 beyond the line.
char at(const QByteArray& line, int column)
{
    return column >= 1 && column <= line.size() ? line[column - 1] : '\0';
}

// The text from a 1-based column to the character before the CR.
QByteArray toEnd(const QByteArray& line, int column)
{
    // Only one CR is removed. From column 6, "NSFF 07A1_TE" plus CR gives "07A1_TE"; a line
    // shorter than the column gives an empty text.
    QByteArray text = line.mid(column - 1);
    if (text.endsWith('\r'))
        text.chop(1);
    return text;
}

// Folds every failure into -1: empty text, letters and negative numbers alike, so callers test one
// value.
int number(const QByteArray& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 ? value : -1;
}

constexpr int kMaxHvxPerBus = 32;

} // namespace

VersionAnswer ReadVersionAnswer(const QByteArray& line)
{
    VersionAnswer answer;
    answer.storage = at(line, 4);
    // mid counts from 0, so this looks at columns 5 to 7, while at and toEnd count from 1.
    if (line.mid(4, 3) == "BRQ") {
        answer.deviceType = TDeviceType::TaktorBrq;
        answer.version = toEnd(line, 9);
        const int major = MajorVersion(answer.version);
        // An unreadable version has major 0 and so asks for an update as well. "15B1" and "16A2"
        // ask, "16B1" and "17A1" do not.
        answer.updateNeeded = major < 16 || (major == 16 && answer.version.mid(2, 2) != "B1");
    } else {
        answer.deviceType = TDeviceType::ZrcController;
        answer.version = toEnd(line, 6);
        const int major = MajorVersion(answer.version);
        answer.updateNeeded = major < 7 || (major == 7 && answer.version.mid(2, 2) != "A1");
    }
    return answer;
}

int MajorVersion(const QByteArray& version)
{
    const int major = number(version.left(2));
    return version.size() >= 2 && major > 0 ? major : 0;
}

bool IsOldFirmware(const QByteArray& version)
{
    return MajorVersion(version) < 8 && version.left(7) != "07A1_TE";
}

BusReport ReadBusReport(const QByteArray& line)
{
    BusReport report;
    const QByteArray device = line.left(3);
    // In "ZRCINIT 081 081" columns 9 and 10 give 8 start HVX, column 11 the END flag, columns 13
    // and 14 the turn count and column 15 its flag. The device type is filled even without "INIT",
    // so fromDevice tells whether the line is a report.
    report.fromDevice = (device == "ZRC" || device == "BRQ") && line.mid(3, 4) == "INIT";
    report.deviceType = device == "ZRC"   ? TDeviceType::ZrcController
                        : device == "BRQ" ? TDeviceType::TaktorBrq
                                          : TDeviceType::None;
    report.startCount = number(line.mid(8, 2));
    report.startEnd = at(line, 11) == '1';
    report.turnCount = number(line.mid(12, 2));
    report.turnEnd = at(line, 15) == '1';
    report.initCommand = line.left(7) + '\r';
    return report;
}

BusFault CheckBusReport(const BusReport& report)
{
    if (!report.startEnd && report.startCount > 0)
        return BusFault::StartEndMissing;
    if (!report.turnEnd && report.turnCount > 0)
        return BusFault::TurnEndMissing;
    // A turn count of 0 or -1 is let through here. Counts of 8 and 6 end here, 40 and 40 go on to
    // TooMany.
    if (report.startCount > 0 && report.turnCount >= 1 && report.startCount != report.turnCount)
        return BusFault::DifferentCounts;
    if (report.startCount > 0 && (report.startCount > kMaxHvxPerBus || report.turnCount > kMaxHvxPerBus))
        return BusFault::TooMany;
    if (report.startCount <= 0)
        return BusFault::NoStartBus;
    return BusFault::None;
}

int LanesOfBusReport(const BusReport& report)
{
    return report.startCount > 0 ? std::min(report.startCount, kMaxHvxPerBus) : 0;
}

Step ConnectionStep(TComState state, const QByteArray& line)
{
    switch (state) {
    case TComState::ComUndefined:
        return Step::StartHandshake;
    case TComState::WaitingForVersion:
        // The query itself also begins with "NSF", so "NSF?" coming back must not pass for an
        // answer.
        return line.startsWith("NSF") && !line.startsWith("NSF?") ? Step::AskRaceState : Step::None;
    case TComState::WaitingForMode:
        return line.startsWith("SST") ? Step::RaceStateAnswer : Step::BackToVersion;
    case TComState::WaitingForRec:
        return Step::RecallDone;
    case TComState::WaitingForInit:
        return ReadBusReport(line).fromDevice ? Step::CheckBusReport : Step::None;
    case TComState::WaitingForSettings:
        // After a manual time is sent the state stays WaitingForSettings, so the SYNM echo is
        // expected here and not under WaitingForSync.
        if (line.startsWith("SYNM"))
            return Step::ManualSyncEchoed;
        if (line.startsWith("SDM"))
            return Step::StartClockSync;
        return Step::NextSetting;
    case TComState::WaitingForSync:
        return line.startsWith("SYNA") ? Step::SyncConfirmed : Step::None;
    case TComState::SendingRaceInfo:
        return line.startsWith("BEW") || line.startsWith("LNR") || line.startsWith("ANS") ? Step::RaceInfoEchoed
                                                                                           : Step::None;
    case TComState::Operational:
    case TComState::FirmwareUpdate:
        return Step::None;
    }
    return Step::None;
}

SearchAction SearchTimerAction(TComState state)
{
    switch (state) {
    case TComState::ComUndefined:
        return SearchAction::AskOperator;
    case TComState::WaitingForVersion:
        return SearchAction::ResendVersion;
    case TComState::WaitingForMode:
    case TComState::WaitingForInit:
        return SearchAction::BackToVersion;
    case TComState::WaitingForRec:
        return SearchAction::ResendRec;
    case TComState::WaitingForSettings:
        return SearchAction::ResendLast;
    case TComState::SendingRaceInfo:
        return SearchAction::SendRaceInfo;
    // No repeat while the clock is being set: the way out is a SYNA line or, with manual time, a
    // life tick.
    case TComState::WaitingForSync:
    case TComState::Operational:
    case TComState::FirmwareUpdate:
        return SearchAction::Nothing;
    }
    return SearchAction::Nothing;
}

QString SearchTimerLogText(TComState state)
{
    const QString prefix = QStringLiteral("SearchForHardwareTimeoutTimer: ");
    switch (state) {
    case TComState::ComUndefined:
        return prefix + QStringLiteral("ComState Undefined");
    case TComState::WaitingForVersion:
        return prefix + QStringLiteral("ComState WaitingForVersion");
    case TComState::WaitingForMode:
        return prefix + QStringLiteral("ComState WaitingForMode");
    case TComState::WaitingForInit:
        return prefix + QStringLiteral("ComState WaitingForInit");
    case TComState::WaitingForRec:
        return prefix + QStringLiteral("ComState WaitingForRec");
    case TComState::WaitingForSettings:
        return prefix + QStringLiteral("ComState WaitingForSettings");
    case TComState::WaitingForSync:
        return prefix + QStringLiteral("ComState WaitingForSync");
    case TComState::SendingRaceInfo:
        return QStringLiteral("ComState SendingRaceInfo");
    case TComState::Operational:
    case TComState::FirmwareUpdate:
        break;
    }
    return prefix + QStringLiteral("ComState unknown") + QString::number(static_cast<int>(state));
}

int ClockOffset(TTimeValue consoleTime, TTimeValue pcTime)
{
    // Widened to 64 bits before the subtraction, then reduced to less than a day either way with
    // the sign kept. Console 00:00:01 and PC 23:59:59 differ by -86398 s; adding a day gives 2 s.
    // Exactly half a day behind comes out as plus half a day.
    qint64 offset = (static_cast<qint64>(consoleTime) - pcTime) % kTimeDay;
    if (offset > kTimeDay / 2)
        offset -= kTimeDay;
    else if (offset <= -kTimeDay / 2)
        offset += kTimeDay;
    return static_cast<int>(offset);
}

} // namespace ConsoleHandshake
