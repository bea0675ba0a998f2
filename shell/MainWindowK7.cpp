// The main window's heat printout on the console's printer and the menu
// items of the records, the classification and that printout.
#include "shell/Unit1.h"

#include "race/RaceController.h"
#include "results/K7HeatPrintout.h"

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

void TForm1::CurrentHeatK7Click(QObject*) { Race().PrintHeatOnK7(K7HeatLinesOf(Settings, Messages)); }
