/*
 * Owns the network boards and fills them from the host's lanes, event and texts. Create builds and
 * sets them up; after that the race events rewrite their lines, and each board's own timer sends
 * them. While no board is enabled the updates return at once. Standard exceptions during an update
 * go to the host as reports instead of to the caller.
 */
#include "boards/VexlBoards.h"

#include "boards/VexlBoard.h"
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/AppException.h"
#include "platform/LocaleService.h"
#include "foundations/Runs.h"
#include "settings/SettingValues.h"
#include "settings/Settings.h"

#include <algorithm>

namespace {

// One board's setup: where it is held, its type and size and its settings.
struct TVexlSetup {
    // The slot in boards_; the table in Create sets up slot 2 before slot 1.
    int index;
    int type;
    int columns;
    int rows;
    const char* size;
    const QString& enabled;
    const QString& host;
    const QString& raceMode;
};

// The largest list board has eight lines.
constexpr int kMostLines = 8;

} // namespace

TVexlBoards::TVexlBoards(std::unique_ptr<TVexlHost> host, const TSettings& settings, const TRuns& runs,
                         KeVEXL::LinkMaker makeLink)
    : host_(std::move(host))
    , settings_(settings)
    , runs_(runs)
    , makeLink_(std::move(makeLink))
{
}

TVexlBoards::~TVexlBoards() = default;

void TVexlBoards::Create(TRegTools* store)
{
    // Ends every pointer handed out earlier by Board or DialogOrder.
    Release();
    const TVexlSetup setups[] = {
        {0, Vexl26x8, 26, 8, "26x8", kVexl26x8Enabled, kVexl26x8IP, kVexl26x8Racemode},
        {2, Vexl26x5, 26, 5, "26x5", kVexl26x5Enabled, kVexl26x5IP, kVexl26x5Racemode},
        {1, Vexl16x2, 16, 2, "16x2", kVexl16x2Enabled, kVexl16x2IP, kVexl16x2Racemode},
        {3, Vexl21x2, 21, 2, "21x2", kVexl21x2Enabled, kVexl21x2IP, kVexl21x2Racemode},
        {4, Vexl26x2, 26, 2, "26x2", kVexl26x2Enabled, kVexl26x2IP, kVexl26x2Racemode},
    };
    // All slots are filled before any setup, so a board whose setup throws still exists and the
    // loops can go through boards_ without a gap.
    for (std::unique_ptr<TVEXL>& board : boards_)
        board = std::make_unique<TVEXL>(makeLink_);
    for (const TVexlSetup& setup : setups) {
        TVEXL& board = *boards_[static_cast<size_t>(setup.index)];
        try {
            // Each of these calls blanks the grid, which has its full size only after SetRows.
            board.SetDisplayType(setup.type);
            board.SetColumns(setup.columns);
            board.SetRows(setup.rows);
            // Without a store the board stays disabled with its default host.
            if (!store)
                continue;
            settings::SettingValues values(*store, {}, settings_);
            board.Enabled = values.readBool(setup.enabled);
            // Set before SetIP, so that the handler is in place when the host is given.
            noteHostNotFound(board, setup.host);
            board.SetIP(values.readText(setup.host));
            board.SetRaceMode(values.readInteger(setup.raceMode));
            if (setup.type == Vexl26x5)
                board.ShowNation = values.readBool(kVexl26x5ShowNation);
        } catch (const std::exception& error) {
            host_->Log(QStringLiteral("VEXL VEXL%1 intitalisation failed ").arg(QLatin1String(setup.size))
                       + (dynamic_cast<const AppException*>(&error)
                              ? static_cast<const AppException&>(error).message()
                              : QString::fromLocal8Bit(error.what())));
        }
    }
}

void TVexlBoards::ClearLines()
{
    for (int index : {0, 2, 1, 3, 4})
        if (TVEXL* board = Board(index))
            board->ClearLines();
}

void TVexlBoards::Stop()
{
    for (const std::unique_ptr<TVEXL>& board : boards_)
        if (board)
            board->Stop();
}

