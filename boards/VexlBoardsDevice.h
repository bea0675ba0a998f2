#pragma once

#include "boards/VexlBoards.h"
#include "platform/Device.h"

#include <array>
#include <functional>
#include <memory>

class TRegTools;

// The five network text boards in the device list ("VEXL"): made and set up
// from the settings store, handed to the network settings dialog (which
// switches them, sets their mode and their brightness at once), blanked,
// taken back from the dialog and stopped, and released.
class TVexlBoardsDevice final : public TDevice {
public:
    using DialogBoards = std::array<settings::VexlBoardControl*, TVexlBoards::BoardCount>;
    // Gives the dialog its boards (none: they go).
    using ToDialog = std::function<void(const DialogBoards& boards)>;

    TVexlBoardsDevice(TVexlBoards& boards, const std::unique_ptr<TRegTools>& store, ToDialog toDialog);

    QString Name() const override { return QStringLiteral("VEXL"); }
    void Create() override;
    void Open() override;
    void Clear() override;
    void Close() override;
    void Release() override;

private:
    TVexlBoards& boards_;
    const std::unique_ptr<TRegTools>& store_;
    ToDialog toDialog_;
};
