// The program with its windows, started as the operator starts it, on the
// meet file of a championship:
//
// - Start/N: from creating the windows until the heat used last is on the
//   lane panels, with N athletes in the meet.
// - RecordInProgram: one "TIM" line handed to the main window as the console
//   link hands it on, then the events it leaves behind (paints included)
//   processed; median_us is the median time of the record itself, its
//   durable commit included (which the next record waits for),
//   median_with_paint_us with the paint after it.
// - BurstInProgram: 1,500 lines received by the console port at once, as a
//   console that sent them together leaves them, drained by the event loop;
//   records_per_s is the rate.
//
// Each runs on a quiet disk (busy_disk:0) and while another process keeps
// the disk busy (busy_disk:1): it writes 256 KiB and syncs them
// (fdatasync), over and over, on the file system of the meet file.
// fdatasync_ms is the median time one small write and its sync took meanwhile:
// what a durable commit waits for.
//
// The debug window exists and logs as in the program; the console is the
// simulator (no port open), the display library is off.
#include "foundations/Constants.h"
#include "foundations/MachineRegistry.h"
#include "foundations/RegTools.h"
#include "race/RaceController.h"
#include "shell/Application.h"
#include "shell/ProgramCore.h"
#include "shell/ProgramEntry.h"
#include "shell/Unit1.h"
#include "tests/support/TimeRecordLines.h"
#include "timing/ConsoleLinkController.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Lanes = 8;
constexpr int Sessions = 4;
constexpr int EventsPerSession = 10;
constexpr int T0 = 10 * 3600 * 10000;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A meet of four sessions of ten events in a 25 m pool; every athlete swims
// one entry, eight to a heat. The last event is a 5000 m race (200 touches a
// lane, room for a burst), and its first heat is the one used last.
struct MeetFile {
    QString path;
    int meet = 0;
    int session = 0;
    int event = 0;
    int heat = 0;
};

