// The heat printout from stored times to a PDF file: the print run over a
// heat of ten lanes of eight touches each, the report filled with the
// built-in heat layout, laid out and written.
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

qint64 insert(TSqlRunner& sql, const QString& statement, const QVariantList& values)
{
    qint64 id = 0;
    sql.Command(statement, values, &id);
    return id;
}

void HeatRunAndPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.tdb");
    QFile::copy(QCoreApplication::applicationDirPath() + "/Empty.tdb", path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
        db.setDatabaseName(path);
        db.open();
        ConnectionRunner sql(db);
        const qint64 meet = insert(sql, "INSERT INTO Meet (Name, Nation) VALUES ('Open', 'NOR')", {});
        const qint64 session = insert(sql, "INSERT INTO Sessions (MeetID, SessionName, Course) VALUES (?, 'Day 1', 'LCM')", {meet});
        const qint64 event = insert(sql, "INSERT INTO Event (SessionID, EventNr, Distance, RelayCount, Stroke, SwimStyleName) "
                                         "VALUES (?, 1, 400, 1, 'FREE', '400m Free')", {session});
        const qint64 heat = insert(sql, "INSERT INTO Heat (EventID, HeatNumber) VALUES (?, 1)", {event});
        const int start = 10 * 36000000;
        const qint64 lane0 = insert(sql, "INSERT INTO Lanes (HeatID, LaneNr, Enabled) VALUES (?, 0, 0)", {heat});
        insert(sql, "INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES (?, 0, ?, 'I', 'R', 'N', 'V')",
               {lane0, start});
        for (int laneNr = 1; laneNr <= 10; ++laneNr) {
            const qint64 competitor = insert(sql, "INSERT INTO Competitors (FirstName, LastName, Club, Nation) "
                                                  "VALUES ('First', ?, 'Club', 'NOR')", {QString("Swimmer %1").arg(laneNr)});
            const qint64 lane = insert(sql, "INSERT INTO Lanes (HeatID, LaneNr, Enabled, CompetitorID) VALUES (?, ?, 1, ?)",
                                       {heat, laneNr, competitor});
            insert(sql, "INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES (?, 0, ?, 'B', 'S', 'N', 'V')",
                   {lane, start + 6000 + laneNr * 100});
            for (int touch = 1; touch <= 8; ++touch)
                insert(sql, "INSERT INTO Times (LaneID, RelayNr, DayTime, Channel, Side, Invers, Status) VALUES (?, ?, ?, 'T', ?, 'N', 'V')",
                       {lane, touch, start + touch * (300000 + laneNr * 1000), touch % 2 ? "T" : "S"});
        }

        TSettings settings;
        TMainTexts texts;
        TRuns runs;
        runs.HeatID = static_cast<int>(heat);
        runs.SetTouches(8);
        TLanePanelSnapshot panels;
        panels.maxTouches = 8;
        TPrintRun::Input input;
        input.mode = PrintMode::Heat;
        input.event = TPrintEvent{static_cast<int>(event), 400, 1, "FREE"};
        input.heatId = static_cast<int>(heat);
        const platform::ReportTemplate layout =
            platform::ReportTemplate::parse(platform::builtInReportTemplate("PrintResultHeat"), "heat");
        const QString pdf = dir.filePath("heat.pdf");
        for (auto _ : state) {
            TPrintRun run(sql, db);
            run.Run(input, runs, panels, settings, texts);
            run.CloseAll();
            const platform::FilledReport report = layout.fill(
                ResultReportData(sql, {static_cast<int>(meet), static_cast<int>(session), static_cast<int>(event),
                                       static_cast<int>(heat)}),
                ResultStyleRules());
            benchmark::DoNotOptimize(platform::writeReportPdf(report, pdf));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
}
BENCHMARK(HeatRunAndPdf)->Unit(benchmark::kMillisecond);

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
