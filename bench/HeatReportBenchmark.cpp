// Result printouts from stored times to a PDF file: the print run (filled,
// completed and ranked work tables), the report filled with the built-in
// layout, laid out and written.
//
// - HeatRunAndPdf: one heat of ten lanes of eight touches each.
// - EventRunAndPdf/N: an event of N swimmers, eight to a heat, each with a
//   start, a reaction time and eight touches.
// - EventRun/N: the same event's print run and report data alone, without
//   the layout and the PDF.
#include "platform/ReportRender.h"
#include "results/PrintRun.h"
#include "results/ResultReports.h"
#include "settings/Settings.h"
#include "foundations/MainTexts.h"

#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class ConnectionRunner : public TSqlRunner {
public:
    explicit ConnectionRunner(QSqlDatabase db) : db_(std::move(db)) {}
    TSqlRows Query(const QString& statement, const QVariantList& values) override
    {
        QSqlQuery query(db_);
        query.prepare(statement);
        for (const QVariant& value : values)
            query.addBindValue(value);
        return query.exec() ? TSqlRows::read(query) : TSqlRows();
    }
    bool Command(const QString& statement, const QVariantList& values, qint64* insertedId) override
    {
        QSqlQuery query(db_);
        query.prepare(statement);
        for (const QVariant& value : values)
            query.addBindValue(value);
        const bool ok = query.exec();
        if (ok && insertedId)
            *insertedId = query.lastInsertId().toLongLong();
        return ok;
    }
    bool IsOpen() const override { return db_.isOpen(); }

private:
    QSqlDatabase db_;
};

