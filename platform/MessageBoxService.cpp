#include "platform/MessageBoxService.h"

#include <vector>

namespace platform {
namespace {

class DefaultAnswerBox final : public MessageBoxService {
public:
    int show(const QString&, const QString&, unsigned flags) override { return defaultButtonOf(flags); }
};

DefaultAnswerBox defaultBox;
MessageBoxService* installed = nullptr;

} // namespace

int defaultButtonOf(unsigned flags)
{
    // The buttons of each box type, left to right. A default-button flag beyond
    // the last button falls back to the first, as Windows does.
    std::vector<int> buttons;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: buttons = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: buttons = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: buttons = {IDRETRY, IDCANCEL}; break;
    default: buttons = {IDOK}; break;
    }
    const std::size_t index = (flags & MB_DEFMASK) >> 8;
    return buttons[index < buttons.size() ? index : 0];
}

MessageBoxService& messageBoxService()
{
    return installed ? *installed : defaultBox;
}

void setMessageBoxService(MessageBoxService* service)
{
    installed = service;
}

} // namespace platform
