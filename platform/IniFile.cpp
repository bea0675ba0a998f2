/*
 * Reads and edits INI settings as a list of text lines, with no parsed copy kept between calls.
 * Each read loads the file, finds the section's range of lines and splits the entries in it; each
 * edit changes that list and hands it back to writeLines as a whole. Because lines are the only
 * model, comments and unknown lines survive an edit. Two edits are two separate load and save
 * rounds, not one transaction.
 */
#include "platform/IniFile.h"

#include "platform/CodePages.h"
#include "platform/WholeFileSave.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// "[Name]" gives Name; anything else gives a null string.
QString sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.size() >= 2 && trimmed.front() == QLatin1Char('[')) {
        // Text behind the closing bracket is ignored, so "[Ports] ; old" still gives "Ports".
        // Callers tell a header from other lines with isNull.
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close > 0)
            return trimmed.mid(1, close - 1).trimmed();
    }
    return QString();
}

bool isComment(const QString& line)
{
    const QString trimmed = line.trimmed();
    // Blank lines count as comments here, so they are never taken for entries.
    return trimmed.isEmpty() || trimmed.front() == QLatin1Char(';');
}

// Splits "Key = Value"; false for lines without '='.
bool splitEntry(const QString& line, QString& key, QString& value)
{
    // Headers are ruled out before looking for "=", or "[a=b]" would pass as an entry.
    if (isComment(line) || !sectionName(line).isNull())
        return false;
    // Only the first "=" splits: "Filter=a=b" has the value "a=b".
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    key = line.left(equals).trimmed();
    value = line.mid(equals + 1).trimmed();
    // The length test keeps a lone quote from being taken as both ends of a pair.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first line of the section's body and one past its last line;
// -1 when the section does not exist.
std::pair<qsizetype, qsizetype> sectionRange(const QStringList& lines, const QString& section)
{
    // The first section of that name is the one used; a later section with the same name is not
    // merged into it.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i]);
        if (name.isNull() || !sameName(name, section))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && sectionName(lines[end]).isNull())
            ++end;
        // The header is at the first index minus one, which WriteString and EraseSection rely on.
        // A section without a body gives two equal indexes.
        return {i + 1, end};
    }
    return {-1, -1};
}

// The entries of a section in file order, each key once with its first value.
QList<std::pair<QString, QString>> sectionEntries(const QStringList& lines, const QString& section)
{
    QList<std::pair<QString, QString>> entries;
    const auto [begin, end] = sectionRange(lines, section);
    // For a missing section begin is -1, so the "i >= 0" test keeps the loop from running at all.
    for (qsizetype i = begin; i >= 0 && i < end; ++i) {
        QString name, value;
        if (splitEntry(lines[i], name, value)
            && std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return sameName(e.first, name); }))
            entries.append({name, value});
    }
    return entries;
}

} // namespace

TIniFile::TIniFile(QString fileName) : fileName_(std::move(fileName)) {}

QStringList TIniFile::readLines() const
{
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = platform::decodeTextFile(file.readAll());
    // CRLF pairs go first; replacing single CRs before them would turn each pair into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The line break at the end of the file leaves an empty last piece. Without its removal every
    // rewrite would add one more blank line.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

bool TIniFile::writeLines(const QStringList& lines) const
{
    QDir().mkpath(QFileInfo(fileName_).absolutePath());
    QByteArray bytes;
    // Whatever line ends the file had, it is written back with CRLF after every line, in UTF-8.
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    QString error;
    return platform::saveWholeFile(fileName_, bytes, error);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QStringList lines = readLines();
    const auto [begin, end] = sectionRange(lines, section);
    for (qsizetype i = begin; i >= 0 && i < end; ++i) {
        QString name, value;
        // A key present without a value returns an empty string, not the default.
        if (splitEntry(lines[i], name, value) && sameName(name, key))
            return value;
    }
    return defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    // Missing, empty, non-numeric and too large values all fail the conversion and give the
    // default. Hexadecimal is accepted: "0x1F" gives 31.
    const QString text = ReadString(section, key, QString());
    bool ok = false;
    const int value = text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16)
                                                                                 : text.toInt(&ok);
    return ok ? value : defaultValue;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    for (const auto& [key, value] : sectionEntries(readLines(), section))
        keys << key;
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const
{
    QStringList pairs;
    for (const auto& [key, value] : sectionEntries(readLines(), section))
        pairs << key + QLatin1Char('=') + value;
    return pairs;
}

QStringList TIniFile::ReadSections() const
{
    QStringList sections;
    for (const QString& line : readLines()) {
        const QString name = sectionName(line);
        if (!name.isNull()
            && std::none_of(sections.begin(), sections.end(), [&](const QString& s) { return sameName(s, name); }))
            sections << name;
    }
    return sections;
}

bool TIniFile::SectionExists(const QString& section) const
{
    return sectionRange(readLines(), section).first >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const QStringList keys = ReadSection(section);
    return std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return sameName(k, key); });
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    QStringList lines = readLines();
    const QString entry = key + QLatin1Char('=') + value;
    const auto [begin, end] = sectionRange(lines, section);
    if (begin < 0) {
        // A blank line sets the new section off, unless the file is empty or already ends with
        // one.
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        return writeLines(lines);
    }
    // Starts at the header, so that an empty section gets its entry directly below it. Comments
    // move the mark on but blank lines do not: in "[A]", "x=1", "", "[B]" the mark ends at index 1
    // and the new entry goes in at 2, before the blank line.
    qsizetype lastEntry = begin - 1;
    for (qsizetype i = begin; i < end; ++i) {
        QString name, old;
        if (!splitEntry(lines[i], name, old)) {
            if (!lines[i].trimmed().isEmpty())
                lastEntry = i;
            continue;
        }
        if (sameName(name, key)) {
            // The whole line is replaced, including any indentation or quotes it had.
            lines[i] = entry;
            return writeLines(lines);
        }
        lastEntry = i;
    }
    lines.insert(lastEntry + 1, entry);
    return writeLines(lines);
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::DeleteKey(const QString& section, const QString& key)
{
    QStringList lines = readLines();
    const auto [begin, end] = sectionRange(lines, section);
    for (qsizetype i = begin; i >= 0 && i < end; ++i) {
        QString name, value;
        if (splitEntry(lines[i], name, value) && sameName(name, key)) {
            lines.removeAt(i);
            return writeLines(lines);
        }
    }
    // A key or section that is not there counts as success, and the file is not written.
    return true;
}

bool TIniFile::EraseSection(const QString& section)
{
    QStringList lines = readLines();
    const auto [begin, end] = sectionRange(lines, section);
    if (begin < 0)
        return true;
    // Takes the header with the body, including comments and blank lines down to the next header.
    lines.erase(lines.begin() + (begin - 1), lines.begin() + end);
    return writeLines(lines);
}
