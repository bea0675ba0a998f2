#include "timing/CamerasDevice.h"

#include "foundations/RegTools.h"
#include "settings/CameraSettings.h"
#include "timing/ConsoleLinkController.h"
#include "timing/Fotrak.h"

TCamerasDevice::TCamerasDevice(std::unique_ptr<TCameraNeighbour>& cameras,
                               std::unique_ptr<TConsoleLinkController>& link, const std::unique_ptr<TRegTools>& store,
                               const TSettings& settings)
    : cameras_(cameras)
    , link_(link)
    , store_(store)
    , settings_(settings)
{
}

void TCamerasDevice::Create()
{
    auto cameras = std::make_unique<TFotraks>();
    if (store_)
        cameras->Configure(settings::readCameraList(*store_, settings_));
    cameras_ = std::move(cameras);
    if (link_)
        link_->SetCameras(cameras_.get());
}

void TCamerasDevice::Close()
{
    if (auto* cameras = dynamic_cast<TFotraks*>(cameras_.get()))
        cameras->DisconnectAll();
}

void TCamerasDevice::Release()
{
    // The link must let go first, as the assignment below destroys the cameras it was given.
    if (link_)
        link_->SetCameras(nullptr);
    cameras_ = std::make_unique<TCamerasStandIn>();
}
