/*
 * Collects small services for the rest of the program: cutting and padding text, formatting
 * numbers, finding folders, the user name, version and error texts, and a broadcast address.
 * Padded whole numbers go through IntToStrFill, on which the fixed-width line and the address text
 * are built. Folder queries return a path without a trailing slash, or an empty string when there
 * is no such folder, so callers have to check for that. The methods keep no state of their own,
 * but SetCurrentDir changes the working directory of the whole process.
 */
#include "foundations/KeTools.h"

#include "platform/CodePages.h"
#include "platform/LocaleService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace {

QString withoutTrailingSlash(QString folder)
{
    // The size check keeps the root folder "/" from becoming an empty string, which callers would
    // read as no folder.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString existingFolderOrEmpty(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    return withoutTrailingSlash(folder);
}

QString programFilePath()
{
    // Qt knows the program path once the application object exists; before that, the link in /proc
    // supplies it.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace

// Fields count from 1, and a smaller number is treated as 1: field 2 of "a;b;c" is "b". A missing
// field and an empty one both return an empty string. With an empty delimiter the whole text is
// field 1.
QString KeTools::GetField(const QString& text, int field, const QString& delimiter)
{
    QString rest = text;
    if (delimiter.isEmpty())
        return field <= 1 ? rest : QString();
    for (int i = 1; i < field; ++i) {
        const qsizetype at = rest.indexOf(delimiter);
        if (at < 0)
            return QString();
        rest = rest.mid(at + delimiter.size());
    }
    const qsizetype at = rest.indexOf(delimiter);
    return at < 0 ? rest : rest.left(at);
}

QByteArray KeTools::IntToStrFill(int value, int width, char fill)
{
    if (width <= 0)
        return QByteArray::number(value);
    QByteArray text;
    // Fill 0 is a mode of its own: blanks as padding, the minus directly before the digits, and a
    // value of 0 shown as blanks. With any other fill the digits are padded first and the minus
    // then takes the first column: -5 at width 3 with '0' goes from "005" to "-05". The 64-bit
    // cast lets the smallest int be negated.
    if (fill == 0)
        text = value == 0 ? QByteArray(" ") : QByteArray::number(value);
    else
        text = QByteArray::number(qAbs(static_cast<qlonglong>(value)));
    const char pad = fill == 0 ? ' ' : fill;
    if (text.size() < width)
        text.prepend(QByteArray(width - text.size(), pad));
    // The last digits are kept, so 1234 at width 3 gives "234".
    if (text.size() > width)
        text = text.right(width);
    if (fill != 0 && value < 0)
        text[0] = '-';
    return text;
}

QByteArray KeTools::IntToStrWidth(int value, int width, bool zeros)
{
    return IntToStrFill(value, width, zeros ? '0' : 0);
}

QByteArray KeTools::FloatToStrWidth(int width, int decimals, double value, bool zeros)
{
    if (decimals < 0)
        decimals = 0;
    // Up to three decimals the value is cut here; with more, the conversion to text below rounds
    // it.
    if (decimals <= 3) {
        // Cut toward zero. A product that lies within rounding noise of a
        // whole number counts as that number, so 0.29 cut to hundredths stays
        // 0.29 instead of falling to 0.28.
        const double scale = std::pow(10.0, decimals);
        double scaled = value * scale;
        const double nearest = std::round(scaled);
        if (std::fabs(scaled - nearest) <= 1e-9 * std::max(1.0, std::fabs(scaled)))
            scaled = nearest;
        value = std::trunc(scaled) / scale;
    }
    QByteArray text = QByteArray::number(value, 'f', decimals);
    // A value that shows as zero shows without a sign.
    if (text.startsWith('-')) {
        bool zero = true;
        for (char ch : text.mid(1))
            zero = zero && (ch == '0' || ch == '.');
        if (zero)
            text.remove(0, 1);
    }
    // The locale's character goes in after the zero check above, which recognises just '.' as
    // decimal point.
    const QByteArray decimal = platform::toWindows1252(QString(platform::localeSeparators().decimalSeparator));
    if (decimals > 0 && !decimal.isEmpty())
        text.replace('.', decimal.at(0));
    if (width > 0) {
        if (text.size() < width)
            text.prepend(QByteArray(width - text.size(), zeros ? '0' : ' '));
        // Zero padding has put the zeros before the minus; this swaps it to the front: -1.5 at
        // width 6 goes from "00-1.5" to "-001.5".
        const qsizetype minus = text.indexOf('-');
        if (zeros && minus >= 0) {
            text[minus] = '0';
            text[0] = '-';
        }
        if (text.size() > width)
            text = text.right(width);
    }
    return text;
}

QString KeTools::AlignText(const QString& text, int width, int mode)
{
    if (width < 0)
        width = 0;
    QString result = text.left(width);
    if (mode == 0)
        return result.leftJustified(width, QLatin1Char(' '));
    if (mode == 2) {
        // Each pass adds a blank on both sides and may end one column too wide; the cut then drops
        // the last one. "ab" at width 5 gets two blanks before it and one after.
        while (result.size() < width)
            result = QLatin1Char(' ') + result + QLatin1Char(' ');
        return result.left(width);
    }
    return result.rightJustified(width, QLatin1Char(' '));
}

QString KeTools::PadRight(const QString& text, int width)
{
    return AlignText(text, width, 0);
}

// Builds a line of fixed columns: three for the start number, one for the channel, four blanks,
// twelve for the time, two for the rank, then a carriage return. An address from 'A' to 'L' adds a
// column in front; any other is left out. Missing values are replaced by text of the same width so
// that later columns stay in place.
QByteArray KeTools::FormatLumarLine(char address, int startNumber, char channel, TTimeValue time, int rank)
{
    QByteArray line;
    if (address >= 'A' && address <= 'L')
        line += address;
    line += startNumber < 0 ? QByteArray("   ") : IntToStrWidth(startNumber, 3, false);
    line += channel;
    line += "    ";
    if (time < 0)
        line += "  :  :  .   ";
    else if (channel == '.')
        line += FormatTime(time, 1, 10, ':', '.', false) + "  ";
    else
        line += FormatTime(time, 3, 12, ':', '.', false);
    line += rank > 0 ? IntToStrWidth(rank, 2, false) : QByteArray("  ");
    line += '\r';
    return line;
}

QString KeTools::GetTempDir()
{
    // A folder of this user's own below the user's cache folder: log files and
    // unpacked archives never land in the shared system temp folder.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return QString();
    const QString folder = cache + QStringLiteral("/Tarvelon/Temp");
    if (!QDir().mkpath(folder))
        return QString();
    return existingFolderOrEmpty(folder);
}

QString KeTools::GetWindowsDir()
{
    return QString();
}

QString KeTools::GetExeDir()
{
    return existingFolderOrEmpty(QFileInfo(programFilePath()).absolutePath());
}

QString KeTools::GetCurrentDir()
{
    return existingFolderOrEmpty(QDir::currentPath());
}

void KeTools::SetCurrentDir(const QString& folder)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        QDir::setCurrent(folder);
}

