/*
 * Reads and writes registry export text and keeps its content in memory as a tree of keys, each
 * with an ordered list of values. Reading sniffs the encoding, brings the bytes to UTF-8 and goes
 * line by line: a section line selects a key, and the value lines after it are parsed and set on
 * that key. Writing walks the tree from a chosen key and appends UTF-8 to one buffer. A value's
 * data stays in little-endian registry bytes throughout, so the parser, the writer and the typed
 * accessors all work on the same form. Keys and value names are looked up by case-folded text,
 * while the spelling first stored is the one written out.
 */
#include "foundations/RegFile.h"

#include "platform/TextSniff.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace regfile {

namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");
// Accepted on reading only; serialize() writes kHeader.
const QString kOldHeader = QStringLiteral("REGEDIT4");
// Columns a line of hex data may fill before its continuation backslash, counted from the "hex"
// prefix and not from the value's name.
constexpr int kHexLineWidth = 76;

// The case rule for key and value names. Insertion and lookup must both go through it, or an entry
// stored under one spelling would not be found under another.
QString folded(QStringView text)
{
    return text.toString().toCaseFolded();
}

// Text as registry string data. The buffer starts out zeroed and is one unit longer than the text,
// so the terminating zero is already in place: "AB" gives 41 00 42 00 00 00.
QByteArray utf16Data(const QString& text)
{
    QByteArray data(static_cast<qsizetype>((text.size() + 1) * 2), '\0');
    qToLittleEndian<quint16>(text.utf16(), text.size(), data.data());
    return data;
}

// The levels of a path, without empty ones.
QList<QStringView> levelsOf(QStringView path)
{
    // The views point into the caller's text, which must outlive the list.
    QList<QStringView> levels;
    for (const QStringView level : path.tokenize(QLatin1Char('\\'), Qt::SkipEmptyParts))
        levels.append(level);
    return levels;
}

// The file is written as UTF-8 straight from the texts and the values' data,
// so that a large value is converted once, without copies on the way.

void appendUtf8(QByteArray& out, QStringView text)
{
    QStringEncoder encoder(QStringConverter::Utf8);
    const qsizetype used = out.size();
    // Grows by the encoder's upper bound, encodes in place, then cuts back to the bytes really
    // used.
    out.resize(used + encoder.requiredSpace(text.size()));
    char* const end = encoder.appendToBuffer(out.data() + used, text);
    out.truncate(end - out.constData());
}

// Writes runs of plain characters and puts a backslash before each backslash or quote. Runs are
// cut only at those two characters, so a surrogate pair is never split between two calls of the
// encoder.
void appendQuoted(QByteArray& out, QStringView text)
{
    out += '"';
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) {
            appendUtf8(out, text.sliced(start, i - start));
            out += '\\';
            // The escaped character itself opens the next run, so it is written right after its
            // backslash.
            start = i;
        }
    }
    appendUtf8(out, text.sliced(start));
    out += '"';
}

// Appends a text value's quoted form straight from its UTF-16LE data, in one
// pass: false, and `out` as it was, when the value cannot take that form and
// read back unchanged: it must end in its one terminating zero and hold no
// control character and no lone surrogate, which UTF-8 cannot carry.
bool appendQuotedText(QByteArray& out, const QByteArray& data)
{
    if (data.size() < 2 || data.size() % 2 != 0)
        return false;
    // Read as unsigned bytes: with a signed char, a byte from 0x80 up would spill its sign into
    // the other half of the unit.
    const auto* in = reinterpret_cast<const uchar*>(data.constData());
    // The number of units without the terminating zero; data of just two zero bytes gives 0 and is
    // written as "".
    const qsizetype units = data.size() / 2 - 1;
    const auto unit = [in](qsizetype i) { return static_cast<char16_t>(in[2 * i] | in[2 * i + 1] << 8); };
    if (unit(units) != 0)
        return false;
    const qsizetype start = out.size();
    // At most three bytes a unit (an escaped character takes two, a surrogate
    // pair four), and the quotes.
    out.resize(start + units * 3 + 2);
    char* o = out.data() + start;
    const auto put = [&o](unsigned byte) { *o++ = static_cast<char>(byte); };
    put('"');
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        char32_t code = u;
        if (u < 0x80) {
            // A zero inside the text is caught here too, so text with an embedded zero goes out as
            // hex and keeps everything behind that zero.
            if (u < 0x20 || u == 0x7f) {
                out.truncate(start);
                return false;
            }
            if (u == '\\' || u == '"')
                put('\\');
            put(u);
            continue;
        }
        // The bound i + 1 < units keeps the terminating zero out of the pair test; a high
        // surrogate in last place falls through to the refusal below.
        if (QChar::isHighSurrogate(u) && i + 1 < units && QChar::isLowSurrogate(unit(i + 1))) {
            code = QChar::surrogateToUcs4(u, unit(++i));
        } else if (QChar::isSurrogate(u)) {
            out.truncate(start);
            return false;
        }
        // Writes the lead byte and the middle bytes by code size; the last six bits follow in
        // common below. For U+00E9 the lead is 0xc0 | 3 = 0xc3 and the last byte is 0x80 | 0x29 =
        // 0xa9.
        if (code < 0x800) {
            put(0xc0 | code >> 6);
        } else if (code < 0x10000) {
            put(0xe0 | code >> 12);
            put(0x80 | (code >> 6 & 0x3f));
        } else {
            put(0xf0 | code >> 18);
            put(0x80 | (code >> 12 & 0x3f));
            put(0x80 | (code >> 6 & 0x3f));
        }
        put(0x80 | (code & 0x3f));
    }
    put('"');
    out.truncate(o - out.constData());
    return true;
}

