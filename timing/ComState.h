#pragma once

// The state of the link to the timing console, from the first question for
// its version through the set-up steps to operational. The names are those of
// the program's log texts.
enum class TComState : int {
    ComUndefined = 0,
    WaitingForVersion = 1,
    WaitingForMode = 2,
    WaitingForInit = 3,
    WaitingForRec = 4,
    WaitingForSettings = 5,
    WaitingForSync = 6,
    SendingRaceInfo = 7,
    Operational = 8,
    FirmwareUpdate = 9,
};

// One of the handshake's steps, from the version question to the race information.
inline bool InHandshake(TComState state)
{
    return state >= TComState::WaitingForVersion && state <= TComState::SendingRaceInfo;
}
