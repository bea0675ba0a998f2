// The road of one time: a "TIM" line from the console through the line
// classifier and the time processing to its stored row (WAL, synchronous
// FULL, on a real file) and the refreshed lane panel. Measured per record
// with the store and without it (no database connected), and as the drain of
// a burst of 150 records arriving at once.
#include "foundations/RegTools.h"
#include "tests/support/TimeRecordWindow.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

using Window = testsupport::TimeRecordWindow;

void PerRecord(benchmark::State& state)
{
    Window window(QDir(folder().path()), state.range(0) != 0);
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
    Window window(QDir(folder().path()), true);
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