// Writes the bytes as comma-separated hex pairs, folded with a backslash and a two-blank indent.
// After "hex:" the first line takes 24 bytes: 4 + 24 * 3 = 76 columns, commas included. Each
// further line also takes 24, as 2 + 24 * 3 = 74 leaves no room for another.
void appendHexData(QByteArray& out, QByteArrayView prefix, const QByteArray& data)
{
    static constexpr char digits[] = "0123456789abcdef";
    // Three characters a byte, plus the five of a line break for every 24 bytes.
    out.reserve(out.size() + prefix.size() + data.size() * 3 + data.size() / 24 * 5);
    out += prefix;
    qsizetype lineLength = prefix.size();
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i > 0) {
            out += ',';
            ++lineLength;
            // Room is needed for two digits and the comma that may follow them.
            if (lineLength + 3 > kHexLineWidth) {
                out += "\\\r\n  ";
                lineLength = 2;
            }
        }
        // Unsigned, so that byte >> 4 stays within 0 to 15 as an index into digits.
        const auto byte = static_cast<uchar>(data.at(i));
        out += digits[byte >> 4];
        out += digits[byte & 0xf];
        lineLength += 2;
    }
}

// Writes one value without a line end. An empty name stands for the key's default value, written
// as @. The short forms are used only where they read back as the same type and data; anything
// else is written as hex with its type number.
void appendValue(QByteArray& out, const Value& value)
{
    if (value.name.isEmpty())
        out += '@';
    else
        appendQuoted(out, value.name);
    out += '=';
    // A refused text leaves the buffer as it was, just behind the "=", so the hex form can follow
    // directly.
    if (value.type == REG_SZ && appendQuotedText(out, value.data))
        return;
    // Eight digits, padded with zeros: 31 gives dword:0000001f. Data of this type with another
    // length keeps its bytes through the hex form.
    if (value.type == REG_DWORD && value.data.size() == 4)
        out += "dword:" + QByteArray::number(qFromLittleEndian<quint32>(value.data.constData()), 16).rightJustified(8, '0');
    else if (value.type == REG_BINARY)
        appendHexData(out, "hex:", value.data);
    else
        appendHexData(out, "hex(" + QByteArray::number(value.type, 16) + "):", value.data);
}

// The file is read as UTF-8 bytes, so that a large value is decoded once,
// straight into the UTF-16 data it is kept as.

// The end of a quoted text that starts at `pos` (on the opening quote): the
// position of its closing quote, or -1 when it is missing. Escapes are "\\"
// and "\"" only; UTF-8 never hides a quote or a backslash inside a character.
qsizetype closingQuote(QByteArrayView line, qsizetype pos)
{
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == '"')
            return i;
        // Steps over both characters of an escape. In "a\\" the second backslash is skipped with
        // the first, so the quote after it is seen as the closing one and not as escaped. A
        // backslash before any other character counts as plain text.
        if (c == '\\' && i + 1 < line.size() && (line.at(i + 1) == '\\' || line.at(i + 1) == '"'))
            ++i;
    }
    return -1;
}