MeetFile writeMeet(const QString& path, int athletes)
{
    QFile::remove(path);
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Empty.tdb"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    MeetFile file{path};
    const QString connection = QStringLiteral("bench-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.open();
        db.transaction();
        std::map<QString, QSqlQuery> prepared;
        const auto insert = [&](const QString& statement, const QVariantList& values) {
            auto [at, added] = prepared.try_emplace(statement, db);
            if (added)
                at->second.prepare(statement);
            for (int i = 0; i < values.size(); ++i)
                at->second.bindValue(i, values.at(i));
            if (!at->second.exec())
                std::fprintf(stderr, "%s: %s\n", qPrintable(statement), qPrintable(at->second.lastError().text()));
            return at->second.lastInsertId().toInt();
        };
        for (int a = 0; a < athletes; ++a)
            insert(QStringLiteral("INSERT INTO Competitors (FirstName, LastName, Birthday, Gender, Nation, Club, "
                                  "LENEX_ID) VALUES (?, ?, ?, ?, 'NOR', ?, ?)"),
                   {QStringLiteral("First %1").arg(a), QStringLiteral("Last %1").arg(a),
                    QStringLiteral("%1-03-14").arg(1990 + a % 20), a % 2 ? "F" : "M",
                    QStringLiteral("Club %1").arg(a % 200), 1000 + a});
        file.meet = insert(QStringLiteral("INSERT INTO Meet (Name, Nation, EntryDate) VALUES ('Championship', 'NOR', "
                                          "'2026-03-14')"),
                           {});
        const int events = Sessions * EventsPerSession;
        int athlete = 0;
        for (int s = 0; s < Sessions; ++s) {
            file.session = insert(QStringLiteral("INSERT INTO Sessions (MeetID, SessionNumber, SessionName, Course) "
                                                 "VALUES (?, ?, ?, 'SCM')"),
                                  {file.meet, s + 1, QStringLiteral("Session %1").arg(s + 1)});
            for (int e = 0; e < EventsPerSession; ++e) {
                const int number = s * EventsPerSession + e + 1;
                const int distance = number == events ? 5000 : 50 << (e % 4);
                file.event = insert(QStringLiteral("INSERT INTO Event (SessionID, EventNr, [Order], Distance, RelayCount, "
                                                   "Stroke, Gender, SwimStyleName) VALUES (?, ?, ?, ?, 1, 'FREE', ?, ?)"),
                                    {file.session, number, number, distance, e % 2 ? "F" : "M",
                                     QStringLiteral("%1m Free").arg(distance)});
                const int entries = athletes / events + (number <= athletes % events ? 1 : 0);
                for (int h = 0; h * Lanes < std::max(entries, 1); ++h) {
                    const int heat = insert(QStringLiteral("INSERT INTO Heat (EventID, HeatNumber, [Order]) VALUES (?, ?, ?)"),
                                            {file.event, h + 1, h + 1});
                    if (number == events && h == 0)
                        file.heat = heat;
                    for (int lane = 1; lane <= Lanes; ++lane) {
                        const bool entered = h * Lanes + lane <= entries;
                        insert(QStringLiteral("INSERT INTO Lanes (HeatID, LaneNr, Enabled, CompetitorID) VALUES (?, ?, 1, ?)"),
                               {heat, lane, entered ? QVariant(++athlete) : QVariant()});
                    }
                }
            }
        }
        db.commit();
        prepared.clear();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return file;
}

// One file per size, written once per run.
const MeetFile& meetOf(int athletes)
{
    static std::map<int, MeetFile> files;
    auto found = files.find(athletes);
    if (found == files.end())
        found = files.emplace(athletes, writeMeet(folder().filePath(QStringLiteral("meet-%1.tdb").arg(athletes)), athletes))
                    .first;
    return found->second;
}

// The settings store of the operator who used this meet last: its file and
// heat, eight lanes, the simulator as console (port 1 names no device), no
// display library.
void prepareSettings(const MeetFile& meet)
{
    TRegTools::SetStoreFileName(folder().filePath(QStringLiteral("Tarvelon.reg")));
    QFile::remove(folder().filePath(QStringLiteral("Tarvelon.reg")));
    TRegTools reg;
    reg.WriteString(kFilesKey, kUsedDatabase, meet.path);
    reg.WriteInteger(kSettingsKey, kLastMeetID, meet.meet);
    reg.WriteInteger(kSettingsKey, kLastSessionID, meet.session);
    reg.WriteInteger(kSettingsKey, kLastEventID, meet.event);
    reg.WriteInteger(kSettingsKey, kLastHeatID, meet.heat);
    reg.WriteInteger(kSettingsKey, kNumberOfLanes, Lanes);
    reg.WriteInteger(kSettingsKey, kCountLanesFrom, 1);
    reg.WriteInteger(kSettingsKey, kEnableSimulator, 1);
    reg.WriteInteger(kSettingsKey, kUseSkorvid, 0);
    reg.WriteInteger(kSettingsKey, kTimingComPort, 1);
    reg.WriteString(machine::kPortsKey, QStringLiteral("COM1"), folder().filePath(QStringLiteral("no-console")));
}

// The argument that makes this program the process that keeps the disk busy.
constexpr const char* KeepDiskBusy = "--keep-disk-busy";

// Writes 256 KiB and syncs them to the file, over and over (within its first
// 64 MiB), until the benchmark that started it ends it, or goes itself.
int keepDiskBusy(const char* path)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return 1;
    const pid_t parent = ::getppid();
    std::vector<char> block(256 * 1024, 'x');
    for (off_t at = 0; ::getppid() == parent; at = (at + static_cast<off_t>(block.size())) % (64 << 20)) {
        if (::pwrite(fd, block.data(), block.size(), at) < 0 || ::fdatasync(fd) != 0)
            return 1;
    }
    return 0;
}

// Another process that keeps the disk of the meet files busy while it lives
// (nothing when `busy` is false).
class DiskLoad {
public:
    explicit DiskLoad(bool busy)
    {
        if (!busy)
            return;
        process_.start(QCoreApplication::applicationFilePath(),
                       {QString::fromLatin1(KeepDiskBusy), folder().filePath(QStringLiteral("disk-load.bin"))});
        process_.waitForStarted();
    }
    ~DiskLoad()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished();
    }
    DiskLoad(const DiskLoad&) = delete;
    DiskLoad& operator=(const DiskLoad&) = delete;

private:
    QProcess process_;
};

