#pragma once

#include "platform/Device.h"
#include "platform/LogSink.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// One step of the program's close: a failure is logged ("FormClose: " with
// what failed and why) and the close goes on.
void RunReleaseStep(const LogSink& log, const QString& what, const std::function<void()>& step);

// The devices of the program in the order in which they are created, opened,
// blanked, closed and released; each turn walks the whole list.
//
// A device that cannot be created ends the walk: the start-up's guard reports
// it. Opening and blanking go on past a device that fails, and so do closing
// and releasing (a release must never leave the rest of the program held);
// each failure is one log line naming the device.
class TDeviceList {
public:
    explicit TDeviceList(LogSink log);

    // Adds a device at the end; the list owns it.
    TDevice& Add(std::unique_ptr<TDevice> device);
    // Removes every device (their own release is not run).
    void RemoveAll();
    // The device of that name; null when there is none.
    TDevice* Find(const QString& name) const;
    // The device of that name as its own type; null when there is none or it is of another type.
    template <typename Device>
    Device* Find(const QString& name) const
    {
        return dynamic_cast<Device*>(Find(name));
    }
    int Count() const { return static_cast<int>(devices_.size()); }

    void CreateAll();
    void OpenAll();
    void ClearAll();
    void CloseAll();
    void ReleaseAll();

private:
    std::vector<std::unique_ptr<TDevice>> devices_;
    LogSink log_;
};
