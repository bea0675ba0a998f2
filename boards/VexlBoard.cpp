/*
 * Holds a board's text as a list of lines and sends all of it on each timer tick while enabled, so
 * writers only change the lines and need not send text themselves. A change of type, columns or
 * rows blanks the grid, so text has to be written after sizing.
 */
#include "boards/VexlBoard.h"

#include "platform/AppException.h"

#include <QTimer>

TVEXL::TVEXL(KeVEXL::LinkMaker makeLink)
    : sendTimer_(std::make_unique<QTimer>())
    , sender_(std::move(makeLink))
{
    SetIP(QStringLiteral("127.0.0.1"));
    sendTimer_->setInterval(100);
    QObject::connect(sendTimer_.get(), &QTimer::timeout, sendTimer_.get(), [this] { SendTimerTimer(); });
    sendTimer_->start();
}

TVEXL::~TVEXL()
{
    // sendTimer_ is declared before sender_ and so destroyed after it; no tick may come in
    // between.
    sendTimer_->stop();
}

void TVEXL::ClearLines()
{
    lines_.clear();
    // Type 0 leaves the list empty, so SetLine then throws for every index.
    if (DisplayType != 0)
        for (int row = 0; row < Rows; ++row)
            lines_ << QString(std::max(0, Columns), QLatin1Char(' '));
}

int TVEXL::SetDisplayType(int type)
{
    if (type != DisplayType) {
        DisplayType = type;
        ClearLines();
    }
    return DisplayType;
}

int TVEXL::SetColumns(int columns)
{
    Columns = columns;
    ClearLines();
    return Columns;
}

int TVEXL::SetRows(int rows)
{
    Rows = rows;
    ClearLines();
    return Rows;
}

QString TVEXL::SetIP(const QString& host)
{
    sender_.SetHost(host);
    return sender_.GetHost();
}

QString TVEXL::GetIP() const
{
    return sender_.GetHost();
}

int TVEXL::SetRaceMode(int mode)
{
    if (mode != RaceMode) {
        // The value sent is the reverse: mode 1 goes out as 0, any other as 1. RaceMode starts at
        // 0, so setting 0 first sends nothing.
        sender_.SendRaceMode(mode == 1 ? 0 : 1);
        RaceMode = mode;
    }
    return RaceMode;
}

int TVEXL::SetBrightness(int value)
{
    sender_.SendBrightness(value);
    return value;
}

QString TVEXL::Line(int index) const
{
    if (index < 0 || index >= lines_.size())
        throw AppException(QStringLiteral("List index out of bounds (%1)").arg(index), "EStringListError");
    return lines_.at(index);
}

void TVEXL::SetLine(int index, const QString& text)
{
    if (index < 0 || index >= lines_.size())
        throw AppException(QStringLiteral("List index out of bounds (%1)").arg(index), "EStringListError");
    // Neither cut nor padded to Columns.
    lines_[index] = text;
}

void TVEXL::SendTimerTimer()
{
    if (!Enabled)
        return;
    QString grid;
    for (const QString& line : lines_)
        grid += line + QStringLiteral("\r\n");
    sender_.SendText(grid);
}

void TVEXL::Stop()
{
    sendTimer_->stop();
    sender_.SecondHalfTimer().stop();
}
