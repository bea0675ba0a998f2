#pragma once

#include "results/PrintRun.h"
#include "settings/Settings.h"
#include "foundations/MainTexts.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <gtest/gtest.h>

// A competition database from the template with one meet "Open", session
// "Day 1" and the event 1 "100m Free" (men, 100 m freestyle) with heat 1
// started at 10:00:00 in a 50 m pool; the run store holds that heat.
class ResultsFixture : public ::testing::Test {
protected:
    static constexpr int kStart = 10 * 36000000;  // 10:00:00
    static int At(double seconds) { return kStart + static_cast<int>(seconds * 10000 + 0.5); }

    ResultsFixture();

    // A lane with a competitor; returns the lane id.
    int Swimmer(int heatId, int laneNr, const QString& lastName, const QString& nation = "NOR",
                bool enabled = true, const QVariant& status = QVariant());
    // A valid start record of a heat on its lane 0.
    void Start(int heatId, int dayTime);
    // Touch-pad times of a lane at the given race seconds (touch 1, 2, ...).
    void Touches(int laneId, std::initializer_list<double> seconds, int start = kStart);

    // The print run in a mode; F of the run.
    int Run(PrintMode mode = PrintMode::Heat);
    // Columns of a work table in ID order, one text per row, fields joined by "|".
    QStringList Rows(const QString& table, const QString& columns, const QString& order = "ID");

    testsupport::TemporaryCompetitionDb db;
    TSettings settings;
    TMainTexts texts;
    TRuns runs;
    TLanePanelSnapshot panels;
    TPrintEvent event;
    int meet = 0, session = 0, heat = 0;
    QStringList failures;
};
