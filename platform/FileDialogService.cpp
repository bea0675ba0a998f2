#include "platform/FileDialogService.h"

namespace platform {
namespace {

class CancellingDialogs final : public FileDialogService {
public:
    QString getOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString getSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString getExistingDirectory(const QString&, const QString&) override { return {}; }
};

CancellingDialogs cancelling;
FileDialogService* installed = nullptr;

} // namespace

FileDialogService& fileDialogService()
{
    return installed ? *installed : cancelling;
}

void setFileDialogService(FileDialogService* service)
{
    installed = service;
}

} // namespace platform
