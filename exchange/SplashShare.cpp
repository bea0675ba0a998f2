/*
 * Publishes a folder by running net up to three times: a look whether the share exists, the add,
 * and a second look that confirms it. Only a share listed by that second look counts as created.
 * The message loop runs during each command, so a static flag turns away a call that arrives in
 * the middle of another.
 */
#include "exchange/SplashShare.h"

#include "foundations/KeFunctions.h"
#include "foundations/KeTools.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgramRun.h"

#include <QDir>
#include <QScopedValueRollback>

namespace {

const QString NetProgram = QStringLiteral("net");

platform::ProgramRun runNet(const QStringList& arguments)
{
    return platform::runProgram(NetProgram, arguments, SplashShareCommandLimitMs);
}

bool shareListed(const QString& shareName)
{
    const platform::ProgramRun info = runNet({ QStringLiteral("usershare"), QStringLiteral("info"), shareName });
    // The name is searched together with its brackets, so a share "Lane" is not taken as present
    // because "[Lane2]" is listed.
    return info.finished && info.exitCode == 0
        && info.output.contains(QLatin1Char('[') + shareName + QLatin1Char(']'), Qt::CaseInsensitive);
}

// The command as the log shows it; values with blanks between double quotes.
QString commandText(const QStringList& arguments)
{
    // This text goes to the log alone. The program receives the arguments as a list, so the quotes
    // added here have no part in the run.
    QString text = NetProgram;
    for (const QString& argument : arguments)
        text += QLatin1Char(' ')
            + (argument.contains(QLatin1Char(' ')) ? QLatin1Char('"') + argument + QLatin1Char('"') : argument);
    return text;
}

// Why no share came of the command: net's own words where it gave any.
QString failureReason(const platform::ProgramRun& add, const QString& shareName)
{
    // The order matters: an exit code means something only for a run that started and finished.
    // The last text is reached when the add ended with 0 and the share is still not listed.
    if (!add.started)
        return QStringLiteral("The program \"net\" was not found: sharing needs Samba with user shares enabled.");
    if (!add.finished)
        return QStringLiteral("\"net usershare add\" did not end normally within %1 seconds.")
            .arg(SplashShareCommandLimitMs / 1000);
    if (add.exitCode != 0)
        return add.output.isEmpty()
            ? QStringLiteral("\"net usershare add\" ended with exit code %1.").arg(add.exitCode)
            : add.output;
    return QStringLiteral("\"net usershare info\" does not list the share %1.").arg(shareName);
}

} // namespace

SplashShareOutcome ShareExchangeFolder(const QString& shareName, const QString& folder, const SplashShareTexts& texts,
                                       const std::function<void(const QString& shareName)>& storeName,
                                       const LogSink& log)
{
    // The message loop runs while net does: a second request meanwhile is dropped.
    static bool sharing = false;
    if (sharing)
        return SplashShareOutcome::Failed;
    // Sets the flag and puts it back on every way out, an exception included; a flag left set
    // would block sharing until the program ends.
    const QScopedValueRollback<bool> busy(sharing, true);

    if (shareListed(shareName))
        return SplashShareOutcome::AlreadyShared;

    const QStringList arguments { QStringLiteral("usershare"), QStringLiteral("add"), shareName,
                                  QDir::toNativeSeparators(folder), texts.remark,
                                  KeTools::GetUserName() + QStringLiteral(":F") };
    if (log)
        log(QStringLiteral("Execute:") + commandText(arguments));
    const platform::ProgramRun add = runNet(arguments);
    if (add.finished && add.exitCode == 0 && shareListed(shareName)) {
        if (storeName)
            storeName(shareName);
        return SplashShareOutcome::Created;
    }
    const QString reason = failureReason(add, shareName);
    if (log)
        log(QStringLiteral("Create share failed: ") + reason);
    ShowMessageBox(texts.failure + QStringLiteral("\n\n") + reason, texts.caption, platform::MB_OK);
    return SplashShareOutcome::Failed;
}