QString KeTools::GetUserName()
{
    // Asks the user database for the effective user, not the environment. The entry lives in
    // storage that later lookups may overwrite, so the name is copied at once.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString();
}

QString KeTools::GetLastErrorText()
{
    // errno is read before anything else, since other library calls may change it. For the same
    // reason this method has to be called right after the failure.
    const int code = errno;
    char buffer[512] = {};
    // The GNU variant returns the text, which may or may not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    if (text && *text)
        return QString::fromLocal8Bit(text);
    return QString::asprintf("Format message failed with 0x%x\n", code);
}

QString KeTools::GetFileVersion(const QString& fileName)
{
    const QString program = QFileInfo(programFilePath()).canonicalFilePath();
    const QString file = QFileInfo(fileName).canonicalFilePath();
    // Just the running program has a known version; other files give an empty string. Canonical
    // paths let a symbolic link to the program match. The empty check matters because two paths
    // that cannot be resolved would compare as equal.
    if (program.isEmpty() || file != program)
        return QString();
    return withoutBlanks(QStringLiteral(TARVELON_VERSION_TEXT));
}

QString KeTools::GetExeVersion()
{
    return GetFileVersion(programFilePath());
}

QString KeTools::AppendVersion(const QString& text)
{
    const QString version = GetExeVersion();
    return version.isEmpty() ? text : text + QStringLiteral(" V") + version;
}

QString KeTools::ShellExecuteErrorText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("The operating system is out of memory or resources.");
    case 2: return QStringLiteral("The specified file was not found.");
    case 3: return QStringLiteral("The specified path was not found.");
    case 5: return QStringLiteral("The operating system denied access to the specified file.");
    case 8: return QStringLiteral("There was not enough memory to complete the operation.");
    case 11: return QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    case 26: return QStringLiteral("A sharing violation occurred.");
    case 27: return QStringLiteral("The filename association is incomplete or invalid.");
    case 28: return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case 29: return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral(
            "The DDE transaction could not be completed because other DDE transactions were being processed.");
    case 31: return QStringLiteral("There is no application associated with the given filename extension.");
    case 32: return QStringLiteral("The specified dynamic-link library was not found.");
    default: return QStringLiteral("Unknown Error:") + QString::number(code);
    }
}

// Derives the address from the class of the first number, without looking at a subnet mask: 1 to
// 127 keeps one number, 128 to 191 two, anything else three, and the rest becomes 255. Numbers are
// padded to three digits. An unreadable first number counts as 10, the others as 0.
QByteArray KeTools::BroadcastAddressOf(const QString& localAddress)
{
    const QStringList parts = localAddress.split(QLatin1Char('.'));
    const auto number = [&](int index, int unreadable) {
        bool ok = false;
        const int value = index < parts.size() ? parts.at(index).toInt(&ok) : 0;
        return ok ? value : unreadable;
    };
    const int a = number(0, 10);
    const int b = number(1, 0);
    const int c = number(2, 0);
    const int d = number(3, 0);
    const auto three = [](int value) { return IntToStrWidth(value, 3, true); };
    if (a >= 1 && a <= 127) {
        if (a == 127 && b == 0 && c == 0 && d == 1)
            return "127.000.000.001";
        return three(a) + ".255.255.255";
    }
    if (a >= 128 && a <= 191)
        return three(a) + '.' + three(b) + ".255.255";
    return three(a) + '.' + three(b) + '.' + three(c) + ".255";
}

QByteArray KeTools::GetBroadcastAddress()
{
    // The first IPv4 address on an active interface that is not loopback decides; further
    // interfaces are not considered. Without one, the loopback address is returned, here without
    // padding zeros.
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& networkInterface : interfaces) {
        const auto flags = networkInterface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : networkInterface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                return BroadcastAddressOf(address.toString());
        }
    }
    return QByteArrayLiteral("127.0.0.1");
}
