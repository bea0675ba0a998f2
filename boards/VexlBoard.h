#pragma once

#include "boards/KeVEXL.h"
#include "settings/VexlBoardControl.h"

#include <QString>
#include <QStringList>

#include <memory>

class QTimer;

// One network text board: a grid of Rows lines of Columns characters, kept
// as its list of lines, and sent whole every 100 ms while Enabled. The board
// types: 1 26x8, 2 16x2, 3 26x5, 4 21x2, 5 26x2. The network settings dialog
// switches it, sets its mode and its brightness at once.
class TVEXL final : public settings::VexlBoardControl {
public:
    explicit TVEXL(KeVEXL::LinkMaker makeLink = KeVEXL::UdpLinks());
    ~TVEXL() override;
    TVEXL(const TVEXL&) = delete;
    TVEXL& operator=(const TVEXL&) = delete;

    // Rows lines of Columns blanks once the type is set; no lines before.
    void ClearLines();
    // A new type clears the lines; returns the type.
    int SetDisplayType(int type);
    int GetDisplayType() const { return DisplayType; }
    // Each clears the lines; returns the value.
    int SetColumns(int columns);
    int SetRows(int rows);
    int GetColumns() const { return Columns; }
    int GetRows() const { return Rows; }

    // The host of the board's datagrams; returns it as the transport has it.
    QString SetIP(const QString& host);
    QString GetIP() const;
    // 1 advertising, anything else race mode; sent only when it changes.
    int SetRaceMode(int mode);
    int GetRaceMode() const { return RaceMode; }
    // Sent when within 0 to 100; returns the value.
    int SetBrightness(int value);

    // The lines, line 0 at the top.
    const QStringList& Lines() const { return lines_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // One line by index; an index outside the list throws (AppException).
    QString Line(int index) const;
    void SetLine(int index, const QString& text);

    // The 100 ms refresh: the lines, each ended by CR LF, to the transport
    // while Enabled; nothing otherwise.
    void SendTimerTimer();
    QTimer& SendTimer() { return *sendTimer_; }
    // Stops the refresh for good (the program closes).
    void Stop();
    KeVEXL& Sender() { return sender_; }

    // --- the network settings dialog ------------------------------------------------
    void setEnabled(bool enabled) override { Enabled = enabled; }
    void setRaceMode(int mode) override { SetRaceMode(mode); }
    void setBrightness(int brightness) override { SetBrightness(brightness); }

    bool Enabled = false;
    // The 26x5 board shows the nation.
    bool ShowNation = true;

private:
    std::unique_ptr<QTimer> sendTimer_;
    KeVEXL sender_;
    int RaceMode = 0;
    int DisplayType = 0;
    int Rows = 0;
    int Columns = 0;
    QStringList lines_;
};
