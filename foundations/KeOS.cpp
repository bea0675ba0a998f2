/*
 * Finds running programs by walking the numbered folders of /proc, reports system and file
 * versions, and starts programs through QProcess or the desktop. No state is kept between calls.
 * RunProcess waits on its own child process, while Execute starts a detached one and can only
 * follow it by looking for its name in the process list; both keep the message loop running
 * meanwhile. These two announce failures in message boxes, whereas ExecuteHidden answers with a
 * code alone.
 */
#include "foundations/KeOS.h"

#include "foundations/KeTools.h"
#include "platform/MessageBoxService.h"
#include "platform/PumpingWait.h"
#include "platform/ShellOpen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

#include <exception>
#include <limits>

namespace {

QString fileNamePart(const QString& path)
{
    // lastIndexOf gives -1 for a separator that does not occur; when all three are missing, mid(0)
    // returns the whole text. "C:\Tools\Print.exe" gives "Print.exe", and a path ending in a
    // separator gives an empty name.
    const qsizetype cut = std::max({path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')),
                                    path.lastIndexOf(QLatin1Char(':'))});
    return path.mid(cut + 1);
}

// The program file of a process: the target of /proc/<pid>/exe, or the first
// word of its command line when the target cannot be read.
QString programFileOf(const QString& processFolder)
{
    QString program = QFile::symLinkTarget(processFolder + QStringLiteral("/exe"));
    // Linux adds this mark to the link target when the program file was removed or replaced while
    // it runs. Without the cut of its 10 characters the name would no longer match.
    if (program.endsWith(QLatin1String(" (deleted)")))
        program.chop(10);
    if (!program.isEmpty())
        return program;
    QFile cmdline(processFolder + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return {};
    const QByteArray arguments = cmdline.readAll();
    // The arguments are separated by zero bytes, so the first one ends at the first zero. Kernel
    // threads have an empty command line and give an empty name.
    return QString::fromLocal8Bit(arguments.left(arguments.indexOf('\0')));
}

QString withoutQuotes(QString text)
{
    return text.remove(QLatin1Char('"'));
}

// A program named by a path is that file; a bare name is looked up in PATH.
bool programExists(const QString& program)
{
    return program.contains(QLatin1Char('/')) ? QFileInfo(program).isFile()
                                              : !QStandardPaths::findExecutable(program).isEmpty();
}

bool isProgram(const QString& file)
{
    // For an existing file the execute permission alone decides, so a document without it goes to
    // the desktop. PATH is searched only for a bare name that is no file in the current folder.
    const QFileInfo info(file);
    if (info.isFile())
        return info.isExecutable();
    return !file.contains(QLatin1Char('/')) && programExists(file);
}

// Why a program could not be started, in the words of the system.
QString startFailureText(const QString& program, const QString& folder)
{
    // The reason is worked out after the failure from what can still be checked: first the folder,
    // then the program. Whatever is left counts as denied access.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return QStringLiteral("The directory name is invalid: ") + folder;
    if (!programExists(program))
        return QStringLiteral("The system cannot find the file specified: ") + program;
    return QStringLiteral("Access is denied: ") + program;
}

} // namespace

namespace keos {

bool isProcessRunning(const QString& path, qint64 skippedProcessId)
{
    const QString wanted = fileNamePart(path);
    // An empty name would otherwise equal that of any process whose program file cannot be read.
    if (wanted.isEmpty())
        return false;
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        // /proc also holds folders that are no processes, such as "sys"; only a name that reads as
        // a number is a process id.
        const qint64 processId = entry.toLongLong(&isNumber);
        if (!isNumber || processId == skippedProcessId)
            continue;
        if (fileNamePart(programFileOf(proc.filePath(entry))) == wanted)
            return true;
    }
    return false;
}

QString quoteProgramPath(const QString& commandLine)
{
    if (commandLine.startsWith(QLatin1Char('"')))
        return commandLine;
    const qsizetype exe = commandLine.indexOf(QLatin1String(".EXE"), 0, Qt::CaseInsensitive);
    if (exe < 0)
        return commandLine;
    const qsizetype end = exe + 4;
    // The command line C:\My Tools\Print.exe /s becomes "C:\My Tools\Print.exe" /s, so that
    // splitCommand keeps the blank inside the program path.
    return QLatin1Char('"') + commandLine.left(end) + QLatin1Char('"') + commandLine.mid(end);
}

} // namespace keos

bool KeOS::IsWow64()
{
    return QSysInfo::buildCpuArchitecture() != QSysInfo::currentCpuArchitecture()
        && QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"))
        && !QSysInfo::buildCpuArchitecture().contains(QLatin1String("64"));
}

bool KeOS::IsProcessRunning(const QString& path)
{
    return keos::isProcessRunning(path, QCoreApplication::applicationPid());
}

bool KeOS::IsAlreadyRunning()
{
    // The search leaves out this process's own id, so only another instance counts.
    return IsProcessRunning(QCoreApplication::applicationFilePath());
}

QString KeOS::GetOSName()
{
    const QString product = QSysInfo::prettyProductName();
    if (product.isEmpty())
        return QStringLiteral("Unknown OS");
    const bool is64 = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
    return product + QStringLiteral(" Linux ") + QSysInfo::kernelVersion() + (is64 ? QStringLiteral(" 64 Bit") : QStringLiteral(" 32 Bit"));
}

