#pragma once

#include <QString>
#include <QStringList>

// A settings file in the Windows INI format: "[Section]" headers and
// "Key=Value" lines. Sections and keys are found without regard to case,
// blanks around keys and values do not count, a value enclosed in one pair of
// matching quotes loses them, and nothing is escaped (a backslash is a
// backslash). Lines starting with ';' are comments. When a key appears twice
// in a section the first one counts.
//
// Every read sees the file as it is now; every write rewrites the file at once
// (the other lines, comments included, stay as they were). A missing file
// reads as empty.
class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // The keys of a section, in file order.
    QStringList ReadSection(const QString& section) const;
    // The "Key=Value" pairs of a section, in file order (values as read).
    QStringList ReadSectionValues(const QString& section) const;
    QStringList ReadSections() const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // Writing creates the file and its folder when missing. Returns false when
    // the file could not be written.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool DeleteKey(const QString& section, const QString& key);
    bool EraseSection(const QString& section);

private:
    QStringList readLines() const;
    bool writeLines(const QStringList& lines) const;

    QString fileName_;
};