// The median time of a small write and its fdatasync in the meet files' folder, in ms.
double syncMilliseconds()
{
    const QByteArray path = QFile::encodeName(folder().filePath(QStringLiteral("sync-probe.bin")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return -1;
    std::vector<double> times;
    const char block[4096] = {};
    for (int i = 0; i < 21; ++i) {
        const auto begin = Clock::now();
        if (::pwrite(fd, block, sizeof block, 0) < 0 || ::fdatasync(fd) != 0)
            break;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    ::close(fd);
    if (times.empty())
        return -1;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// The core of the program started last; it outlives the windows.
std::unique_ptr<TProgramCore>& core()
{
    static std::unique_ptr<TProgramCore> current;
    return current;
}

// The program's own start: a core, its windows in their order, each set up,
// and the main window shown, which opens the meet at the heat used last.
void startProgram()
{
    core() = std::make_unique<TProgramCore>();
    shell::InitialiseApplication();
    shell::CreateProgramWindows(*core());
    Form1->show();
    QCoreApplication::processEvents();
}

void stopProgram()
{
    shell::DestroyProgramWindows();
    core().reset();
}

void Start(benchmark::State& state)
{
    const MeetFile& meet = meetOf(static_cast<int>(state.range(0)));
    prepareSettings(meet);
    for (auto _ : state) {
        startProgram();
        state.PauseTiming();
        const bool atLastHeat = Form1 && Form1->CurrentHeatID == meet.heat;
        stopProgram();
        if (!atLastHeat) {
            state.SkipWithError("the start did not reach the heat used last");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["athletes"] = static_cast<double>(state.range(0));
}
BENCHMARK(Start)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The program started on a fresh copy of a meet of 1,000 athletes, its heat
// started by the console.
struct RunningProgram {
    int next = 0;

    RunningProgram()
    {
        MeetFile meet = meetOf(1000);
        meet.path = folder().filePath(QStringLiteral("running.tdb"));
        QFile::remove(meet.path);
        QFile::copy(meetOf(1000).path, meet.path);
        prepareSettings(meet);
        startProgram();
        receive(testsupport::timeRecordLine(0, 0, 'E', 0, true, T0));
        QCoreApplication::processEvents();
    }
    ~RunningProgram() { stopProgram(); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // As the console link hands a line on: with its CR.
    static void receive(const QByteArray& line) { Form1->ComOXELStringReceived(nullptr, line + '\r'); }
    // The next touch-pad record: lanes in turn, 30.0001 s after their last touch.
    QByteArray nextRecord()
    {
        const int lane = next % Lanes + 1;
        const int touch = next / Lanes + 1;
        const int time = T0 + touch * 300001 + lane * 10;
        ++next;
        return testsupport::timeRecordLine(lane, 0, touch % 2 ? 'T' : 'S', touch, true, time % (24 * 3600 * 10000));
    }
};

void RecordInProgram(benchmark::State& state)
{
    const DiskLoad load(state.range(0) != 0);
    RunningProgram program;
    std::vector<double> record;
    std::vector<double> withPaint;
    for (auto _ : state) {
        const QByteArray line = program.nextRecord();
        const auto begin = Clock::now();
        RunningProgram::receive(line);
        const auto handled = Clock::now();
        QCoreApplication::processEvents();
        record.push_back(std::chrono::duration<double, std::micro>(handled - begin).count());
        withPaint.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
    }
    const auto median = [](std::vector<double>& values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    state.counters["median_us"] = median(record);
    state.counters["median_with_paint_us"] = median(withPaint);
    state.counters["fdatasync_ms"] = syncMilliseconds();
}
BENCHMARK(RecordInProgram)->ArgName("busy_disk")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BurstInProgram(benchmark::State& state)
{
    constexpr int Burst = 1500;
    const DiskLoad load(state.range(0) != 0);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<RunningProgram>();
        QByteArray bytes;
        for (int i = 0; i < Burst; ++i)
            bytes += program->nextRecord() + '\r';
        // Each lane's last touch of the burst.
        std::array<int, Lanes + 1> lastTouch{};
        for (int i = 0; i < Burst; ++i)
            lastTouch[static_cast<size_t>(i % Lanes + 1)] = i / Lanes + 1;
        const auto drained = [&lastTouch] {
            for (int lane = 1; lane <= Lanes; ++lane)
                if (core()->Race->Runs.Lanes[static_cast<size_t>(lane)].TouchCount != lastTouch[static_cast<size_t>(lane)])
                    return false;
            return true;
        };
        state.ResumeTiming();
        const auto begin = Clock::now();
        core()->Link->COMOxel()->Receive(bytes);
        while (!drained())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::processEvents();
        seconds += std::chrono::duration<double>(Clock::now() - begin).count();
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
    state.counters["records_per_s"] = Burst * static_cast<double>(state.iterations()) / seconds;
    state.counters["fdatasync_ms"] = syncMilliseconds();
}
BENCHMARK(BurstInProgram)->ArgName("busy_disk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], KeepDiskBusy) == 0)
        return keepDiskBusy(argv[2]);
    // The program reads and writes settings, logs and documents: all of them
    // in a folder of the run's own.
    const QString home = folder().path();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"})
        qputenv(variable, home.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says so at every window it cannot pass size
    // hints on; that is no news here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