double KeOS::GetOSVersion()
{
    // The pattern is open at the end, so "6.1.0-18-amd64" yields 6, 1 and 0 and the result 6.01. A
    // missing patch number is an empty capture, which toInt turns into 0.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = pattern.match(QSysInfo::kernelVersion());
    if (!match.hasMatch())
        return 0.0;
    return match.captured(1).toInt() + match.captured(2).toInt() * 0.01 + match.captured(3).toInt() * 0.000001;
}

double KeOS::GetFileVersionNumber(const QString& fileName)
{
    // "1,0,0,0": major, minor, release and build.
    const QStringList parts = KeTools::GetFileVersion(fileName).split(QLatin1Char(','));
    if (parts.size() != 4)
        return 0.0;
    // Each part gets four decimal places: "1,2,3,4" becomes 1.000200030004. Numbers keep the order
    // of their versions only while the last three parts stay below 10000.
    const double scales[] = {1.0, 1e-4, 1e-8, 1e-12};
    double number = 0.0;
    for (int i = 0; i < 4; ++i)
        number += parts.at(i).trimmed().toInt() * scales[i];
    return number;
}

int KeOS::RunProcess(const QString& commandLine, const QString& workingFolder, bool wait)
{
    int result = -1;
    try {
        QStringList arguments = QProcess::splitCommand(keos::quoteProgramPath(commandLine));
        const QString folder = withoutQuotes(workingFolder);
        if (arguments.isEmpty()) {
            platform::showProgramMessage(QStringLiteral("CreateProcess failed ") + QStringLiteral("No program given."));
            return -1;
        }
        const QString program = arguments.takeFirst();
        if (!wait) {
            QProcess process;
            process.setProgram(program);
            process.setArguments(arguments);
            process.setWorkingDirectory(folder);
            if (!process.startDetached()) {
                platform::showProgramMessage(QStringLiteral("CreateProcess failed ") + startFailureText(program, folder));
                return -1;
            }
            // Nothing collects the exit code of a detached program, so this value only says that
            // the start succeeded.
            return keos::kStillActive;
        }
        QProcess process;
        process.setWorkingDirectory(folder);
        // The child's output goes straight to this program's own streams; otherwise QProcess would
        // gather it in memory, where nothing here reads it.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, arguments);
        // With -1 there is no time limit: the call returns once the start has succeeded or failed.
        if (!process.waitForStarted(-1)) {
            platform::showProgramMessage(QStringLiteral("CreateProcess failed ") + startFailureText(program, folder));
            return -1;
        }
        // The program may run for long: the message loop keeps running meanwhile.
        platform::waitPumping(std::numeric_limits<int>::max(),
                              [&process] { return process.state() == QProcess::NotRunning; });
        // After a crash the exit code means nothing, so result keeps its initial -1.
        if (process.exitStatus() == QProcess::NormalExit)
            result = process.exitCode();
    } catch (const std::exception& error) {
        platform::showProgramMessage(QStringLiteral("RunProcess: Command:") + commandLine + QStringLiteral(" Error Nr: Message:")
                    + QString::fromLocal8Bit(error.what()));
    }
    return result;
}

bool KeOS::Execute(const QString& file, const QString& parameters, int showMode, bool singleInstance)
{
    Q_UNUSED(showMode);
    // The target is used as one path and never split into words, so blanks in it need no quotes.
    const QString target = withoutQuotes(file).trimmed();
    if (singleInstance && IsProcessRunning(target)) {
        platform::showProgramMessage(QStringLiteral("A process with this name is already running, aborting"));
        return true;
    }

    bool started = false;
    try {
        if (isProgram(target))
            started = QProcess::startDetached(target, QProcess::splitCommand(parameters));
        else
            started = platform::shellOpenService().open(target);
    } catch (const std::exception& error) {
        platform::showProgramMessage(QStringLiteral("Execute: Command:(Exception, Unicode)") + target + QStringLiteral(" Parameter:")
                    + parameters + QStringLiteral(" Message:") + QString::fromLocal8Bit(error.what()));
        return false;
    } catch (...) {
        platform::showProgramMessage(QStringLiteral("Exception occured at KeOS::Execute"));
        return false;
    }

    // Wait for the started program's end, looking at the process list a few times a second.
    if (singleInstance && started) {
        // The wait goes by name, not by process id, so another instance started meanwhile prolongs
        // it. A document is normally shown by a program of a different name, and the loop then
        // ends at once.
        while (IsProcessRunning(target))
            platform::waitPumping(100);
    }
    return started;
}

int KeOS::ExecuteHidden(const QString& program, const QStringList& arguments)
{
    constexpr int kStarted = 42;
    constexpr int kFileNotFound = 2;
    constexpr int kAccessDenied = 5;
    // startDetached answers only yes or no. Ruling out a missing file first lets a failed start
    // below be reported as denied access.
    if (!programExists(program))
        return kFileNotFound;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // With the null device on all three streams the program finds its input at an end at once, and
    // its output does not mix with this program's.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached() ? kStarted : kAccessDenied;
}

int KeOS::ExecuteHidden(const QString& command)
{
    // The text "/opt/my tools/print" -q a, with the path in quotes, gives that path as the program
    // and "-q" and "a" as its arguments.
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty())
        return 2;
    const QString program = arguments.takeFirst();
    return ExecuteHidden(program, arguments);
}
