#pragma once

#include "platform/Device.h"

#include <functional>
#include <memory>

class TConsoleLinkController;

// The console link in the device list ("COMOxel"): the controller is made
// with its port closed, the port chosen and opened with the handshake
// started, and on close the controller goes at once, port and all. The
// slot is the program core's; the maker gives the controller its view.
class TConsoleLinkDevice final : public TDevice {
public:
    using Maker = std::function<std::unique_ptr<TConsoleLinkController>()>;

    TConsoleLinkDevice(std::unique_ptr<TConsoleLinkController>& slot, Maker make);

    QString Name() const override { return QStringLiteral("COMOxel"); }
    void Create() override;
    // "Timing Com Port" opened (0: the automatic search), the handshake started.
    void Open() override;
    void Close() override;

private:
    std::unique_ptr<TConsoleLinkController>& slot_;
    Maker make_;
};
