/*
 * Provides message boxes, file choices and beeps through Qt widgets, behind the service interfaces
 * that installDesktopDialogs registers them with. A message box is asked for in Windows terms: its
 * flags become an icon and buttons on the way in, and the pressed button becomes a Windows id
 * again on the way out. Dialogs take the active window as their parent.
 */
#include "platform/DesktopDialogs.h"

#include "platform/BeepService.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace platform {
namespace {

// Each listed id needs a Qt button of its own, because show() finds the pressed id by comparing
// through this same mapping.
QMessageBox::StandardButton standardButtonOf(int id)
{
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon iconOf(unsigned flags)
{
    // The icon is a code within the flags, not a single bit: in Windows' values a warning (0x30)
    // has the bits of both error (0x10) and question (0x20), so the masked value is compared
    // whole.
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

class QtMessageBox final : public MessageBoxService {
public:
    int show(const QString& text, const QString& caption, unsigned flags) override
    {
        QMessageBox box(iconOf(flags), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
        const std::vector<int> ids = buttonsOf(flags);
        for (const int id : ids)
            box.addButton(standardButtonOf(id));
        // Qt looks the default up among the buttons already added, so this has to follow the loop.
        box.setDefaultButton(standardButtonOf(defaultButtonOf(flags)));
        const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
        // With Yes and No offered and No pressed, the first id does not match and the second
        // returns IDNO.
        for (const int id : ids) {
            if (standardButtonOf(id) == pressed)
                return id;
        }
        // Closed with Esc or the window's close button.
        return ids.size() > 1 ? IDCANCEL : IDOK;
    }
};

// A cancelled dialog returns an empty string or list. Filters are passed on unchanged, so callers
// write them in Qt's form, such as "Text (*.txt);;All (*)".
class QtFileDialogs final : public FileDialogService {
public:
    QString getOpenFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
    }
    QStringList getOpenFileNames(const QString& caption, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, folder, filter);
    }
    QString getSaveFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        // Callers that replace a file ask their own question first.
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, folder, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
    QString getExistingDirectory(const QString& caption, const QString& folder) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
    }
};

} // namespace

namespace {

// Every kind sounds the system bell: the desktop offers no other sounds.
class SystemBell final : public BeepService {
public:
    void beep(BeepKind) override { QApplication::beep(); }
};

} // namespace

void installDesktopDialogs()
{
    // The setters receive bare addresses, so the objects are static and outlive this call.
    static QtMessageBox messageBox;
    static QtFileDialogs fileDialogs;
    static SystemBell bell;
    setMessageBoxService(&messageBox);
    setFileDialogService(&fileDialogs);
    setBeepService(&bell);
}

} // namespace platform
