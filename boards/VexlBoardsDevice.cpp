/*
 * Forwards the device list's calls to the boards and the dialog callback; closing hands the dialog
 * an array of null pointers first, and only then stops the boards.
 */
#include "boards/VexlBoardsDevice.h"

#include "foundations/RegTools.h"

TVexlBoardsDevice::TVexlBoardsDevice(TVexlBoards& boards, const std::unique_ptr<TRegTools>& store, ToDialog toDialog)
    : boards_(boards)
    , store_(store)
    , toDialog_(std::move(toDialog))
{
}

// The store is kept as a reference to its owning pointer, so the pointer is read at this moment
// and not when the device was constructed.
void TVexlBoardsDevice::Create() { boards_.Create(store_.get()); }

void TVexlBoardsDevice::Open() { toDialog_(boards_.DialogOrder()); }

void TVexlBoardsDevice::Clear() { boards_.ClearLines(); }

void TVexlBoardsDevice::Close()
{
    toDialog_({});
    boards_.Stop();
}

void TVexlBoardsDevice::Release() { boards_.Release(); }
