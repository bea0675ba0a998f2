/*
 * Runs the session with the hand-held timer on top of the USB transport: opens it, asks for its
 * version and program, and turns what it sends into owner events. A packet goes from OnUsbData
 * either to OnRawLine as a clock line or through the collector to lineReceived. ProgramMode ties
 * the steps together, because time lines are refused until a PROG answer has set it and a removal
 * resets it. A timer plugged in again closes the link and runs Init once more, so both questions
 * are asked anew.
 */
#include "timing/QuibControl.h"

#include "foundations/MachineRegistry.h"
#include "platform/CodePages.h"
#include "platform/UsbLink.h"

#include <exception>

namespace {

std::function<std::unique_ptr<TUsbByteLink>()>& handTimerLinkMaker()
{
    // A static inside the function is built on first use, so a maker can be installed whatever the
    // order of static initialisation.
    static std::function<std::unique_ptr<TUsbByteLink>()> maker;
    return maker;
}

// A line as the log shows it: without its CR.
QString lineText(const QByteArray& line)
{
    QByteArray text = line;
    while (text.endsWith('\r') || text.endsWith('\n'))
        text.chop(1);
    return platform::fromWindows1252(text);
}

} // namespace

std::unique_ptr<TUsbByteLink> MakeHandTimerLink()
{
    if (handTimerLinkMaker())
        return handTimerLinkMaker()();
    TUsbDeviceAddress address;
    address.vendorId = machine::kQuibVendorId;
    address.productId = machine::kQuibProductId;
    address.interfaceNumber = 0;
    // Bit 7 of a USB endpoint address is the direction: 0x81 is endpoint 1 towards the host, 0x01
    // endpoint 1 away from it.
    address.inEndpoint = 0x81;
    address.outEndpoint = 0x01;
    address.packetSize = quib::kPacketSize;
    address.name = QStringLiteral("hand-held timer");
    return std::make_unique<TUsbLink>(address);
}

void SetHandTimerLinkMaker(std::function<std::unique_ptr<TUsbByteLink>()> maker)
{
    handTimerLinkMaker() = std::move(maker);
}

TQuibControl::TQuibControl(std::unique_ptr<TUsbByteLink> link) : TQuibUSBinterface(std::move(link))
{
    OnDeviceRemoved = [this] { deviceRemoved(); };
    OnDeviceAdded = [this] { deviceAdded(); };
    OnReceivedText = [this](const QByteArray& packet) { OnUsbData(packet); };
    // A text that had to wait already got Success from SendString, so its later failure can reach
    // the owner through this handler alone.
    OnQueuedSendFailed = [this](quint32 status, const QByteArray&) {
        error(QStringLiteral("Error writing Command: ") + ErrorText(status));
    };
}

TQuibControl::~TQuibControl()
{
    if (DeviceOpen())
        Close();
}

void TQuibControl::error(const QString& text) const
{
    if (OnError)
        OnError(text);
}

void TQuibControl::warning(const QString& text) const
{
    if (OnWarning)
        OnWarning(text);
}

void TQuibControl::info(const QString& text) const
{
    if (OnInfo)
        OnInfo(text);
}

void TQuibControl::Init()
{
    // Init also runs from the arrival handler; an exception ends here as an error report instead
    // of passing up through the link's callback.
    try {
        start();
    } catch (const std::exception& exception) {
        error(QStringLiteral("Exception occured: ") + QString::fromLocal8Bit(exception.what()));
    }
}

void TQuibControl::start()
{
    const QString unusable = ConnectError();
    if (!unusable.isEmpty()) {
        error(QStringLiteral("Exception occured: ") + unusable);
        return;
    }
    // Watching starts before the count, so that a timer plugged in after the early return below
    // can still lead back to Init.
    if (EnableNotification())
        info(QStringLiteral("PnPNotification enabled"));
    if (CountDevices() <= 0) {
        warning(QStringLiteral("No Quib detected, be shure Quib is connected and latest driver is installed!!"));
        return;
    }
    const quint32 opened = Open(0);
    if (opened == QuibStatus::NoAccess)
        error(QStringLiteral("No access to the hand-held timer (") + ErrorText(opened)
              + QStringLiteral("): install the udev rule ") + QLatin1String(kHandTimerUdevRule)
              + QStringLiteral(" and plug the timer in again"));
    // AlreadyOpen stops here too, so an Init on an open link does not ask the questions again.
    if (opened != QuibStatus::Success)
        return;
    info(QStringLiteral("Quib connection open"));
    // Reading must be on before the questions go out, because packets that arrive while it is off
    // are discarded.
    if (StartReading(false) != QuibStatus::Success) {
        error(QStringLiteral("Could not open Quib connection"));
        return;
    }
    info(QStringLiteral("Quib connection open"));
    const quint32 asked = SendString(QByteArrayLiteral("USB-Quib:NSF?!!"));
    if (asked != QuibStatus::Success) {
        error(QStringLiteral("Error writing Command: ") + ErrorText(asked));
        return;
    }
    info(QStringLiteral("Ask for version sent"));
    // This send first waits for the confirmation of the previous packet and pumps messages
    // meanwhile, so the version answer may be handled before it returns.
    const quint32 program = SendString(QByteArrayLiteral("PROG?\r"));
    if (program != QuibStatus::Success)
        error(QStringLiteral("Error asking program: ") + ErrorText(program));
}

void TQuibControl::deviceRemoved()
{
    info(QStringLiteral("Quib PnP remove Notification"));
    StopReading();
    CountDevices();
    // Time lines are refused until the timer has answered PROG? again.
    ProgramMode = quib::NoProgram;
    if (OnRemoved)
        OnRemoved();
}

void TQuibControl::deviceAdded()
{
    info(QStringLiteral("Quib PnP add Notification"));
    // Open answers AlreadyOpen on a link that is still open, and start would then stop before the
    // questions.
    Close();
    Init();
    if (OnAdded)
        OnAdded();
}

void TQuibControl::OnUsbData(const QByteArray& packet)
{
    if (quib::IsTimerMessage(packet)) {
        const QByteArray clock = quib::ClockLine(packet, ProgramMode);
        if (!clock.isEmpty() && OnRawLine)
            OnRawLine(clock);
        // Drops a held first half of a line; otherwise it would be joined to the packet of a later
        // line.
        collector_.Clear();
        return;
    }
    if (const std::optional<QByteArray> line = collector_.Add(packet))
        lineReceived(*line);
}

void TQuibControl::lineReceived(const QByteArray& line)
{
    if (line.contains("NSFF")) {
        Version = line.mid(4, 5);
        info(lineText(line));
        return;
    }
    if (line.contains("PROG:")) {
        // An unknown program overwrites the earlier mode with NoProgram, so time lines after it
        // are refused.
        ProgramMode = quib::ProgramModeOf(line);
        if (ProgramMode != quib::NoProgram)
            info(QStringLiteral("Quib Program: ") + lineText(line));
        else
            error(QStringLiteral("'Unsupported Quib Program: ") + lineText(line));
        return;
    }
    switch (ProgramMode) {
    case quib::Korvo:
    case quib::Desko:
    case quib::Ovalo:
    case quib::Pelago:
        break;
    default:
        error(QStringLiteral("Quib Program not supported!"));
        return;
    }
    // Parsing can also update StoredStartTime, so it runs in order of arrival and even when
    // OnTimeEvent is not set.
    const std::optional<quib::TQuibTime> time = quib::ParseTimeLine(line, ProgramMode, StoredStartTime);
    if (time && OnTimeEvent)
        OnTimeEvent(time->Lane, time->Channel, time->Source, time->Valid, time->Time);
}
