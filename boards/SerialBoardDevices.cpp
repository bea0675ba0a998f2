/*
 * Turns the settings into calls on the two serial boards and writes the outcome to the log. The
 * shared base covers hold time, ordering and the port; each derived device adds how its lanes are
 * counted when blanked. Settings are held by reference and the port as a member pointer, so Open
 * and Clear work with the values of that moment.
 */
#include "boards/SerialBoardDevices.h"

#include "boards/CalypsoBoard.h"
#include "boards/ColoradoBoard.h"
#include "settings/Settings.h"

TSerialBoardDevice::TSerialBoardDevice(const QString& name, TSerialBoard& board, const TSettings& settings,
                                       int TSettings::*port, LogSink log)
    : settings_(settings)
    , name_(name)
    , board_(board)
    , port_(port)
    , log_(std::move(log))
{
}

void TSerialBoardDevice::Create()
{
    // Modes 0 and 2 order by lane, every other mode by place: 1 gives true.
    ShowFor(settings_.DisplayTime, settings_.DisplayMode != 0 && settings_.DisplayMode != 2);
}

void TSerialBoardDevice::Open()
{
    const int port = settings_.*port_;
    // The test only picks the log line; a port below 1 still goes on to MovePort.
    if (port < 1)
        log_(QStringLiteral("No %1 Display").arg(name_));
    else
        log_(QStringLiteral("Try to open %1 Com Port:%2").arg(name_).arg(port));
    // MovePort has logged the board's error text by then, so a failure leaves two lines.
    if (!MovePort(port))
        log_(QStringLiteral("Error while opening %1 Com Port").arg(name_));
}

void TSerialBoardDevice::Release() { board_.Set_ComPort(0); }

void TSerialBoardDevice::ShowFor(int displayTime, bool rankOrdered)
{
    board_.SetDisplayTime(displayTime);
    board_.SetRankOriented(rankOrdered);
}

bool TSerialBoardDevice::MovePort(int port)
{
    if (board_.Set_ComPort(port))
        return true;
    log_(QStringLiteral("Could not open %1 Com Port: %2 %3").arg(name_).arg(port).arg(board_.ErrorText()));
    return false;
}

TCalypsoDevice::TCalypsoDevice(TARES& board, const TSettings& settings, LogSink log)
    : TSerialBoardDevice(QStringLiteral("Calypso"), board, settings, &TSettings::CalypsoComPort, std::move(log))
    , board_(board)
{
}

void TCalypsoDevice::Create()
{
    TSerialBoardDevice::Create();
    SetFirstLane(settings_.CountLanesFrom);
}

void TCalypsoDevice::Clear()
{
    // With CountLanesFrom 0 and 8 lanes this blanks 0 to 7.
    for (int lane = settings_.CountLanesFrom; lane < settings_.CountLanesFrom + settings_.NumberOfLanes; ++lane)
        board_.ClearLane(lane);
}

void TCalypsoDevice::SetFirstLane(int lane) { board_.SetFirstLane(lane); }

TColoradoDevice::TColoradoDevice(TCOLORADO& board, const TSettings& settings, LogSink log)
    : TSerialBoardDevice(QStringLiteral("Colorado"), board, settings, &TSettings::ColoradoComPort, std::move(log))
    , board_(board)
{
}

void TColoradoDevice::Clear()
{
    for (int lane = 1; lane <= settings_.NumberOfLanes; ++lane)
        board_.ClearLane(lane);
}
