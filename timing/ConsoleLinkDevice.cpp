#include "timing/ConsoleLinkDevice.h"

#include "timing/ConsoleLinkController.h"

TConsoleLinkDevice::TConsoleLinkDevice(std::unique_ptr<TConsoleLinkController>& slot, Maker make)
    : slot_(slot)
    , make_(std::move(make))
{
}

void TConsoleLinkDevice::Create()
{
    // The old controller closes its port before the new one exists.
    slot_.reset();
    slot_ = make_();
}

void TConsoleLinkDevice::Open()
{
    if (!slot_)
        slot_ = make_();
    slot_->ComPortChanged();
}

void TConsoleLinkDevice::Close()
{
    slot_.reset();
}
