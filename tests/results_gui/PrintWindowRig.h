#pragma once

#include "database/CompetitionDatabase.h"
#include "foundations/ShellOpen.h"
#include "platform/ReportOutput.h"
#include "platform/ReportRender.h"
#include "results/PrintRun.h"
#include "shell/Unit1.h"
#include "tests/navigation/NavigationFixture.h"
#include "tests/support/ScriptedMessageBox.h"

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
    RecordingShell() { platform::setShellOpenService(this); }
    ~RecordingShell() override { platform::setShellOpenService(nullptr); }
    bool open(const QString& target) override
    {
        opened << target;
        return true;
    }
};

// The main window on a copy of a fixture database: meet "Open" (NOR),
// session "Day 1", event 1 "100m Free" with one heat started at 10:00:00,
// one swimmer per given race time on lanes 1, 2, ...; the run store holds the heat.
struct PrintWindow {
    static constexpr int kStart = 10 * 36000000;

    testsupport::ScriptedMessageBox boxes;
    RecordingOutput output;
    RecordingShell shell;
    QTemporaryDir folder;
    NavigationFixtureDb fixture;
    std::unique_ptr<TForm1> form;
    int event = 0;
    int heat = 0;
    QList<QObject*> reports;

    explicit PrintWindow(const QList<QPair<QString, double>>& swimmers = {}, bool keepReportStep = true)
    {
        const int session = fixture.AddSession(fixture.AddMeet("Open", "NOR", "2026-05-01"), 1, "Day 1");
        event = fixture.AddEvent(session, 1, 100, 1, "100m Free", "M");
        heat = fixture.AddHeat(event, 1);
        fixture.AddTime(fixture.AddLane(heat, 0, false), 0, kStart, "I", "R");
        int laneNr = 0;
        for (const auto& [name, seconds] : swimmers) {
            const int competitor = fixture.Exec(
                "INSERT INTO Competitors (FirstName, LastName, Nation, Club) VALUES ('F', ?, 'NOR', 'Club')", {name});
            const int laneId = fixture.AddLane(heat, ++laneNr, true, competitor);
            fixture.AddTime(laneId, 1, kStart + static_cast<int>(seconds * 5000), "T", "T");
            fixture.AddTime(laneId, 2, kStart + static_cast<int>(seconds * 10000 + 0.5), "T", "S");
        }
        fixture.db().close();

        form = std::make_unique<TForm1>();
        form->Tools = std::make_unique<TRegTools>();
        form->CreateDatabase();
        form->Runs.HeatID = heat;
        form->Runs.SetTouches(2);
        form->PrintEventResultReportFileName = folder.filePath("Reports/PrintResultEvent-EN.fr3");
        form->PrintTeamEventResultReportFileName = folder.filePath("Reports/PrintResultTeamEvent-EN.fr3");
        form->PrintHeatResultReportFileName = folder.filePath("Reports/PrintResultHeat-EN.fr3");
        if (!keepReportStep)
            form->PrintReportHook = [this](QObject* sender, TPrintRun&) { reports << sender; };
    }

    bool Open() { return form->LoadDatabase(fixture.path()); }
};
