#pragma once

#include "race/HeatHandOver.h"

class TForm1;

// The hand-over of a finished heat as the main window provides it: the
// heat-result report through the window's print run and the heat result on
// the console's printer, and the Hy-Tek result file of the window's export
// (shell/MainWindowHyTekExport.cpp). Splash is not built yet and has no effect.
class TMainWindowHeatHandOver final : public THeatHandOver {
public:
    explicit TMainWindowHeatHandOver(TForm1& form);

    void AnnounceToSplash(int, int) override {}
    void WriteHyTekResultFile() override;
    void PrintHeatOnConsolePrinter(QObject* sender) override;
    void PrintHeatReport() override;

private:
    TForm1& form_;
};
