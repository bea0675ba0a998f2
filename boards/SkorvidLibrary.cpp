/*
 * Loads the display library at run time and passes calls on to it. Load works in a fixed order:
 * the version export is bound and tested, then the other twelve are bound, and only then does
 * bound_ turn true. The forwarding calls test that one flag, so a library that failed half way is
 * not reached through them. Version tests its own pointer instead, since Load needs the text
 * before bound_ is set.
 */
#include "boards/SkorvidLibrary.h"

#include "platform/MessageBoxService.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <string>

namespace {

// A number with leading blanks allowed; anything else that is no number is 0.
int versionNumber(const QString& part)
{
    qsizetype start = 0;
    while (start < part.size() && part.at(start).isSpace())
        ++start;
    bool ok = false;
    const int value = part.mid(start).toInt(&ok);
    // " 6" gives 6; "6b", an empty part or a number too large for int gives 0.
    return ok ? value : 0;
}

// Returned by value: in the calls below the temporary lives until the export returns, so its
// c_str() is valid for that long and no longer.
std::u16string utf16(const QString& text)
{
    return text.toStdU16String();
}

template <typename Function>
bool bind(QLibrary& library, const char* name, Function& function)
{
    // The cast checks nothing against the real export, so the function types must match the
    // library. The pointer is stored before the test, and a missing export leaves it null.
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

TSkorvidVersion ParseSkorvidVersion(const QString& text)
{
    TSkorvidVersion version;
    version.text = text;
    version.hasComma = text.contains(QLatin1Char(','));
    if (!version.hasComma)
        return version;
    QString rest = text;
    // Three cuts at a comma, then whatever is left becomes the fourth number. When the commas run
    // out the rest is kept: "3,6" gives 3, 0, 0, 6, while "1,2,3,4,5" leaves "4,5", which reads as
    // 0.
    for (int i = 0; i < 3; ++i) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        version.numbers[static_cast<size_t>(i)] = versionNumber(comma < 0 ? QString() : rest.left(comma));
        if (comma >= 0)
            rest.remove(0, comma + 1);
    }
    version.numbers[3] = versionNumber(rest);
    return version;
}

bool SkorvidVersionAccepted(const TSkorvidVersion& version)
{
    // The fourth number counts whatever the first is: 1,0,0,6 passes and 2,0,0,5 does not. A text
    // without a comma has all zeros and fails here.
    return version.numbers[0] > 0 && version.numbers[3] >= 6;
}

TSkorvidLibrary::TSkorvidLibrary() = default;

TSkorvidLibrary::~TSkorvidLibrary()
{
    // Destroying a QLibrary does not unload it, so this has to.
    Unload();
}

bool TSkorvidLibrary::fail(const QString& reason)
{
    // The library and the pointers already bound stay as they are until the next Unload; bound_
    // alone keeps the calls off.
    failReason_ = reason;
    bound_ = false;
    return false;
}

bool TSkorvidLibrary::Load(const QString& absolutePath)
{
    // Comes first, so a failed Load leaves no earlier library in use.
    Unload();
    failReason_.clear();
    const QFileInfo file(absolutePath);
    if (absolutePath.isEmpty() || file.isRelative() || !file.isFile())
        return fail(QStringLiteral("File not found"));

    // The file name as it stands on disk, so the loader takes this file and
    // tries no other name or folder.
    library_ = std::make_unique<QLibrary>(file.canonicalFilePath());
    if (!library_->load())
        return fail(QStringLiteral("LoadLibrary failed ") + library_->errorString());

    // Bound ahead of the others, so a refused version is reported as such even if it lacks some of
    // them.
    if (!bind(*library_, "GetSkorvidVersion", functions_.GetSkorvidVersion))
        return fail(QStringLiteral("GetProcAddress failed"));
    const TSkorvidVersion version = ParseSkorvidVersion(Version());
    // Only tells the user; the refusal follows from the zeros in the next test.
    if (!version.hasComma) {
        platform::messageBoxService().show(QStringLiteral("Unknown version of Skorvid:") + version.text,
                                           QStringLiteral("Wrong Version Skorvid"), platform::MB_OK);
    }
    if (!SkorvidVersionAccepted(version))
        return fail(QStringLiteral("Wrong Version") + version.text);

    QLibrary& l = *library_;
    TSkorvidFunctions& f = functions_;
    // Stops at the first export not found, leaving the later pointers null.
    const bool all = bind(l, "SetIP", f.SetIP) && bind(l, "SetIPBroadcastNetwork", f.SetIPBroadcastNetwork)
        && bind(l, "SetIPPort", f.SetIPPort) && bind(l, "SetNewLayout", f.SetNewLayout)
        && bind(l, "SetMeeting", f.SetMeeting) && bind(l, "SetSession", f.SetSession)
        && bind(l, "SetEventData", f.SetEventData) && bind(l, "SetRecordData", f.SetRecordData)
        && bind(l, "SetHeat", f.SetHeat) && bind(l, "SetCompetitor", f.SetCompetitor)
        && bind(l, "SetSettings", f.SetSettings) && bind(l, "CompetitorTime", f.CompetitorTime);
    if (!all)
        return fail(QStringLiteral("GetProcAddress failed"));
    bound_ = true;
    return true;
}

void TSkorvidLibrary::Unload()
{
    // The flag and the pointers are cleared before the code they lead to may be unmapped.
    bound_ = false;
    functions_ = TSkorvidFunctions();
    if (library_) {
        library_->unload();
        library_.reset();
    }
}

QString TSkorvidLibrary::Version() const
{
    if (!functions_.GetSkorvidVersion)
        return {};
    char16_t buffer[SkorvidVersionBufferUnits] = {};
    functions_.GetSkorvidVersion(buffer);
    // Ends the text within the buffer even if the library filled it to the last unit.
    buffer[SkorvidVersionBufferUnits - 1] = u'\0';
    return QString::fromUtf16(buffer);
}

quint32 TSkorvidLibrary::SetIP(const QString& address) const
{
    return bound_ ? functions_.SetIP(utf16(address).c_str()) : 0;
}

void TSkorvidLibrary::SetIPBroadcastNetwork() const
{
    if (bound_)
        functions_.SetIPBroadcastNetwork();
}

void TSkorvidLibrary::SetIPPort(int port) const
{
    if (bound_)
        functions_.SetIPPort(port);
}

void TSkorvidLibrary::SetNewLayout(int layout) const
{
    if (bound_)
        functions_.SetNewLayout(layout);
}

void TSkorvidLibrary::SetMeeting(const QString& name, const QString& city, const QString& nation, int date) const
{
    if (bound_)
        functions_.SetMeeting(utf16(name).c_str(), utf16(city).c_str(), utf16(nation).c_str(), date);
}

void TSkorvidLibrary::SetSession(int number, const QString& name) const
{
    if (bound_)
        functions_.SetSession(number, utf16(name).c_str());
}

void TSkorvidLibrary::SetEventData(const QString& name, const QString& discipline, int startTime) const
{
    if (bound_)
        functions_.SetEventData(utf16(name).c_str(), utf16(discipline).c_str(), startTime);
}

void TSkorvidLibrary::SetRecordData(int slot, const QString& type, const QString& name, int date,
                                    const QString& lastName, const QString& firstName, const QString& nation,
                                    const QString& club, int time) const
{
    if (bound_)
        functions_.SetRecordData(slot, utf16(type).c_str(), utf16(name).c_str(), date, utf16(lastName).c_str(),
                                 utf16(firstName).c_str(), utf16(nation).c_str(), utf16(club).c_str(), time);
}

void TSkorvidLibrary::SetHeat(int number, const QString& name, const QString& description, int startTime,
                              int distance, float speed, int laps) const
{
    if (bound_)
        functions_.SetHeat(number, utf16(name).c_str(), utf16(description).c_str(), startTime, distance, speed,
                           laps);
}

void TSkorvidLibrary::SetCompetitor(int index, const std::array<QString, 11>& texts, int birthday) const
{
    if (!bound_)
        return;
    // Keeps all eleven converted texts alive until the export returns.
    std::array<std::u16string, 11> t;
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = utf16(texts[i]);
    functions_.SetCompetitor(index, t[0].c_str(), t[1].c_str(), t[2].c_str(), birthday, t[3].c_str(),
                             t[4].c_str(), t[5].c_str(), t[6].c_str(), t[7].c_str(), t[8].c_str(), t[9].c_str(),
                             t[10].c_str());
}

void TSkorvidLibrary::SetSettings(const std::array<int, 5>& delays) const
{
    if (bound_)
        functions_.SetSettings(delays[0], delays[1], delays[2], delays[3], delays[4]);
}

void TSkorvidLibrary::CompetitorTime(int index, int kind, int time, int rank, int lap, float points) const
{
    if (bound_)
        functions_.CompetitorTime(index, kind, time, rank, lap, points);
}
