#pragma once

#include "race/HeatHandOver.h"

class TForm1;

// The hand-over of a finished heat as the main window provides it: Splash
// hears of it through the window's status line, the heat-result report goes
// through the window's print run and the heat result to the console's
// printer, and the Hy-Tek result file is written by the window's export
// (shell/MainWindowHyTekExport.cpp).
class TMainWindowHeatHandOver final : public THeatHandOver {
public:
    explicit TMainWindowHeatHandOver(TForm1& form);

    void AnnounceToSplash(int lenEventId, int lenHeatId) override;
    void WriteHyTekResultFile() override;
    void PrintHeatOnConsolePrinter(QObject* sender) override;
    void PrintHeatReport() override;

private:
    TForm1& form_;
};
