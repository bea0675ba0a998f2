#pragma once

class QObject;

// Where a finished heat goes when its settings ask for it: Splash hears that
// it is official, the Hy-Tek result file is written, and the result is
// printed on the console's printer or as a report.
class THeatHandOver {
public:
    virtual ~THeatHandOver() = default;

    // The heat is official, by the Lenex ids of event and heat.
    virtual void AnnounceToSplash(int lenEventId, int lenHeatId) = 0;
    virtual void WriteHyTekResultFile() = 0;
    // sender is the end of heat's own sender.
    virtual void PrintHeatOnConsolePrinter(QObject* sender) = 0;
    virtual void PrintHeatReport() = 0;
};
