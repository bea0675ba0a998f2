#pragma once

#include "platform/Device.h"

#include <memory>

class TCameraNeighbour;
class TConsoleLinkController;
class TRegTools;
struct TSettings;

// The finish cameras in the device list ("Fotraks"): the camera list is read
// from the settings store (nothing connects yet; the cameras connect once
// the console link is operational), disconnected on close and replaced by a
// stand-in on release. The slot is what race control and the console link
// tell the cameras; the console link is told of each new list.
class TCamerasDevice final : public TDevice {
public:
    TCamerasDevice(std::unique_ptr<TCameraNeighbour>& cameras, std::unique_ptr<TConsoleLinkController>& link,
                   const std::unique_ptr<TRegTools>& store, const TSettings& settings);

    QString Name() const override { return QStringLiteral("Fotraks"); }
    void Create() override;
    void Close() override;
    void Release() override;

private:
    std::unique_ptr<TCameraNeighbour>& cameras_;
    std::unique_ptr<TConsoleLinkController>& link_;
    const std::unique_ptr<TRegTools>& store_;
    const TSettings& settings_;
};
