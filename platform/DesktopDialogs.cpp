#include "platform/DesktopDialogs.h"

#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace platform {
namespace {

struct ButtonSpec {
    int id;
    QMessageBox::StandardButton button;
};

std::vector<ButtonSpec> buttonsOf(unsigned flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, QMessageBox::Abort}, {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}};
    case MB_YESNOCANCEL:
        return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_YESNO: return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}};
    case MB_RETRYCANCEL: return {{IDRETRY, QMessageBox::Retry}, {IDCANCEL, QMessageBox::Cancel}};
    default: return {{IDOK, QMessageBox::Ok}};
    }
}

QMessageBox::Icon iconOf(unsigned flags)
{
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
        const auto specs = buttonsOf(flags);
        for (const auto& spec : specs)
            box.addButton(spec.button);
        const unsigned defaultIndex = (flags & MB_DEFMASK) >> 8;
        if (defaultIndex < specs.size())
            box.setDefaultButton(specs[defaultIndex].button);
        const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const auto& spec : specs) {
            if (spec.button == pressed)
                return spec.id;
        }
        // Closed with Esc or the window's close button.
        return specs.size() > 1 ? IDCANCEL : IDOK;
    }
};

class QtFileDialogs final : public FileDialogService {
public:
    QString getOpenFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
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

void installDesktopDialogs()
{
    static QtMessageBox messageBox;
    static QtFileDialogs fileDialogs;
    setMessageBoxService(&messageBox);
    setFileDialogService(&fileDialogs);
}

} // namespace platform
