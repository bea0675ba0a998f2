/*
 * Puts a message box and file dialogs behind the platform's services that add a test failure and
 * return at once, so an unexpected dialog never waits for a user. The install functions just swap
 * the service pointers; the failure comes later, when code under test asks for a dialog.
 */
#include "tests/support/UnscriptedDialogs.h"

#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"

#include <gtest/gtest.h>

namespace testsupport {
namespace {

class FailingMessageBox final : public platform::MessageBoxService {
public:
    int show(const QString& text, const QString& caption, unsigned flags) override
    {
        ADD_FAILURE() << "unexpected message box: [" << caption.toStdString() << "] " << text.toStdString();
        // ADD_FAILURE does not end the test, so the caller still needs a button; it comes from the
        // flags the caller passed.
        return platform::defaultButtonOf(flags);
    }
};

class FailingFileDialogs final : public platform::FileDialogService {
public:
    QString getOpenFileName(const QString& caption, const QString& folder, const QString&) override
    {
        return fail("open", caption, folder);
    }
    QString getSaveFileName(const QString& caption, const QString& folder, const QString&) override
    {
        return fail("save", caption, folder);
    }
    QString getExistingDirectory(const QString& caption, const QString& folder) override
    {
        return fail("folder", caption, folder);
    }

private:
    static QString fail(const char* kind, const QString& caption, const QString& folder)
    {
        ADD_FAILURE() << "unexpected " << kind << " dialog: [" << caption.toStdString() << "] at "
                      << folder.toStdString();
        return {};
    }
};

// Registered by address, so they live at namespace scope and outlast the tests.
FailingMessageBox failingBox;
FailingFileDialogs failingDialogs;

} // namespace

void installUnscriptedDialogs()
{
    installUnscriptedMessageBox();
    installUnscriptedFileDialogs();
}

void installUnscriptedMessageBox()
{
    platform::setMessageBoxService(&failingBox);
}

void installUnscriptedFileDialogs()
{
    platform::setFileDialogService(&failingDialogs);
}

} // namespace testsupport
