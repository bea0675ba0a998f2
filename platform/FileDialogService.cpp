/*
 * Keeps the one installed file dialog service as a plain pointer that it does not own. While none
 * is set, callers get a fallback whose empty answers read as a cancelled dialog, so no caller
 * needs a null check.
 */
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
FileDialogService* installedFileDialogs = nullptr;

} // namespace

FileDialogService& fileDialogService()
{
    return installedFileDialogs ? *installedFileDialogs : cancelling;
}

void setFileDialogService(FileDialogService* service)
{
    installedFileDialogs = service;
}

} // namespace platform
