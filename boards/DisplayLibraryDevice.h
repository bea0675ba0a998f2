#pragma once

#include "platform/Device.h"

class TDisplayLibraryDriver;

// The display library in the device list ("Skorvid"): bound from its file
// by the first start-up stage (unless "Use Skorvid" is 0) and released on
// close. The file name is the program's, read at each binding.
class TDisplayLibraryDevice final : public TDevice {
public:
    TDisplayLibraryDevice(TDisplayLibraryDriver& driver, const QString& fileName);

    QString Name() const override { return QStringLiteral("Skorvid"); }
    void Create() override;
    void Release() override;

private:
    TDisplayLibraryDriver& driver_;
    const QString& fileName_;
};
