// What the settings store costs the start-up when its file is large.
//
// Each benchmark prepares a store the way a first start leaves it (every
// setting with its default) and adds one burden: 10,000 keys, a key 4,000
// levels deep, or a 20 MB value. An iteration is one start-up's reading of
// the settings from a store that has not been read before; "extra" reports
// how many milliseconds it takes more than the plain store.

#include "foundations/RegTools.h"
#include "settings/SettingsLoader.h"
#include "settings/SettingsTable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

enum class Burden { None, ManyKeys, DeepKey, LargeValue };

settings::SettingsEnvironment environment(const QString& folder)
{
    settings::SettingsEnvironment result;
    result.documentsDir = folder;
    result.broadcastAddress = [] { return QStringLiteral("192.168.1.255"); };
    return result;
}

void appendBurden(Burden burden, const QString& storeFile)
{
    QByteArray text;
    switch (burden) {
    case Burden::None:
        return;
    case Burden::ManyKeys:
        for (int i = 0; i < 10000; ++i)
            text += QStringLiteral("[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings\\Many\\Key%1]\r\n"
                                   "\"Value\"=dword:%2\r\n\r\n")
                        .arg(i)
                        .arg(i, 8, 16, QLatin1Char('0'))
                        .toLatin1();
        break;
    case Burden::DeepKey: {
        text += "[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings";
        for (int level = 0; level < 4000; ++level)
            text += "\\Level";
        text += "]\r\n\"Depth\"=dword:00000fa0\r\n\r\n";
        break;
    }
    case Burden::LargeValue:
        text += "[HKEY_CURRENT_USER\\Software\\Orsk-Timing\\Tarvelon\\Settings\\Large]\r\n\"Text\"=\"";
        text += QByteArray(20 << 20, 'x');
        text += "\"\r\n\r\n";
        break;
    }
    QFile file(storeFile);
    if (!file.open(QIODevice::Append))
        qFatal("cannot extend the store");
    file.write(text);
}

double startUpMilliseconds(const QString& storeFile, const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    TRegTools::SetStoreFileName(storeFile); // forgets what memory holds, as a new start does
    TRegTools tools;
    benchmark::DoNotOptimize(settings::loadSettings(tools, environment(folder)));
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void BM_StartUpSettings(benchmark::State& state)
{
    const auto burden = static_cast<Burden>(state.range(0));
    QTemporaryDir folder;
    const QString plainFile = folder.filePath(QStringLiteral("plain.reg"));
    const QString storeFile = folder.filePath(QStringLiteral("Tarvelon.reg"));
    {
        TRegTools::SetStoreFileName(plainFile);
        TRegTools tools;
        settings::loadSettings(tools, environment(folder.path())); // the first start writes the defaults
    }
    QFile::copy(plainFile, storeFile);
    appendBurden(burden, storeFile);
    startUpMilliseconds(storeFile, folder.path()); // settles what the burden adds

    double plain = 0;
    double burdened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plain += startUpMilliseconds(plainFile, folder.path());
        state.ResumeTiming();
        burdened += startUpMilliseconds(storeFile, folder.path());
    }
    state.counters["extra_ms"] = (burdened - plain) / static_cast<double>(state.iterations());
    TRegTools::SetStoreFileName(QString());
}
BENCHMARK(BM_StartUpSettings)
    ->ArgName("burden")
    ->Arg(static_cast<int>(Burden::None))
    ->Arg(static_cast<int>(Burden::ManyKeys))
    ->Arg(static_cast<int>(Burden::DeepKey))
    ->Arg(static_cast<int>(Burden::LargeValue))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