// Calls `chunk` with the pieces of a quoted text's inside, escapes resolved.
template <typename Chunk>
void forEachUnescaped(QByteArrayView inside, Chunk chunk)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside.at(i) == '\\' && i + 1 < inside.size() && (inside.at(i + 1) == '\\' || inside.at(i + 1) == '"')) {
            chunk(inside.sliced(start, i - start));
            start = i + 1; // the escaped character starts the next piece
            // Passes the escaped character, which could otherwise be taken for the start of a new
            // escape.
            ++i;
        }
    }
    chunk(inside.sliced(start));
}

QString unquotedText(QByteArrayView inside)
{
    QByteArray utf8;
    forEachUnescaped(inside, [&utf8](QByteArrayView piece) { utf8 += piece; });
    return QString::fromUtf8(utf8);
}

// A quoted text's inside as registry text data: UTF-16LE with its terminating zero.
QByteArray unquotedData(QByteArrayView inside)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    QByteArray data;
    // Room for the longest possible decoding plus the terminating zero; the real size is set once
    // the end is known.
    data.resize((decoder.requiredSpace(inside.size()) + 1) * 2);
    auto* out = reinterpret_cast<QChar*>(data.data());
    QChar* end = out;
    forEachUnescaped(inside, [&](QByteArrayView piece) { end = decoder.appendToBuffer(end, piece); });
    *end++ = QChar(0);
    data.resize((end - out) * 2);
    // The decoder wrote units in the machine's byte order, while the data is kept as
    // little-endian.
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        qToLittleEndian<quint16>(data.constData(), data.size() / 2, data.data());
    return data;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Bytes written as two hex digits each, separated by commas; blanks anywhere,
// empty items and a trailing comma are allowed.
bool parseHexBytes(QByteArrayView text, QByteArray& data)
{
    data.clear();
    data.reserve(text.size() / 3 + 1);
    int digits = 0;
    int byte = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t')
            continue;
        if (c == ',') {
            if (digits > 0)
                data.append(static_cast<char>(byte));
            digits = 0;
            byte = 0;
            continue;
        }
        const int digit = hexDigit(c);
        if (digit < 0 || ++digits > 2)
            return false;
        byte = byte * 16 + digit;
    }
    if (digits > 0)
        data.append(static_cast<char>(byte));
    return true;
}

bool startsWithNoCase(QByteArrayView text, QByteArrayView prefix)
{
    return text.size() >= prefix.size() && qstrnicmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// Parses the data behind "=". False for data this reader does not know, and
// for the deletion mark "-".
bool parseData(QByteArrayView text, Value& value)
{
    if (text.startsWith('"')) {
        const qsizetype close = closingQuote(text, 0);
        if (close < 0)
            return false;
        value.type = REG_SZ;
        value.data = unquotedData(text.sliced(1, close - 1));
        return true;
    }
    if (startsWithNoCase(text, "dword:")) {
        const QByteArray digits = text.sliced(6).trimmed().toByteArray();
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        // The conversion already refuses numbers beyond 32 bits; the length test also refuses
        // longer, zero-padded ones.
        if (!ok || digits.size() > 8)
            return false;
        value.type = REG_DWORD;
        value.data = QByteArray(4, '\0');
        qToLittleEndian<quint32>(number, value.data.data());
        return true;
    }
    if (startsWithNoCase(text, "hex:")) {
        value.type = REG_BINARY;
        return parseHexBytes(text.sliced(4), value.data);
    }
    // The type number is taken as it stands, so a type without a special form here keeps its
    // number when written again. A value read as hex(4):01,00,00,00 is written back as
    // dword:00000001, with the same type and data.
    if (startsWithNoCase(text, "hex(")) {
        const qsizetype close = text.indexOf("):");
        if (close < 0)
            return false;
        bool ok = false;
        const uint type = text.sliced(4, close - 4).toByteArray().toUInt(&ok, 16);
        if (!ok)
            return false;
        value.type = type;
        return parseHexBytes(text.sliced(close + 2), value.data);
    }
    return false;
}

// The .reg syntax has no escape for control characters in key paths and value
// names: such a line could not be written back, so it is not read.
bool holdsControl(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
}

bool isBlankOrComment(QByteArrayView trimmed)
{
    return trimmed.isEmpty() || trimmed.startsWith(';');
}

// The file's bytes as UTF-8: a byte-order mark is dropped, other encodings
// are converted.
QByteArray utf8Of(const QByteArray& bytes, const platform::TextSniff& sniff)
{
    if (sniff.kind != platform::TextKind::Utf8)
        return platform::decodeSniffed(bytes, sniff).toUtf8();
    // The UTF-8 byte-order mark is three bytes long.
    return sniff.byteOrderMark ? bytes.sliced(3) : bytes;
}

} // namespace

