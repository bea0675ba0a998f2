/*
 * Runs the video port through its device lifecycle. Create configures a TKComThread in the slot
 * that Parts references, so the slot's owner and this object see the same port. Open and Close act
 * on that slot and do nothing while it is null.
 */
#include "timing/VideoPortDevice.h"

#include "foundations/KeLog.h"
#include "foundations/KeTools.h"
#include "settings/Settings.h"
#include "timing/KeCom.h"

#include <QDir>

TVideoPortDevice::TVideoPortDevice(Parts parts, std::function<int()> portSetting, const TSettings& settings,
                                   LineHandler onLine, LogSink log)
    : parts_(parts)
    , portSetting_(std::move(portSetting))
    , settings_(settings)
    , onLine_(std::move(onLine))
    , log_(std::move(log))
{
}

void TVideoPortDevice::Create()
{
    const int port = portSetting_();
    // Zero or less leaves the slot, reaction time and log untouched.
    if (port <= 0)
        return;
    auto& video = parts_.port;
    video = std::make_unique<TKComThread>(parts_.owner);
    video->setObjectName(QStringLiteral("ComVideo"));
    video->SetPacketSize(1);
    video->SetBaud(settings_.VideoBaudrate);
    video->SetPort(port);
    // Copied, not moved, so a later Create can hand over the handler again.
    video->OnStringReceived = onLine_;
    parts_.reactionTime = 0;
    parts_.videoLog.Open(QDir(KeTools::GetTempDir()).filePath(QStringLiteral("TarvelonVideoLog.txt")));
}

// Not on a port that the console or a board uses.
void TVideoPortDevice::Open()
{
    TKComThread* video = parts_.port.get();
    if (!video)
        return;
    const int port = video->GetPort();
    // A clash, say video and timing both on 3, returns without a log entry.
    if (port < 1 || port == settings_.TimingComPort || port == settings_.CalypsoComPort
        || port == settings_.ColoradoComPort)
        return;
    log_(QStringLiteral("Try to open Video Com Port:") + QString::number(port));
    QString failure;
    // A false return and an EComError end in the same two log lines; the port object stays in its
    // slot.
    try {
        if (video->Open())
            return;
        failure = video->ErrorText();
    } catch (const EComError& error) {
        failure = error.message();
    }
    log_(QStringLiteral("Could not open Video Com Port: %1 ").arg(port) + failure);
    log_(QStringLiteral("Error while opening ComVideo "));
}

void TVideoPortDevice::Close()
{
    if (parts_.port)
        parts_.port->Close();
}

void TVideoPortDevice::Release() { parts_.port.reset(); }