void TVexlBoards::Release()
{
    for (std::unique_ptr<TVEXL>& board : boards_)
        board.reset();
}

TVEXL* TVexlBoards::Board(int index) const
{
    // Null both for an index out of range and for a slot not yet filled or already released.
    return index >= 0 && index < BoardCount ? boards_[static_cast<size_t>(index)].get() : nullptr;
}

std::array<settings::VexlBoardControl*, TVexlBoards::BoardCount> TVexlBoards::DialogOrder() const
{
    // By size: 16x2, 21x2, 26x2, 26x5, 26x8; the entries are null before Create.
    return {Board(1), Board(3), Board(4), Board(2), Board(0)};
}

QList<TVexlLane> TVexlBoards::shownLanes() const
{
    QList<TVexlLane> lanes;
    // Eight lanes whatever NumberOfLanes says: counted from 0 these are lanes 0 to 7.
    for (int i = 0; i < kMostLines; ++i)
        lanes << host_->Lane(settings_.CountLanesFrom + i);
    return lanes;
}

void TVexlBoards::noteHostNotFound(TVEXL& board, const QString& setting)
{
    // The setting's name is copied into the handler, which outlives this call; the captured this
    // stays valid because the board belongs to this object.
    board.Sender().OnHostNotFound = [this, setting](const QString& reason) {
        host_->ReportError(QStringLiteral("Network board \"%1\": ").arg(setting) + reason);
    };
}

void TVexlBoards::report(const std::exception* error)
{
    const QString method = QStringLiteral("TVexlBoards::UpdateVEXL");
    host_->ReportError(error ? standardErrorText(*error, method) : unknownErrorText(method));
}

bool TVexlBoards::anyEnabled() const
{
    return std::any_of(boards_.begin(), boards_.end(),
                       [](const std::unique_ptr<TVEXL>& board) { return board && board->Enabled; });
}

void TVexlBoards::UpdateVEXL()
{
    // One enabled board means Create has run, which is why the loop below dereferences every slot
    // untested.
    if (!anyEnabled())
        return;
    try {
        TVexlEvent event = host_->CurrentEvent();
        if (!event.open)
            return;
        // The numbers come from runs_, whatever the host put there.
        event.eventNr = runs_.EventNr;
        event.heatNr = runs_.HeatNr;
        const QList<TVexlLane> lanes = shownLanes();
        const bool stopped = host_->RaceStopped();
        const TVexlTexts texts = host_->Texts();
        // Disabled boards are passed on as well; an exception ends the loop for the boards after
        // it.
        for (const std::unique_ptr<TVEXL>& board : boards_)
            UpdateVexlBoard(*board, lanes, stopped, event, texts);
    } catch (const std::exception& error) {
        report(&error);
    } catch (...) {
        report(nullptr);
    }
}

void TVexlBoards::RunningTime(const TRunningTime& event)
{
    if (!anyEnabled())
        return;
    switch (event.phase) {
    case TRunningTime::Phase::Running:
        try {
            const QList<TVexlLane> lanes = shownLanes();
            for (const std::unique_ptr<TVEXL>& board : boards_)
                ShowVexlRunningTime(*board, lanes, event.time, event.text, settings_.DisplayTime, runs_.Touches);
        } catch (const std::exception& error) {
            report(&error);
        }
        return;
    case TRunningTime::Phase::Ready: {
        // Refreshed first, so that the ready text is written last. UpdateVEXL handles its own
        // exceptions, so a failure there does not keep ShowVexlReady from running.
        UpdateVEXL();
        const QChar separator = platform::localeSeparators().decimalSeparator;
        try {
            for (const std::unique_ptr<TVEXL>& board : boards_)
                ShowVexlReady(*board, runs_.EventNr, runs_.HeatNr, separator);
        } catch (const std::exception& error) {
            report(&error);
        }
        return;
    }
    case TRunningTime::Phase::Stopped:
        UpdateVEXL();
        return;
    }
}

void TVexlBoards::BoardsCleared(const TBoardsCleared& event)
{
    // Without an operational console the boards keep their lines.
    if (event.consoleOperational)
        ClearLines();
}
