#pragma once

#include "race/HeatHandOver.h"

class TForm1;

// The hand-over of a finished heat as the main window provides it: the
// heat-result report through the window's print run. Splash, the Hy-Tek
// result file and the console printer's heat result are not built yet and
// have no effect.
class TMainWindowHeatHandOver final : public THeatHandOver {
public:
    explicit TMainWindowHeatHandOver(TForm1& form);

    void AnnounceToSplash(int, int) override {}
    void WriteHyTekResultFile() override {}
    void PrintHeatOnConsolePrinter(QObject*) override {}
    void PrintHeatReport() override;

private:
    TForm1& form_;
};
