// Every line from the timing console enters here.

#include "shell/Unit1.h"

#include "foundations/KeTools.h"
#include "platform/BeepService.h"
#include "timing/ConsoleNotices.h"

#include <QTimer>

namespace {

QString logText(const QByteArray& line)
{
    QByteArray text = line;
    if (text.endsWith('\r'))
        text.chop(1);
    return QString::fromLatin1(text);
}

constexpr int kLifeTickLength = 17;

} // namespace

// A life tick outside the operational link, or of the wrong length, is
// ignored and not logged. Every other line is logged with "<", passes the
// connection step of the handshake and is then handled as the notice it is.
void TForm1::ComOXELStringReceived(QObject* Sender, const QByteArray& line)
{
    Q_UNUSED(Sender);
    using ConsoleNotices::Kind;
    const ConsoleNotices::Notice notice = ConsoleNotices::Classify(line);

    if (notice.kind == Kind::LifeTick) {
        if (line.size() == kLifeTickLength && ComState == TComState::Operational) {
            LifeTickTimeout->stop();
            const TTimeValue consoleTime = KeTools::ParseDeviceTime(line.mid(3, 13));
            ConsoleTimeOffset = consoleTime - KeTools::GetDayTime();
            if (Settings.DebugFilterLifeTicker == 0)
                DebugLog(QStringLiteral("<") + logText(line));
            ConsoleDayTime = consoleTime;
            LifeTickTimeout->start();
        }
        return;
    }

    DebugLog(QStringLiteral("<") + logText(line));

    switch (notice.kind) {
    case Kind::LogOnly:
        DebugLog(notice.logText);
        break;
    case Kind::PrinterEcho:
        PrinterEchoReceived();
        break;
    case Kind::TimeRecord: {
        if (!(ComState == TComState::Operational || (Settings.EnableSimulator && DeviceType == 0))) {
            DebugLog(QStringLiteral("Init not finished: Time not added: ") + logText(line));
            break;
        }
        const ConsoleNotices::TimeRecordFields record = ConsoleNotices::ParseTimeRecord(line);
        if (!ProcessTimes(record.lane, record.channel, record.source, record.touchNumber, record.valid,
                          record.time))
            DebugLog(QStringLiteral("Wrong or invalid TIM Command: ") + logText(line));
        else if (Settings.BeepIfTimeReceived)
            platform::beep(platform::BeepKind::Default);
        break;
    }
    default:
        break;
    }
}
