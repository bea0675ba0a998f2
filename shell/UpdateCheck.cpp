/*
 * Runs an external updater and hands its exit code to OnFinished. Start launches the process and
 * returns at once; the result arrives later through QProcess signals, which both lead to finish.
 * The process object stays in process_ after it ends, until the next Start replaces it.
 */
#include "shell/UpdateCheck.h"

#include "foundations/KeTools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

TUpdateCheck::TUpdateCheck(QObject* parent)
    : QObject(parent)
    , UpdaterPath(QDir(KeTools::GetExeDir()).filePath(QLatin1String(kUpdaterFileName)))
{
}

TUpdateCheck::~TUpdateCheck()
{
    // A check still running is left to itself; only our link to it ends.
    if (process_) {
        // Both lambdas capture this, so they must be cut off before the object goes.
        process_->disconnect(this);
        if (process_->state() != QProcess::NotRunning) {
            // Destroying a QProcess kills its running program, so ownership is given up here and
            // the process object deletes itself once finished.
            process_->setParent(nullptr);
            QObject::connect(process_.get(), &QProcess::finished, process_.get(), &QObject::deleteLater);
            process_.release();
        }
    }
}

QStringList TUpdateCheck::Arguments(const QString& version, const QString& productsUrl, bool checkOnly)
{
    QStringList arguments{QStringLiteral("/ProductId:Tarvelon"), QStringLiteral("/Version:") + version,
                          QStringLiteral("/ProductsStorageUrl:") + productsUrl};
    if (checkOnly)
        arguments << QStringLiteral("/AutomaticallyCheckOnly");
    return arguments;
}

int TUpdateCheck::ExitCode(int exitStatusByte, bool crashed)
{
    if (crashed)
        return -1;
    // An exit status of 157 (0x9D) becomes -99, which Failed reports as a failure; 0 to 127 stay
    // unchanged.
    return static_cast<qint8>(static_cast<quint8>(exitStatusByte & 0xFF));
}

bool TUpdateCheck::UpdaterPresent() const
{
    const QFileInfo updater(UpdaterPath);
    // UpdaterPath can be set from outside; a relative one is refused, as it would depend on the
    // current directory.
    return updater.isAbsolute() && updater.isFile() && updater.isExecutable();
}

bool TUpdateCheck::Running() const
{
    return process_ && process_->state() != QProcess::NotRunning;
}

bool TUpdateCheck::Start(const QString& version, bool checkOnly)
{
    if (Running() || !UpdaterPresent())
        return false;
    process_ = std::make_unique<QProcess>();
    process_->setProgram(QFileInfo(UpdaterPath).absoluteFilePath());
    process_->setArguments(Arguments(version, QLatin1String(kProductsStorageUrl), checkOnly));
    process_->setWorkingDirectory(QFileInfo(UpdaterPath).absolutePath());
    // The updater's own window and output are its business.
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    // An updater that reads its input gets end of file instead of the console's lines.
    process_->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process_.get(), &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        finish(ExitCode(code, status == QProcess::CrashExit));
    });
    // QProcess emits no finished signal when the start fails, but does after a crash; handling
    // other errors here would report a crash twice.
    QObject::connect(process_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(-1);
    });
    process_->start();
    return true;
}

void TUpdateCheck::finish(int exitCode)
{
    if (OnFinished)
        OnFinished(exitCode);
}