// Strips backslashes at both ends only; doubled ones inside stay and are skipped by levelsOf. A
// path of backslashes alone becomes empty.
QString normalizedPath(const QString& path)
{
    qsizetype begin = 0;
    qsizetype end = path.size();
    while (begin < end && path.at(begin) == QLatin1Char('\\'))
        ++begin;
    while (end > begin && path.at(end - 1) == QLatin1Char('\\'))
        --end;
    return path.mid(begin, end - begin);
}

Value Value::fromText(const QString& name, const QString& text)
{
    return Value{name, REG_SZ, utf16Data(text)};
}

Value Value::fromDWord(const QString& name, qint32 number)
{
    QByteArray data(4, '\0');
    qToLittleEndian<qint32>(number, data.data());
    return Value{name, REG_DWORD, data};
}

Value Value::fromDouble(const QString& name, double number)
{
    quint64 bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    QByteArray data(8, '\0');
    qToLittleEndian<quint64>(bits, data.data());
    return Value{name, REG_BINARY, data};
}

// The text up to the first zero unit, or all of it when there is none; an odd last byte is
// ignored. The type is not checked, so for a list of texts this gives the first one.
QString Value::text() const
{
    qsizetype units = data.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        if (qFromLittleEndian<quint16>(data.constData() + i * 2) == 0) {
            units = i;
            break;
        }
    }
    QString result(units, Qt::Uninitialized);
    qFromLittleEndian<quint16>(data.constData(), units, result.data());
    return result;
}

// Decides by size, not by type. Data of another length reads as 0, which a caller cannot tell from
// a stored 0.
qint32 Value::dword() const
{
    return data.size() == 4 ? qFromLittleEndian<qint32>(data.constData()) : 0;
}

