/*
 * Runs each turn of the devices' life over the owned list in the order of adding. A device that
 * throws in CreateAll ends that walk, because nothing there catches it. Opening and clearing go
 * through runStartStep, closing and releasing through RunReleaseStep; both turn the exception into
 * a log line and return, so the loop reaches the next device.
 */
#include "platform/DeviceList.h"

#include <exception>

void RunReleaseStep(const LogSink& log, const QString& what, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        log(QStringLiteral("FormClose: ") + what + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // Such an exception has no text to read, so only the step is named; let out, it would end
        // the walk in CloseAll or ReleaseAll.
        log(QStringLiteral("FormClose: ") + what + QStringLiteral(" failed"));
    }
}

namespace {

// A turn of the start-up that goes on past a device that fails.
void runStartStep(const LogSink& log, const char* turn, TDevice& device, void (TDevice::*step)())
{
    try {
        (device.*step)();
    } catch (const std::exception& error) {
        log(QStringLiteral("Error while %1 %2: ").arg(QLatin1String(turn), device.Name())
            + QString::fromLocal8Bit(error.what()));
    }
}

} // namespace

TDeviceList::TDeviceList(LogSink log)
    : log_(std::move(log))
{
}

TDevice& TDeviceList::Add(std::unique_ptr<TDevice> device)
{
    devices_.push_back(std::move(device));
    // The reference is to the device, not to the vector's slot, so it survives later additions;
    // RemoveAll ends it.
    return *devices_.back();
}

void TDeviceList::RemoveAll()
{
    devices_.clear();
}

TDevice* TDeviceList::Find(const QString& name) const
{
    for (const auto& device : devices_)
        if (device->Name() == name)
            return device.get();
    return nullptr;
}

void TDeviceList::CreateAll()
{
    for (const auto& device : devices_)
        device->Create();
}

void TDeviceList::OpenAll()
{
    for (const auto& device : devices_)
        runStartStep(log_, "opening", *device, &TDevice::Open);
}

void TDeviceList::ClearAll()
{
    for (const auto& device : devices_)
        runStartStep(log_, "clearing", *device, &TDevice::Clear);
}

void TDeviceList::CloseAll()
{
    for (const auto& device : devices_)
        RunReleaseStep(log_, device->Name(), [&device] { device->Close(); });
}

void TDeviceList::ReleaseAll()
{
    for (const auto& device : devices_)
        RunReleaseStep(log_, device->Name(), [&device] { device->Release(); });
}
