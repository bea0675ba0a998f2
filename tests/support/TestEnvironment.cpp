/*
 * Builds a folder tree below a fresh temporary root and points the process environment at it;
 * testRoot() then gives tests the path, or an empty string before isolateUserFolders() has run.
 */
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace testsupport {
namespace {
// Owns the temporary tree: QTemporaryDir removes it when this pointer is destroyed at normal
// process exit.
std::unique_ptr<QTemporaryDir> root;
}

QString testRoot()
{
    return root ? root->path() : QString();
}

void isolateUserFolders()
{
    root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarvelon-test-XXXXXX"));
    const QString base = root->path();
    const auto setFolder = [&](const char* variable, const QString& sub) {
        const QString path = base + QLatin1Char('/') + sub;
        QDir().mkpath(path);
        setenv(variable, path.toLocal8Bit().constData(), 1);
    };
    setFolder("HOME", QStringLiteral("home"));
    setFolder("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    setFolder("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    setFolder("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    setFolder("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    setFolder("TMPDIR", QStringLiteral("tmp"));
    QDir().mkpath(base + QStringLiteral("/home/Documents"));
    // The XDG rules want the runtime folder open to its owner alone, mode 0700.
    QFile::Permissions runtimeOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QFile::setPermissions(base + QStringLiteral("/runtime"), runtimeOnly);
}

} // namespace testsupport