// A copy of the template with one meet, session and 400 m freestyle event,
// on a connection of its own; heats and swimmers are added to it.
class EventFile {
public:
    EventFile()
    {
        const QString path = dir_.filePath("bench.tdb");
        QFile::copy(QCoreApplication::applicationDirPath() + "/Empty.tdb", path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db_ = QSqlDatabase::addDatabase("QSQLITE", "bench");
        db_.setDatabaseName(path);
        db_.open();
        sql_ = std::make_unique<ConnectionRunner>(db_);
        db_.transaction();
        meet_ = insert("INSERT INTO Meet (Name, Nation) VALUES ('Open', 'NOR')", {});
        session_ = insert("INSERT INTO Sessions (MeetID, SessionName, Course) VALUES (?, 'Day 1', 'LCM')", {meet_});
        event_ = insert("INSERT INTO Event (SessionID, EventNr, Distance, RelayCount, Stroke, SwimStyleName) "
                        "VALUES (?, 1, 400, 1, 'FREE', '400m Free')",
                        {session_});
    }
    ~EventFile()
    {
        sql_.reset();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase("bench");
    }

    // A heat whose start (on lane 0) is at the time given.
    qint64 addHeat(int number, int start)
    {
        const qint64 heat = insert("INSERT INTO Heat (EventID, HeatNumber) VALUES (?, ?)", {event_, number});
        const qint64 lane0 = insert("INSERT INTO Lanes (HeatID, LaneNr, Enabled) VALUES (?, 0, 0)", {heat});
        insert("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES (?, 0, ?, 'I', 'R', 'N', 'V')",
               {lane0, start});
        return heat;
    }
    // A swimmer on a lane: a reaction time and touches a lap apart.
    void addSwimmer(qint64 heat, int laneNr, const QString& name, const QString& club, int start, int lap, int touches)
    {
        const qint64 competitor = insert("INSERT INTO Competitors (FirstName, LastName, Club, Nation) "
                                         "VALUES ('First', ?, ?, 'NOR')",
                                         {name, club});
        const qint64 lane = insert("INSERT INTO Lanes (HeatID, LaneNr, Enabled, CompetitorID) VALUES (?, ?, 1, ?)",
                                   {heat, laneNr, competitor});
        insert("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES (?, 0, ?, 'B', 'S', 'N', 'V')",
               {lane, start + 6000 + laneNr * 100});
        for (int touch = 1; touch <= touches; ++touch)
            insert("INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES (?, ?, ?, 'T', ?, 'N', 'V')",
                   {lane, touch, start + touch * lap, touch % 2 ? "T" : "S"});
    }

    // Each iteration one printout: the print run, the report filled with the
    // built-in layout, the PDF written (without a layout name: the print run
    // and the report's data only).
    void print(benchmark::State& state, PrintMode mode, qint64 heat, int touches, const QString& layoutName)
    {
        db_.commit();
        TSettings settings;
        TMainTexts texts;
        TRuns runs;
        runs.HeatID = static_cast<int>(heat);
        runs.SetTouches(touches);
        TLanePanelSnapshot panels;
        panels.maxTouches = touches;
        TPrintRun::Input input;
        input.mode = mode;
        input.event = TPrintEvent{static_cast<int>(event_), 400, 1, "FREE"};
        input.heatId = static_cast<int>(heat);
        const platform::ReportTemplate layout = layoutName.isEmpty()
            ? platform::ReportTemplate()
            : platform::ReportTemplate::parse(platform::builtInReportTemplate(layoutName), layoutName);
        const TReportSelection selection{static_cast<int>(meet_), static_cast<int>(session_), static_cast<int>(event_),
                                         static_cast<int>(heat)};
        const QString pdf = dir_.filePath("printout.pdf");
        for (auto _ : state) {
            TPrintRun run(*sql_, db_);
            run.Run(input, runs, panels, settings, texts);
            run.CloseAll();
            if (layoutName.isEmpty()) {
                benchmark::DoNotOptimize(ResultReportData(*sql_, selection));
                continue;
            }
            const platform::FilledReport report = layout.fill(ResultReportData(*sql_, selection), ResultStyleRules());
            benchmark::DoNotOptimize(platform::writeReportPdf(report, pdf));
        }
    }

private:
    qint64 insert(const QString& statement, const QVariantList& values)
    {
        qint64 id = 0;
        sql_->Command(statement, values, &id);
        return id;
    }

    QTemporaryDir dir_;
    QSqlDatabase db_;
    std::unique_ptr<ConnectionRunner> sql_;
    qint64 meet_ = 0;
    qint64 session_ = 0;
    qint64 event_ = 0;
};

void HeatRunAndPdf(benchmark::State& state)
{
    EventFile file;
    const int start = 10 * 36000000;
    const qint64 heat = file.addHeat(1, start);
    for (int laneNr = 1; laneNr <= 10; ++laneNr)
        file.addSwimmer(heat, laneNr, QString("Swimmer %1").arg(laneNr), "Club", start, 300000 + laneNr * 1000, 8);
    file.print(state, PrintMode::Heat, heat, 8, "PrintResultHeat");
}
BENCHMARK(HeatRunAndPdf)->Unit(benchmark::kMillisecond);

// An event of swimmers, eight to a heat, printed with a layout (or, without
// one, run and read only).
void PrintEvent(benchmark::State& state, const QString& layoutName)
{
    constexpr int Lanes = 8;
    const int swimmers = static_cast<int>(state.range(0));
    EventFile file;
    qint64 heat = 0;
    for (int swimmer = 0; swimmer < swimmers; ++swimmer) {
        const int laneNr = swimmer % Lanes + 1;
        const int start = 9 * 36000000 + swimmer / Lanes * 6000000;
        if (laneNr == 1)
            heat = file.addHeat(swimmer / Lanes + 1, start);
        // Lap times that differ by swimmer, so the ranking has work to do.
        file.addSwimmer(heat, laneNr, QString("Swimmer %1").arg(swimmer), QString("Club %1").arg(swimmer % 50), start,
                        300000 + (swimmer * 7919) % 50000, 8);
    }
    file.print(state, PrintMode::Event, 0, 8, layoutName);
    state.counters["swimmers"] = swimmers;
}

void EventRunAndPdf(benchmark::State& state)
{
    PrintEvent(state, "PrintResultEvent");
}
BENCHMARK(EventRunAndPdf)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

void EventRun(benchmark::State& state)
{
    PrintEvent(state, QString());
}
BENCHMARK(EventRun)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
