#pragma once

#include "platform/Device.h"
#include "platform/LogSink.h"

class TARES;
class TCOLORADO;
class TSerialBoard;
struct TSettings;

// A board on a serial port of its own in the device list: set up from the
// settings (hold time, lanes or places), its port opened from its port
// setting, every lane it shows blanked, its port closed on release. The
// settings dialog's OK changes the same on the running board.
class TSerialBoardDevice : public TDevice {
public:
    QString Name() const override { return name_; }
    void Create() override;
    void Open() override;
    void Release() override;

    // "Display time" as the hold time, and lines (or channels) by place
    // instead of by lane.
    void ShowFor(int displayTime, bool rankOrdered);
    // The board's port closed and this one opened (0: none); a port that
    // does not open is logged, and false.
    bool MovePort(int port);

protected:
    TSerialBoardDevice(const QString& name, TSerialBoard& board, const TSettings& settings, int TSettings::*port,
                       LogSink log);

    const TSettings& settings_;

private:
    QString name_;
    TSerialBoard& board_;
    int TSettings::*port_;
    LogSink log_;
};

// The Calypso board ("Calypso"): its lanes are numbered from "Count Lanes from".
class TCalypsoDevice final : public TSerialBoardDevice {
public:
    TCalypsoDevice(TARES& board, const TSettings& settings, LogSink log);

    void Create() override;
    void Clear() override;
    void SetFirstLane(int lane);

private:
    TARES& board_;
};

// The Colorado board ("Colorado"): its channels are numbered from 1.
class TColoradoDevice final : public TSerialBoardDevice {
public:
    TColoradoDevice(TCOLORADO& board, const TSettings& settings, LogSink log);

    void Clear() override;

private:
    TCOLORADO& board_;
};
