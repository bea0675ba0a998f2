#pragma once

#include <QString>
#include <QStringList>

#include <exception>

// Zips and unzips for one job. Each object owns a private temporary folder
// (eight random capital letters in the per-user temp folder), made when the
// object is made and deleted with everything in it when the object ends.
class KeZip {
public:
    // Results besides 0 (done) and libzip's own error codes (ZIP_ER_*).
    static constexpr int kUnsafeEntry = 1001;  // an entry leaves the folder (".." or absolute) or is a link
    static constexpr int kNothingToAdd = 1002; // no file matches the file specifications
    static constexpr int kFileError = 1003;    // an extracted file cannot be written
    static constexpr int kException = 1004;    // something failed on the way (shown in a message box)
    static constexpr int kTooLarge = 1005;     // the archive unpacks past MaxUnpackedSize or MaxCompressionRatio
    static constexpr int kTooManyEntries = 1006; // the archive holds more than MaxEntries entries

    static constexpr qint64 kDefaultMaxUnpackedSize = qint64(1) << 30; // 1 GiB
    static constexpr int kDefaultMaxCompressionRatio = 200;
    // The most entries a standard zip archive (without its 64-bit extension) holds.
    static constexpr int kDefaultMaxEntries = 65535;
    // Entries, and archives, that unpack to less than this are never judged
    // by their ratio: a few repeated bytes compress well and harm nobody.
    static constexpr qint64 kRatioFloor = qint64(1) << 20;

    // The text shown for an exception caught in one of the methods: the
    // standard text where the throw site is known, else "Exception occured: "
    // and the method, followed directly by the message.
    static QString ExceptionText(const std::exception& error, const QString& method);

    // Makes the temporary folder; throws when it cannot be made.
    KeZip();
    ~KeZip();
    KeZip(const KeZip&) = delete;
    KeZip& operator=(const KeZip&) = delete;

    // Makes a new private temporary folder and returns it. Throws AppException
    // "Cannot create <folder>directory." when it cannot be made.
    QString MakeTempDir();
    // The zip library is part of the program here; the folder is only kept.
    void SetDLLDirectory(const QString& folder) { DllDirectory = folder; }
    // Extracts every entry of the archive into TempDir. 0 when done, else an
    // error code, and then nothing is extracted when an entry is refused. An
    // entry is refused when its path would lead out of TempDir (absolute,
    // with "..", a drive or ":" in front, a link), and an archive with more
    // than MaxEntries entries is refused whole; the unpacking stops when the
    // entries would add up to more than MaxUnpackedSize bytes, or an entry or
    // the whole archive larger than kRatioFloor unpacks to more than
    // MaxCompressionRatio times its packed size (many small entries add up).
    int UnzipToTempFolder(const QString& zipFile);
    // Adds every file that matches this and all earlier specifications of the
    // object (a path whose file name may hold * and ?) to the archive, made
    // when missing. A file already in the archive is replaced, never added
    // twice. 0 when done, else an error code.
    int ZipTo(const QString& fileSpec, const QString& zipFile);
    // Adds this one file under its file name, whatever characters the name
    // holds, and nothing else. 0 when done, else an error code.
    int AddFile(const QString& path, const QString& zipFile);

    // The reason of the last failure, for the log.
    QString LastError() const { return LastErrorText; }

    QString TempDir;
    QString DllDirectory;
    qint64 MaxUnpackedSize = kDefaultMaxUnpackedSize;
    int MaxCompressionRatio = kDefaultMaxCompressionRatio;
    int MaxEntries = kDefaultMaxEntries;

private:
    int fail(int code, const QString& text);
    int addFiles(const QStringList& files, const QString& zipFile);

    QStringList FileSpecs;
    QString LastErrorText;
};
