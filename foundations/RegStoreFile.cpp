#include "foundations/RegStoreFile.h"

#include "platform/WholeFileSave.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <utility>

namespace regstore {
namespace {

// What tells one state of the file from another.
struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const Stamp& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

Stamp stampOf(const struct stat& info)
{
    return Stamp{true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

// A file changed within this time before it was read may change again with
// the same size and time stamp, as file times advance in steps of the
// system's clock tick (up to 10 ms).
constexpr qint64 kRacyNanoseconds = 100000000;

bool isRacy(const Stamp& stamp)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 age = (qint64(now.tv_sec) - stamp.modified.tv_sec) * 1000000000 + (now.tv_nsec - stamp.modified.tv_nsec);
    return age < kRacyNanoseconds;
}

struct State {
    QString overrideName;
    QString fileName; // the file `document` belongs to
    bool loaded = false;
    Stamp stamp;
    // The stamp was taken so soon after the file changed that it proves
    // nothing: the next access reads the file again.
    bool racy = false;
    QByteArray bytes; // what the file held when it was read
    regfile::Document document;
    bool detached = false;
    QString pendingFault;
    FaultHandler handler;
    int savingTogether = 0; // open SaveTogether objects
    bool unsaved = false;   // a change made under them waits for its save
};

State& state()
{
    static State instance;
    return instance;
}

QString resolvedFileName()
{
    const State& s = state();
    if (!s.overrideName.isEmpty())
        return s.overrideName;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Orsk-Timing/Tarvelon.reg");
}

void report(const QString& text)
{
    State& s = state();
    if (s.handler) {
        // The handler may show a dialog that reads settings again.
        const FaultHandler handler = s.handler;
        handler(text);
    } else {
        s.pendingFault = text;
    }
}

// Stops using the file for the rest of the session; `document` stays what
// memory holds.
void detach(const QString& reason, const QString& consequence)
{
    State& s = state();
    s.detached = true;
    report(QStringLiteral("The settings file %1 %2.\n\n%3").arg(QDir::toNativeSeparators(s.fileName), reason, consequence));
}

const QString onDefaults = QStringLiteral(
    "Tarvelon runs on its default settings and does not write to that file until it is started again.");

// Keeps the bytes of a file that does not decode beside it, once per content
// and day. The name of the copy, or an empty text when it could not be made.
QString copyAside(const QString& fileName, const QByteArray& bytes)
{
    const QDateTime now = QDateTime::currentDateTime();
    QString copy = fileName + QStringLiteral(".bad-") + now.toString(QStringLiteral("yyyy-MM-dd"));
    QFile existing(copy);
    if (existing.exists()) {
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
            return copy;
        copy = fileName + QStringLiteral(".bad-") + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    }
    QString error;
    return platform::saveWholeFile(copy, bytes, error) ? copy : QString();
}

void load()
{
    State& s = state();
    const QString name = resolvedFileName();
    if (name != s.fileName) {
        s.fileName = name;
        s.loaded = false;
        s.detached = false;
        s.unsaved = false;
        s.document = regfile::Document{};
    }
    if (s.detached || s.unsaved)
        return;

    const QByteArray path = QFile::encodeName(name);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        if (errno == ENOENT) {
            s.document = regfile::Document{};
            s.bytes.clear();
            s.stamp = Stamp{};
            s.loaded = false;
            return;
        }
        s.document = regfile::Document{};
        detach(QStringLiteral("cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))), onDefaults);
        return;
    }
    if (s.loaded && !s.racy && s.stamp == stampOf(info))
        return;
    if (S_ISDIR(info.st_mode)) {
        s.document = regfile::Document{};
        detach(QStringLiteral("cannot be read (a folder stands in its place)"), onDefaults);
        return;
    }

    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        detach(QStringLiteral("cannot be read (%1)").arg(file.errorString()), onDefaults);
        return;
    }
    struct stat opened {};
    if (::fstat(file.handle(), &opened) == 0)
        info = opened;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        detach(QStringLiteral("cannot be read (%1)").arg(file.errorString()), onDefaults);
        return;
    }
    if (s.loaded && bytes == s.bytes) {
        s.stamp = stampOf(info);
        s.racy = isRacy(s.stamp);
        return;
    }
    s.document = regfile::Document{};
    QString problem;
    std::optional<regfile::Document> document = regfile::Document::read(bytes, &problem);
    if (!document) {
        const QString copy = copyAside(name, bytes);
        const QString kept = copy.isEmpty()
            ? QStringLiteral("It is left as it is; a copy beside it could not be made.")
            : QStringLiteral("It is left as it is, and a copy is kept as %1.").arg(QDir::toNativeSeparators(copy));
        detach(QStringLiteral("cannot be used: %1").arg(problem),
               kept + QLatin1Char(' ') + onDefaults + QStringLiteral(" Remove or repair the file to keep new settings."));
        return;
    }
    s.document = std::move(*document);
    s.bytes = bytes;
    s.stamp = stampOf(info);
    s.racy = isRacy(s.stamp);
    s.loaded = true;
}

// Writes the document in one step, so a failed write leaves the file as it was.
bool save(QString& error)
{
    State& s = state();
    if (!QDir().mkpath(QFileInfo(s.fileName).absolutePath())) {
        error = QStringLiteral("its folder cannot be made");
        return false;
    }
    const QByteArray bytes = s.document.serialize();
    if (!platform::saveWholeFile(s.fileName, bytes, error))
        return false;
    // The file holds what was just written; its stamp is trusted even though it is new.
    struct stat info {};
    if (::stat(QFile::encodeName(s.fileName).constData(), &info) == 0) {
        s.stamp = stampOf(info);
        s.bytes = bytes;
        s.racy = false;
        s.loaded = true;
    } else {
        s.loaded = false;
    }
    return true;
}

void saveOrDetach()
{
    QString error;
    if (!save(error))
        detach(QStringLiteral("cannot be written (%1)").arg(error),
               QStringLiteral("Tarvelon keeps the settings it read and the changes made from now on in memory, "
                              "and does not write to that file until it is started again."));
}

} // namespace

const regfile::Document& current()
{
    load();
    return state().document;
}

void modify(const std::function<bool(regfile::Document&)>& change)
{
    load();
    State& s = state();
    if (!change(s.document) || s.detached)
        return;
    if (s.savingTogether > 0)
        s.unsaved = true;
    else
        saveOrDetach();
}

SaveTogether::SaveTogether()
{
    ++state().savingTogether;
}

SaveTogether::~SaveTogether()
{
    State& s = state();
    if (--s.savingTogether > 0 || !std::exchange(s.unsaved, false) || s.detached)
        return;
    try {
        saveOrDetach();
    } catch (...) {
        // A fault handler that throws cannot be told more from here.
    }
}

bool detached()
{
    load();
    return state().detached;
}

void setFaultHandler(FaultHandler handler)
{
    State& s = state();
    s.handler = std::move(handler);
    if (s.handler && !s.pendingFault.isEmpty())
        report(std::exchange(s.pendingFault, QString()));
}

QString fileName()
{
    return resolvedFileName();
}

void setFileName(const QString& fileName)
{
    State& s = state();
    s.overrideName = fileName;
    s.fileName.clear();
    s.loaded = false;
    s.detached = false;
    s.unsaved = false;
    s.pendingFault.clear();
    s.document = regfile::Document{};
}

} // namespace regstore
