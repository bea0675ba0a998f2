/*
 * Builds the competition that the result tests start from, and lets them add swimmers, starts and
 * touches, run the printing and read its tables. The constructor writes meet, event and started
 * heat to the database and repeats their key values in the event, run store, panels and settings,
 * because a print run takes its input from both sides.
 */
#include "ResultsFixture.h"

ResultsFixture::ResultsFixture()
{
    meet = db.AddMeet("Open", "NOR", "2026-05-01");
    session = db.AddSession(meet, 1, "Day 1", "LCM");
    event.id = db.AddEvent(session, 1, 100, 1, "100m Free", "M", "FREE");
    event.distance = 100;
    event.relayCount = 1;
    event.stroke = "FREE";
    heat = db.AddHeat(event.id, 1);
    Start(heat, kStart);
    runs.HeatID = heat;
    runs.SetTouches(2);
    panels.maxTouches = 2;
    settings.PoolLength = 50;
}

int ResultsFixture::Swimmer(int heatId, int laneNr, const QString& lastName, const QString& nation, bool enabled,
                            const QVariant& status)
{
    const int competitor = db.Exec("INSERT INTO Competitors (FirstName, LastName, Gender, Nation, Club, Birthday) "
                                   "VALUES (?, ?, 'M', ?, ?, '2001-02-03')",
                                   {"First" + QString::number(laneNr), lastName, nation, "Club " + lastName});
    return db.AddLane(heatId, laneNr, enabled, competitor, QVariant(), status);
}

void ResultsFixture::Start(int heatId, int dayTime)
{
    const int lane0 = db.AddLane(heatId, 0, false);
    db.AddTime(lane0, 0, dayTime, "I", "R");
}

void ResultsFixture::Touches(int laneId, std::initializer_list<double> seconds, int start)
{
    int touch = 0;
    for (double s : seconds) {
        ++touch;
        // The time of day wraps at midnight, after 864000000 units of 0.1 ms. Odd touches are
        // stored on side T and even ones on side S.
        db.AddTime(laneId, touch, (start + static_cast<int>(s * 10000 + 0.5)) % 864000000, "T",
                   touch % 2 ? "T" : "S");
    }
}

int ResultsFixture::Run(PrintMode mode)
{
    TPrintRun run(db.sql(), db.db());
    run.onFailure = [this](const QString& text) { failures << text; };
    TPrintRun::Input input;
    input.mode = mode;
    input.event = event;
    // The heat comes from the run store, so a test chooses it by setting runs.HeatID.
    input.heatId = runs.HeatID;
    run.Run(input, runs, panels, settings, texts);
    run.CloseAll();
    return run.FinalTouch();
}

QStringList ResultsFixture::Rows(const QString& table, const QString& columns, const QString& order)
{
    const TSqlRows rows = db.sql().Query("SELECT " + columns + " FROM " + table + " ORDER BY " + order);
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList fields;
        // Writing NULL out keeps a missing value apart from an empty text.
        for (int c = 0; c < rows.fieldCount(); ++c)
            fields << (RowIsNull(rows, r, c) ? QStringLiteral("NULL") : RowText(rows, r, c));
        out << fields.join('|');
    }
    return out;
}
