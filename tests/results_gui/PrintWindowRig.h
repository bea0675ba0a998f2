#pragma once

#include "database/CompetitionDatabase.h"
#include "platform/ReportOutput.h"
#include "platform/ReportRender.h"
#include "platform/ShellOpen.h"
#include "race/LaneUnit.h"
#include "results/PrintRun.h"
#include "shell/Unit1.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "tests/support/TestMainWindow.h"

#include <QTemporaryDir>

// The report output as the tests see it: previews and prints are recorded; a
// print can write a PDF file in place of the printer.
struct RecordingOutput final : platform::ReportOutputService {
    QList<platform::FilledReport> previews;
    QStringList exportNames;
    QList<platform::FilledReport> printed;
    QString pdfPath;
    bool printerInstalled = true;

    RecordingOutput() { platform::setReportOutputService(this); }
    ~RecordingOutput() override { platform::setReportOutputService(nullptr); }
    void preview(const platform::FilledReport& report, const QString& exportName) override
    {
        previews << report;
        exportNames << exportName;
    }
    bool print(const platform::FilledReport& report) override
    {
        if (!printerInstalled)
            return false;
        printed << report;
        return pdfPath.isEmpty() || platform::writeReportPdf(report, pdfPath);
    }
};

struct RecordingShell final : platform::ShellOpenService {
    QStringList opened;
    bool accepts = true;  // false: nothing on the desktop opens what it is given
    RecordingShell() { platform::setShellOpenService(this); }
    ~RecordingShell() override { platform::setShellOpenService(nullptr); }
    bool open(const QString& target) override
    {
        opened << target;
        return accepts;
    }
};

// The main window on a copy of a fixture database: meet "Open" (NOR),
// session "Day 1", event 1 "100m Free"; one swimmer per given race time on
// lanes 1 to 8 of heat 1, the next eight in heat 2 and so on, every heat
// started at 10:00:00, each swimmer with a reaction time of 0.68 and a touch
// at half the race. The run store holds heat 1; the lane panels count two
// touches on both buses.
struct PrintWindow {
    static constexpr int kStart = 10 * 36000000;
    static constexpr int kLanesPerHeat = 8;

    testsupport::ScriptedMessageBox boxes;
    RecordingOutput output;
    RecordingShell shell;
    QTemporaryDir folder;
    testsupport::TemporaryCompetitionDb fixture;
    std::unique_ptr<TForm1> form;
    int event = 0;
    int heat = 0;
    QList<QObject*> reports;

    explicit PrintWindow(const QList<QPair<QString, double>>& swimmers = {}, bool keepReportStep = true)
    {
        const int session = fixture.AddSession(fixture.AddMeet("Open", "NOR", "2026-05-01"), 1, "Day 1");
        event = fixture.AddEvent(session, 1, 100, 1, "100m Free", "M");
        int current = 0;
        for (int i = 0; i < std::max<qsizetype>(1, swimmers.size()); ++i) {
            if (i % kLanesPerHeat == 0) {
                current = fixture.AddHeat(event, i / kLanesPerHeat + 1);
                fixture.AddTime(fixture.AddLane(current, 0, false), 0, kStart, "I", "R");
                if (!heat)
                    heat = current;
            }
            if (i >= swimmers.size())
                break;
            const auto& [name, seconds] = swimmers[i];
            const int competitor = fixture.Exec(
                "INSERT INTO Competitors (FirstName, LastName, Nation, Club) VALUES ('F', ?, 'NOR', 'Club')", {name});
            const int laneId = fixture.AddLane(current, i % kLanesPerHeat + 1, true, competitor);
            fixture.AddTime(laneId, 0, kStart + 6800, "B", "S");
            fixture.AddTime(laneId, 1, kStart + static_cast<int>(seconds * 5000), "T", "T");
            fixture.AddTime(laneId, 2, kStart + static_cast<int>(seconds * 10000 + 0.5), "T", "S");
        }
        fixture.db().close();

        form = std::make_unique<testsupport::TestMainWindow>();
        form->Core().OpenSettingsStore({});
        form->CreateLanePanels();
        for (TLane* panel : form->LanePanels)
            if (panel) {
                panel->SetMaxTouches(2);
                panel->SetMainBusEnabled(true);
                panel->SetSecondBusEnabled(true);
            }
        form->CreateDatabase();
        form->Runs.HeatID = heat;
        form->Runs.SetTouches(2);
        form->Core().PrintEventResultReportFileName = folder.filePath("Reports/PrintResultEvent-EN.fr3");
        form->Core().PrintTeamEventResultReportFileName = folder.filePath("Reports/PrintResultTeamEvent-EN.fr3");
        form->Core().PrintHeatResultReportFileName = folder.filePath("Reports/PrintResultHeat-EN.fr3");
        if (!keepReportStep)
            form->PrintReportHook = [this](QObject* sender, TPrintRun&) { reports << sender; };
    }

    bool Open() { return form->LoadDatabase(fixture.path()); }
};
