/*
 * Sends message boxes to the installed service or, without one, to a box that answers from the
 * flags alone.
 */
#include "platform/MessageBoxService.h"

#include <QCoreApplication>

namespace platform {
namespace {

class DefaultAnswerBox final : public MessageBoxService {
public:
    int show(const QString&, const QString&, unsigned flags) override { return defaultButtonOf(flags); }
};

DefaultAnswerBox defaultBox;
MessageBoxService* installedMessageBox = nullptr;

} // namespace

std::vector<int> buttonsOf(unsigned flags)
{
    // Only the type bits choose the buttons. An unknown type gives a lone OK, so the list is never
    // empty and defaultButtonOf can fall back to its first entry.
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int defaultButtonOf(unsigned flags)
{
    // A default-button flag beyond the last button falls back to the first,
    // as Windows does.
    const std::vector<int> buttons = buttonsOf(flags);
    // MB_YESNO with MB_DEFBUTTON2 gives 0x100 >> 8 = 1, so IDNO; with MB_DEFBUTTON3 it gives 2,
    // past the end, so IDYES.
    const std::size_t index = (flags & MB_DEFMASK) >> 8;
    return buttons[index < buttons.size() ? index : 0];
}

MessageBoxService& messageBoxService()
{
    return installedMessageBox ? *installedMessageBox : defaultBox;
}

void setMessageBoxService(MessageBoxService* service)
{
    installedMessageBox = service;
}

void showProgramMessage(const QString& text)
{
    messageBoxService().show(text, QCoreApplication::applicationName(), MB_OK);
}

} // namespace platform
