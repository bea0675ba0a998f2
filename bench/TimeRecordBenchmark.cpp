// The road of one time: a "TIM" line from the console through the line
// classifier and the time processing to its stored row (WAL, synchronous
// FULL, on a real file) and the refreshed lane panel. Measured per record
// with the store and without it (no database connected), and as the drain of
// a burst of 150 records arriving at once.
#include "database/CompetitionDatabase.h"
#include "foundations/RegTools.h"
#include "race/LaneUnit.h"
#include "shell/Unit1.h"
#include "tests/support/TestMainWindow.h"
#include "tests/support/TimeRecordLines.h"
#include "timing/ComState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int Lanes = 8;
constexpr int T0 = 10 * 3600 * 10000;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A meet file with one heat of a 1500 m race on eight lanes.
QString meetFile()
{
    const QString path = folder().filePath(QStringLiteral("bench-%1.tdb").arg(std::rand()));
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Empty.tdb"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        const auto insert = [&](const QString& statement, const QVariantList& values) {
            q.prepare(statement);
            for (const QVariant& value : values)
                q.addBindValue(value);
            q.exec();
            return q.lastInsertId();
        };
        const QVariant meet = insert("INSERT INTO Meet (Name, Nation) VALUES ('Open', 'NOR')", {});
        const QVariant session
            = insert("INSERT INTO Sessions (MeetID, SessionNumber, SessionName, Course) VALUES (?, 1, 'Day 1', 'LCM')",
                     { meet });
        const QVariant event = insert("INSERT INTO Event (SessionID, EventNr, Distance, RelayCount, Stroke, "
                                      "SwimStyleName) VALUES (?, 1, 1500, 1, 'FREE', '1500m Free')",
                                      { session });
        const QVariant heat = insert("INSERT INTO Heat (EventID, HeatNumber) VALUES (?, 1)", { event });
        for (int lane = 1; lane <= Lanes; ++lane)
            insert("INSERT INTO Lanes (HeatID, LaneNr, Enabled) VALUES (?, ?, 1)", { heat, lane });
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    return path;
}

// The main window on the meet file, its console taken as operational and
// the heat started; `store` false leaves the database closed.
struct Window {
    std::unique_ptr<TForm1> form;
    int next = 0;

    explicit Window(bool store)
    {
        form = std::make_unique<testsupport::TestMainWindow>();
        form->Tools = std::make_unique<TRegTools>();
        form->Settings.NumberOfLanes = Lanes;
        form->Settings.CountLanesFrom = 1;
        form->DebugLogFile.Open(folder().filePath(QStringLiteral("log.txt")));
        form->CreateLanePanels();
        form->CreateDatabase();
        form->ConnectNavigation(*form->Database, form->Settings, [this](int lane) {
            return lane >= 0 && lane < 33 ? form->LanePanels[static_cast<size_t>(lane)] : nullptr;
        });
        form->AttachNavigationHandlers(true);
        if (store)
            form->Database->LoadDatabase(meetFile());
        form->SetComState(TComState::Operational);
        form->Runs.Touches = 400;
        for (int lane = 1; lane <= Lanes; ++lane)
            form->LanePanels[static_cast<size_t>(lane)]->SetMaxTouches(400);
        receive(testsupport::timeRecordLine(0, 0, 'E', 0, true, T0));
    }
    // As the port hands a line on: with its CR.
    void receive(const QByteArray& line) { form->ComOXELStringReceived(nullptr, line + '\r'); }
    // The next touch-pad record: lanes in turn, 30.0001 s after their last touch.
    QByteArray nextRecord()
    {
        const int lane = next % Lanes + 1;
        const int touch = next / Lanes % 399 + 1;
        const int time = T0 + (next / Lanes + 1) * 300001 + lane * 10;
        ++next;
        return testsupport::timeRecordLine(lane, 0, touch % 2 ? 'T' : 'S', touch, true, time % (24 * 3600 * 10000));
    }
};

void PerRecord(benchmark::State& state)
{
    Window window(state.range(0) != 0);
    std::vector<double> microseconds;
    for (auto _ : state) {
        const QByteArray line = window.nextRecord();
        const auto begin = std::chrono::steady_clock::now();
        window.receive(line);
        microseconds.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    std::nth_element(microseconds.begin(), microseconds.begin() + microseconds.size() / 2, microseconds.end());
    state.counters["median_us"] = microseconds[microseconds.size() / 2];
    state.SetLabel(state.range(0) ? "durable store" : "no store");
}
BENCHMARK(PerRecord)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(600);

// 150 records that arrived together, processed one after the other: the last
// one is stored after this time.
void DrainBurst(benchmark::State& state)
{
    Window window(true);
    for (auto _ : state) {
        state.PauseTiming();
        QList<QByteArray> burst;
        for (int i = 0; i < 150; ++i)
            burst << window.nextRecord();
        state.ResumeTiming();
        for (const QByteArray& line : burst)
            window.receive(line);
    }
}
BENCHMARK(DrainBurst)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // The window reads and writes settings and logs: keep them in a folder of the run's own.
    const QString home = folder().path();
    for (const char* variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR" })
        qputenv(variable, home.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TRegTools::SetStoreFileName(folder().filePath(QStringLiteral("Tarvelon.reg")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
