/*
 * Passes the steps after a heat on to the window's own handlers; the report step gets no sender,
 * so a member of the window serves as one.
 */
#include "shell/MainWindowHeatHandOver.h"

#include "shell/Unit1.h"

TMainWindowHeatHandOver::TMainWindowHeatHandOver(TForm1& form)
    : form_(form)
{
}

void TMainWindowHeatHandOver::AnnounceToSplash(int lenEventId, int lenHeatId)
{
    form_.SendStatusToSplash(lenEventId, lenHeatId);
}

void TMainWindowHeatHandOver::PrintHeatReport()
{
    form_.PrintCurrentEvent1Click(form_.ResultofCurrentHeat1);
}

void TMainWindowHeatHandOver::PrintHeatOnConsolePrinter(QObject* sender)
{
    form_.CurrentHeatK7Click(sender);
}