double Value::toDouble() const
{
    if (data.size() != 8)
        return 0.0;
    const quint64 bits = qFromLittleEndian<quint64>(data.constData());
    double number = 0.0;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

// Climbs to the root and joins the names from the top down. The root has no parent and is left
// out, so its own path is empty.
QString Key::path() const
{
    QList<const Key*> chain;
    for (const Key* key = this; key && key->parent_; key = key->parent_)
        chain.prepend(key);
    QString result;
    for (const Key* key : chain) {
        if (!result.isEmpty())
            result += QLatin1Char('\\');
        result += key->name_;
    }
    return result;
}

// The index maps a folded name to its position in values_. The pointer leads into that list, so do
// not keep it across a change to the key's values.
const Value* Key::find(const QString& name) const
{
    const auto found = valueIndex_.constFind(folded(name));
    return found == valueIndex_.cend() ? nullptr : &values_.at(*found);
}

// Adds the value or overwrites the one of the same name, and tells whether anything changed. An
// overwritten value keeps its place and its first spelling: setting "FOO" over "Foo" changes the
// type and data but leaves the name "Foo".
bool Key::set(const Value& value)
{
    const QString index = folded(value.name);
    const auto found = valueIndex_.constFind(index);
    if (found == valueIndex_.cend()) {
        // The size before the append is the new value's position.
        valueIndex_.insert(index, values_.size());
        values_.append(value);
        return true;
    }
    Value& existing = values_[*found];
    if (existing.type == value.type && existing.data == value.data)
        return false;
    existing.type = value.type;
    existing.data = value.data;
    return true;
}

bool Key::remove(const QString& name)
{
    const auto found = valueIndex_.constFind(folded(name));
    if (found == valueIndex_.cend())
        return false;
    // Must come before the index is cleared, since found points into it.
    values_.removeAt(*found);
    // Every value behind the removed one moves up a place, so the stored positions are built anew.
    valueIndex_.clear();
    for (qsizetype i = 0; i < values_.size(); ++i)
        valueIndex_.insert(folded(values_.at(i).name), i);
    return true;
}

// The value as serialize() writes it, without the final line end; long hex data still contains its
// continuation breaks.
QString formatValue(const Value& value)
{
    QByteArray line;
    appendValue(line, value);
    return QString::fromUtf8(line);
}

// The root stands above the first level of every path. Moving a document hands its root over, and
// the document moved from can then only be assigned to or destroyed.
Document::Document() : root_(std::make_unique<Key>()) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Document::~Document()
{
    // Released level by level, so that a very deep key cannot exhaust the stack.
    if (!root_)
        return;
    std::vector<std::unique_ptr<Key>> pending;
    pending.push_back(std::move(root_));
    while (!pending.empty()) {
        std::unique_ptr<Key> key = std::move(pending.back());
        pending.pop_back();
        // Taking the children out leaves the key with null pointers, so its destructor at the end
        // of this pass has nothing to descend into.
        for (auto& [name, child] : key->children_)
            pending.push_back(std::move(child));
    }
}

// Refuses only binary data and text whose first meaningful line is not a known header; problem,
// when given, then receives the reason. Empty input, or input of blanks and comments alone, gives
// an empty document. Later lines that cannot be understood are skipped one by one and do not fail
// the read.
std::optional<Document> Document::read(const QByteArray& bytes, QString* problem)
{
    const auto refuse = [problem](const QString& reason) -> std::optional<Document> {
        if (problem)
            *problem = reason;
        return std::nullopt;
    };
    const platform::TextSniff sniff = platform::sniffText(bytes);
    if (sniff.kind == platform::TextKind::Empty)
        return Document{};
    if (sniff.kind == platform::TextKind::Binary)
        return refuse(QStringLiteral("the file holds binary data, not registry text"));
    const QByteArray text = utf8Of(bytes, sniff);
    const QByteArrayView all(text);
    const QByteArray header = kHeader.toLatin1();
    const QByteArray oldHeader = kOldHeader.toLatin1();

    Document document;
    bool headerSeen = false;
    Key* current = nullptr;
    qsizetype next = 0;
    // The next line without its line end; false at the end of the text.
    const auto nextLine = [&](QByteArrayView& line) {
        // The last line may lack a line end, which leaves next one past the size. After a final
        // line end there is no further empty line: for "a\n" the second call finds next at 2, the
        // size, and stops.
        if (next > all.size() || (next == all.size() && next > 0 && all.at(next - 1) == '\n'))
            return false;
        qsizetype end = all.indexOf('\n', next);
        if (end < 0)
            end = all.size();
        line = all.sliced(next, end - next);
        next = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        return true;
    };
    QByteArrayView line;
    while (nextLine(line)) {
        const QByteArrayView trimmed = line.trimmed();
        if (isBlankOrComment(trimmed))
            continue;
        if (!headerSeen) {
            if (trimmed != header && trimmed != oldHeader)
                return refuse(QStringLiteral("the file does not begin with the line \"%1\"").arg(kHeader));
            headerSeen = true;
            continue;
        }
        // A header may come again further on, as in several exports joined into one file.
        if (trimmed == header || trimmed == oldHeader)
            continue;

        // Only the outer brackets count, so [A]B] names the key "A]B".
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            const QString inner = QString::fromUtf8(trimmed.sliced(1, trimmed.size() - 2));
            const bool deleted = inner.startsWith(QLatin1Char('-'));
            // With no current key, the value lines up to the next section line are skipped. A
            // section seen twice adds to the same key. The pointer stays valid while other keys
            // are created, because each key is held by its own unique_ptr.
            current = deleted || levelsOf(inner).isEmpty() || holdsControl(inner) ? nullptr : &document.createKey(inner);
            continue;
        }
        if (current == nullptr)
            continue;

        Value value;
        qsizetype pos = 0;
        // The name stays empty, which marks the default value.
        if (trimmed.startsWith('@')) {
            pos = 1;
        } else if (trimmed.startsWith('"')) {
            const qsizetype close = closingQuote(trimmed, 0);
            if (close < 0)
                continue;
            value.name = unquotedText(trimmed.sliced(1, close - 1));
            if (holdsControl(value.name))
                continue;
            pos = close + 1;
        } else {
            continue;
        }
        while (pos < trimmed.size() && (trimmed.at(pos) == ' ' || trimmed.at(pos) == '\t'))
            ++pos;
        if (pos >= trimmed.size() || trimmed.at(pos) != '=')
            continue;
        const QByteArrayView data = trimmed.sliced(pos + 1).trimmed();
        // Hex data may continue over the following lines, each ending in a backslash.
        if (startsWithNoCase(data, "hex") && data.endsWith('\\')) {
            QByteArray joined = data.toByteArray();
            QByteArrayView continued;
            // The test for the backslash comes first, so no line is taken beyond the end of the
            // data. "hex:01,\" followed by "  02" becomes "hex:01,02". If the text ends too early,
            // the backslash stays and parseData refuses the value.
            while (joined.endsWith('\\') && nextLine(continued)) {
                joined.chop(1);
                joined += continued.trimmed();
            }
            if (parseData(joined, value))
                current->set(value);
            continue;
        }
        if (parseData(data, value))
            current->set(value);
    }
    return document;
}

