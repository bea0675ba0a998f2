/*
 * Shows message boxes, formats 8-bit text, removes folder trees, copies files, measures file sizes
 * and does calendar arithmetic. The functions keep no state between calls and need no particular
 * order. Several are thin layers: the Windows-1252 message box converts its texts and passes them
 * to the QString one, and the stream and file-name size functions both end in GetFileLength.
 */
#include "foundations/KeFunctions.h"

#include "platform/CodePages.h"
#include "platform/MessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdarg>
#include <vector>

int ShowMessageBox(const QString& text, const QString& caption, unsigned flags)
{
    return platform::messageBoxService().show(text, caption, flags);
}

int ShowMessageBoxAnsi(const QByteArray& text, const QByteArray& caption, unsigned flags)
{
    return ShowMessageBox(platform::fromWindows1252(text), platform::fromWindows1252(caption), flags);
}

QByteArray FormatAnsiString(const char* format, ...)
{
    // A working buffer for the usual short lines; longer results grow.
    char buffer[65536];
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // The first vsnprintf uses up its argument list, so a second pass needs this copy, taken
    // before the first one runs.
    va_copy(again, arguments);
    const int length = vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    QByteArray result;
    // vsnprintf returns the full length without the closing zero even when it had to cut: 65535
    // characters still fit the buffer, 65536 take the heap branch. A negative length means a
    // formatting error and leaves the result empty.
    if (length >= 0 && static_cast<size_t>(length) < sizeof buffer) {
        result = QByteArray(buffer, length);
    } else if (length >= 0) {
        std::vector<char> large(static_cast<size_t>(length) + 1);
        vsnprintf(large.data(), large.size(), format, again);
        result = QByteArray(large.data(), length);
    }
    va_end(again);
    return result;
}

bool DeleteDirTree(const QString& folder)
{
    try {
        const QFileInfo info(folder);
        // exists() follows links, so a link whose target is missing looks absent; the second test
        // keeps it from being reported as deleted while it is still there.
        if (!info.exists() && !info.isSymLink())
            return true;
        // A link given as the folder is removed itself; what it points to stays.
        if (info.isSymLink())
            return QFile::remove(info.absoluteFilePath());
        QDir dir(folder);
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir() && !entry.isSymLink()) {
                if (!DeleteDirTree(entry.filePath()))
                    return false;
                dir.rmdir(entry.fileName());
            } else {
                // A link is removed itself, never followed. A read-only file
                // is protected: the tree stays as it is from here on.
                if (!entry.isSymLink() && !entry.permission(QFileDevice::WriteOwner))
                    return false;
                if (!QFile::remove(entry.filePath()))
                    return false;
            }
        }
        // rmdir removes only an empty folder, so the entries had to go first. A plain file given
        // as the folder fails here.
        return QDir().rmdir(info.absoluteFilePath());
    } catch (...) {
        return false;
    }
}

bool CopyFileTo(const QString& source, const QString& target)
{
    const QFileInfo from(source);
    if (!from.isFile())
        return false;
    const QFileInfo to(target);
    if (to.exists()) {
        // Copying a file onto itself would delete it first.
        if (to.canonicalFilePath() == from.canonicalFilePath())
            return false;
        // QFile::copy never overwrites, so an existing target has to go first.
        if (!QFile::remove(target))
            return false;
    }
    return QFile::copy(source, target);
}

int64_t GetFileLength(FILE* stream)
{
    const off_t position = ftello(stream);
    fseeko(stream, 0, SEEK_END);
    const off_t length = ftello(stream);
    fseeko(stream, position, SEEK_SET);
    return length;
}

int64_t FileSizeOf(FILE* stream)
{
    return GetFileLength(stream);
}

int64_t FileSizeByName(const QString& fileName)
{
    FILE* stream = fopen(QFile::encodeName(fileName).constData(), "rb");
    if (!stream)
        return 0;
    const int64_t size = GetFileLength(stream);
    fclose(stream);
    return size;
}

bool IsLeapYear(unsigned year)
{
    if (year % 400 == 0)
        return true;
    if (year % 100 == 0)
        return false;
    return year % 4 == 0;
}

int DayOfWeekOf(unsigned day, unsigned month, unsigned year)
{
    if (day == 0 || day > 31 || month == 0 || month > 12 || year == 0)
        return -1;
    static const unsigned monthKeys[12] = {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
    unsigned d = day % 7;
    // The leap day is already counted in y but still lies ahead in January and February. Adding 6
    // takes one day back modulo 7 without driving the unsigned sum below zero.
    if (month <= 2 && IsLeapYear(year))
        d += 6;
    const unsigned y = (year % 100 + (year % 100) / 4) % 7;
    const unsigned c = 2 * (3 - (year / 100) % 4);
    // For 29 February 2024 the month key is 3, d is 1 + 6 = 7, y is (24 + 6) % 7 = 2 and c is 2 *
    // (3 - 0) = 6; 18 % 7 = 4, a Thursday.
    return static_cast<int>((monthKeys[month - 1] + d + y + c) % 7);
}
