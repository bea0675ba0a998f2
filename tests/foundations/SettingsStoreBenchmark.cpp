// What the settings store costs the start-up when its file is large.
//
// BM_StartUpSettings prepares a store the way a first start leaves it (every
// setting with its default) and adds one burden: 10,000 keys, a key 4,000
// levels deep, or a 20 MB value. An iteration is one start-up's reading of
// the settings from a store that has not been read before; "extra" reports
// how many milliseconds it takes more than the plain store.
//
// BM_FirstStartUpBesideALargeValue starts on a store that holds a 20 MB value
// and no setting yet, so that every default is written back; "extra" compares
// it with a first start on no store at all.

#include "foundations/RegStoreFile.h"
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

// Reads the settings as the main window's start-up does: every missing
// default is written back, all of them in one save.
double startUpMilliseconds(const QString& storeFile, const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    TRegTools::SetStoreFileName(storeFile); // forgets what memory holds, as a new start does
    {
        const regstore::SaveTogether oneSave;
        TRegTools tools;
        const TSettings record = settings::loadSettings(tools, environment(folder));
        settings::writeMissingDefaults(tools, environment(folder), record);
        benchmark::DoNotOptimize(record);
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void BM_StartUpSettings(benchmark::State& state)
{
    const auto burden = static_cast<Burden>(state.range(0));
    QTemporaryDir folder;
    const QString plainFile = folder.filePath(QStringLiteral("plain.reg"));
    const QString storeFile = folder.filePath(QStringLiteral("Tarvelon.reg"));
    startUpMilliseconds(plainFile, folder.path()); // the first start writes the defaults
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

void BM_FirstStartUpBesideALargeValue(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString pristine = folder.filePath(QStringLiteral("pristine.reg"));
    {
        QFile file(pristine);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot make the store");
        file.write("Windows Registry Editor Version 5.00\r\n\r\n");
    }
    appendBurden(Burden::LargeValue, pristine);
    const QString plainFile = folder.filePath(QStringLiteral("plain.reg"));
    const QString storeFile = folder.filePath(QStringLiteral("Tarvelon.reg"));

    double plain = 0;
    double burdened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(plainFile);
        QFile::remove(storeFile);
        QFile::copy(pristine, storeFile);
        plain += startUpMilliseconds(plainFile, folder.path());
        state.ResumeTiming();
        burdened += startUpMilliseconds(storeFile, folder.path());
    }
    state.counters["extra_ms"] = (burdened - plain) / static_cast<double>(state.iterations());
    TRegTools::SetStoreFileName(QString());
}
BENCHMARK(BM_FirstStartUpBesideALargeValue)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