// Refused input and empty input both give an empty document here; use read() to tell them apart.
Document Document::parse(const QByteArray& bytes)
{
    std::optional<Document> document = read(bytes);
    return document ? std::move(*document) : Document{};
}

QByteArray Document::serialize() const
{
    return serialize(QString());
}

// Writes the key at path with everything below it, or the whole tree for an empty path. An unknown
// path gives the header alone.
QByteArray Document::serialize(const QString& path) const
{
    QByteArray text = kHeader.toLatin1() + "\r\n\r\n";
    const Key* top = normalizedPath(path).isEmpty() ? root_.get() : findKey(path);
    if (top == nullptr)
        return text;

    // Depth first without recursion, each key before its sub-keys; `prefix`
    // holds the path of the key being visited.
    struct Visit {
        const Key* key;
        // Length of the prefix to return to before this key's name is added. It is the parent's
        // path, except for the starting key, whose full path is already in the prefix.
        qsizetype prefixLength;
    };
    QString prefix = top == root_.get() ? QString() : top->path();
    std::vector<Visit> pending{{top, prefix.size()}};
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        const Key* key = visit.key;
        prefix.truncate(visit.prefixLength);
        if (key != top || top != root_.get()) {
            if (key != top) {
                // Keys of the first level follow an empty prefix and take no separator.
                if (key->parent_ != root_.get())
                    prefix += QLatin1Char('\\');
                prefix += key->name_;
            }
            // A key without values but with sub-keys gets no section of its own, since their paths
            // bring it back on reading. With A empty and B below it, only [A\B] is written. The
            // starting key is written in any case.
            if (key == top || !key->values_.isEmpty() || key->children_.empty()) {
                text += '[';
                appendUtf8(text, prefix);
                text += "]\r\n";
                for (const Value& value : key->values_) {
                    appendValue(text, value);
                    text += "\r\n";
                }
                text += "\r\n";
            }
        }
        // Pushed in reverse, so that the stack gives them back in the order of children_. The
        // prefix now holds this key's path: after the branch A\B\C, its sibling D cuts the prefix
        // back to the 3 characters of A\B.
        for (auto child = key->children_.rbegin(); child != key->children_.rend(); ++child)
            pending.push_back({child->second.get(), prefix.size()});
    }
    return text;
}

// Follows the path level by level, ignoring case. A path without levels gives null, not the root.
const Key* Document::findKey(const QString& path) const
{
    const QList<QStringView> levels = levelsOf(path);
    if (levels.isEmpty())
        return nullptr;
    const Key* key = root_.get();
    for (const QStringView level : levels) {
        const auto child = key->children_.find(folded(level));
        if (child == key->children_.end())
            return nullptr;
        key = child->second.get();
    }
    return key;
}

// The cast is valid because this overload runs on a document that is not const.
Key* Document::findKey(const QString& path)
{
    return const_cast<Key*>(std::as_const(*this).findKey(path));
}

// Returns the key at path and creates the levels that are missing. Levels already there keep their
// spelling. A path without levels gives the root.
Key& Document::createKey(const QString& path)
{
    Key* key = root_.get();
    for (const QStringView level : levelsOf(path)) {
        // A missing level is inserted here as a null pointer, which the next lines must fill,
        // since the other walks follow each child without a test.
        std::unique_ptr<Key>& child = key->children_[folded(level)];
        if (!child)
            child = std::make_unique<Key>(level.toString(), key);
        key = child.get();
    }
    return *key;
}

// Names in their stored spelling, in the order of children_. An unknown path or one without levels
// gives an empty list.
QStringList Document::subKeyNames(const QString& path) const
{
    QStringList names;
    if (const Key* key = findKey(path))
        for (const auto& [index, child] : key->children_)
            names.append(child->name_);
    return names;
}

// Creates the key when needed; false means the same type and data were already there.
bool Document::setValue(const QString& path, const Value& value)
{
    return createKey(path).set(value);
}

// Creates nothing on the way, and the key stays even when its last value is gone.
bool Document::deleteValue(const QString& path, const QString& name)
{
    Key* key = findKey(path);
    return key != nullptr && key->remove(name);
}

} // namespace regfile
