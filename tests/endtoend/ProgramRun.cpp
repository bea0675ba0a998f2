/*
 * Prepares a private set of folders, a one-heat database and a settings store, then runs the real
 * program against them as a child process. The constructor puts everything on disk, so it has to
 * finish before start() launches the child. Control then goes from startReady() through start() to
 * the handshake with the simulated console. After that a test follows the program from outside,
 * through the lines it sends, its log file and queries on the database file.
 */
#include "ProgramRun.h"

#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "tests/support/Patience.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace endtoend {
namespace {

// Pairs of environment variable and folder below root. The constructor creates the folders and
// start() sets the variables to them, so a row added here takes effect in both places.
const char* const kFolders[][2] = {
    { "HOME", "home" },
    { "XDG_CONFIG_HOME", "home/.config" },
    { "XDG_DATA_HOME", "home/.local/share" },
    { "XDG_CACHE_HOME", "home/.cache" },
    { "XDG_RUNTIME_DIR", "runtime" },
    { "TMPDIR", "tmp" },
};

} // namespace

ProgramRun::ProgramRun(double distance)
{
    for (const auto& folder : kFolders)
        QDir().mkpath(root.filePath(QString::fromLatin1(folder[1])));
    QDir().mkpath(root.filePath(QStringLiteral("home/Documents")));
    // The XDG rules want a runtime directory that its owner alone can access, which is mode 0700.
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // One heat of eight competitors.
    const int meetId = meet.AddMeet("Summer Meet", "NOR", "2026-06-01");
    const int session = meet.AddSession(meetId, 1, "Finals", "LCM");
    const int event = meet.AddEvent(session, 1, distance, 1, "Freestyle", "M", "FREE");
    heat = meet.AddHeat(event, 1);
    for (int lane = 1; lane <= Lanes; ++lane) {
        const int competitor = meet.Exec(
            "INSERT INTO Competitors (FirstName, LastName, Gender, Nation, Club) VALUES (?, ?, 'M', 'NOR', ?)",
            { QStringLiteral("Swimmer"), QStringLiteral("Lane %1").arg(lane), QStringLiteral("Club %1").arg(lane) });
        laneIds << meet.AddLane(heat, lane, true, competitor);
    }
    // Ends this process's own connection before the child works on the same file.
    meet.db().close();

    // The settings store of the program's user: port 1 is the simulator, the
    // heat ends by itself, and nothing is printed or exported after it.
    TRegTools::SetStoreFileName(root.filePath(QStringLiteral("home/.config/Orsk-Timing/Tarvelon.reg")));
    {
        // The inner block destroys reg before the store name is switched back below.
        TRegTools reg;
        console.mapToPort(reg, 1);
        reg.WriteInteger(kSettingsKey, kTimingComPort, 1);
        reg.WriteInteger(kSettingsKey, kCountLanesFrom, 1);
        reg.WriteInteger(kSettingsKey, kNumberOfLanes, Lanes);
        reg.WriteInteger(kSettingsKey, kEndHeatAutomatic, 1);
        reg.WriteInteger(kSettingsKey, kJumpToNextHeatAfterEndHeatAutomatic, 0);
        reg.WriteInteger(kSettingsKey, kPrintProtocolAfterEndHeat, 0);
        reg.WriteString(kFilesKey, kUsedDatabase, meet.path());
    }
    TRegTools::SetStoreFileName(QString());
}

ProgramRun::~ProgramRun()
{
    // The tick's callback may refer to a local variable of the test that is already gone here, so
    // the tick stops before kill() starts to wait.
    console.stopLifeTick();
    if (program.state() != QProcess::NotRunning)
        kill();
}

bool ProgramRun::start()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& folder : kFolders)
        environment.insert(QString::fromLatin1(folder[0]), root.filePath(QString::fromLatin1(folder[1])));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QStringLiteral(TARVELON_EXECUTABLE), {});
    return program.waitForStarted(10000);
}

bool ProgramRun::startReady()
{
    // The simulator has to be able to answer before the child sends its first query.
    console.actAsZrcConsole(Lanes);
    if (!start())
        return false;
    if (!waitForLine("SSTR")) {
        ADD_FAILURE() << "no handshake; the console received: " << console.lines().join(' ').toStdString();
        return false;
    }
    return true;
}

bool ProgramRun::waitForLine(const QByteArray& line)
{
    return console.waitForLine(line);
}

QStringList ProgramRun::log() const
{
    // The path starts with the folder that kFolders gives to XDG_CACHE_HOME. A log that does not
    // exist yet reads as an empty list, so waitForLog() keeps polling instead of failing.
    QFile file(root.filePath(QStringLiteral("home/.cache/Tarvelon/Temp/DebugFileTarvelon.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

bool ProgramRun::waitForLog(const QString& text)
{
    return testsupport::eventually([&] { return !log().filter(text).isEmpty(); });
}

void ProgramRun::kill()
{
    program.kill();
    // Without this wait a caller could read the database while the process is still going down.
    program.waitForFinished(10000);
}

QStringList ProgramRun::sql(const QString& query) const
{
    return testsupport::sqliteLines(meet.path(), query);
}

} // namespace endtoend
