// The main window's heat printout on the console's printer and the menu
// items of the records, the classification and that printout.
#include "shell/Unit1.h"

#include "foundations/KeTools.h"
#include "platform/LocaleService.h"
#include "race/EndOfHeatRules.h"
#include "race/LaneUnit.h"
#include "results/ClassFormUnit.h"
#include "results/K7HeatPrintout.h"
#include "timing/HandTimerLink.h"
#include "timing/ConsoleLink.h"

#include <QAction>

void TForm1::ConnectRecordsMenu()
{
    const auto wire = [this](QAction* item, void (TForm1::*handler)(QObject*)) {
        if (!item)
            return;
        disconnect(item, &QAction::triggered, this, nullptr);
        connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
    };
    wire(CurrentHeatK7, &TForm1::CurrentHeatK7Click);
    wire(HyTekRecordImport, &TForm1::HyTekRecordImportClick);
    wire(RecordLists1, &TForm1::RecordLists1Click);
    wire(ShowClassification1, &TForm1::ShowClassification1Click);
}

void TForm1::CurrentHeatK7Click(QObject*)
{
    // Sending waits for the console's echoes and lets other events in; a
    // second printout meanwhile would mix its lines into the first.
    if (PrintingHeatOnK7) {
        DebugLog(QStringLiteral("Heat printout on the console printer ignored: another one is being sent"));
        return;
    }
    const TPrinterRoute route = PrinterRoute(ConsoleLink->Operational(), Settings.TimingComPort == 0,
                                             ConsolePortOpen(), ConsoleLink->HandTimerRunsProgram());
    if (route == TPrinterRoute::None)
        return;

    // The lanes are read once, before the first line goes out.
    TK7Heat heat;
    if (Database) {
        heat.eventNr = Database->EventADOTable.fieldOrEmpty(QStringLiteral("EventNr")).asInteger();
        heat.heatNumber = Database->HeatADOTable.fieldOrEmpty(QStringLiteral("HeatNumber")).asString();
    }
    heat.finished = Runs.Finished;
    heat.touches = Runs.Touches;
    heat.startTime = Runs.StartTime;
    const int first = std::max(0, Settings.CountLanesFrom);
    const int last = std::min(RunLaneCount, Settings.CountLanesFrom + Settings.NumberOfLanes);
    for (int laneNr = first; laneNr < last; ++laneNr) {
        const TLane* panel = LanePanels[static_cast<size_t>(laneNr)];
        if (!panel)
            continue;
        TK7Lane lane;
        lane.lane = laneNr;
        lane.enabled = panel->GetLaneEnabled();
        lane.place = panel->GetRank();
        lane.status = panel->GetStatus();
        lane.laneId = panel->GetLaneID();
        lane.totalTimeText = panel->GetTotalTimeText();
        const TRunLane& run = Runs.Lanes[static_cast<size_t>(laneNr)];
        lane.touchpadTime = TRunLane::Touch(run.TouchpadTime, Runs.Touches);
        lane.manualTime = GetManualButtonTime(run, Runs.Touches - 1);
        heat.lanes << lane;
    }

    const platform::LocaleSeparators separators = platform::localeSeparators();
    TK7Settings settings;
    settings.numberOfLanes = Settings.NumberOfLanes;
    settings.precisionTouchpads = Settings.PrecisionTouchpads;
    settings.precisionManualButtons = Settings.PrecisionManualButtons;
    settings.timeSeparator = separators.timeSeparator.toLatin1();
    settings.decimalSeparator = separators.decimalSeparator.toLatin1();
    TK7Texts texts;
    texts.interim = Messages[178];
    texts.result = Messages[179];
    texts.header = Messages[180];
    texts.disqualified = Messages[181];
    texts.didNotFinish = Messages[182];
    texts.didNotStart = Messages[183];
    texts.laneWord = Messages[184];
    texts.backup = Messages[193];
    texts.noBackup = Messages[194];
    const auto touchpadRows = [this](int laneId, TTimeValue dayTime) {
        const platform::RowSet rows = SendSQLQry(
            QStringLiteral("SELECT COUNT(Times.ID) FROM Times WHERE Times.LaneID=? AND Times.Channel='T' AND "
                           "Times.DayTime=?"),
            {laneId, dayTime});
        return rows.isEmpty() ? 0 : rows.value(0, 0).asInteger();
    };
    const QList<QByteArray> lines = K7HeatLines(heat, settings, texts, touchpadRows);

    PrintingHeatOnK7 = true;
    try {
        SendPrinterLines(lines);
    } catch (...) {
        PrintingHeatOnK7 = false;
        throw;
    }
    PrintingHeatOnK7 = false;
}
