#include "foundations/RegFile.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace regfile {

namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kOldHeader = QStringLiteral("REGEDIT4");
constexpr int kHexLineWidth = 76;

QByteArray utf16Data(const QString& text)
{
    QByteArray data(static_cast<int>((text.size() + 1) * 2), '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), data.data() + i * 2);
    return data;
}

bool samePath(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// True when `path` lies below `parent` (not equal to it).
bool isBelow(const QString& path, const QString& parent)
{
    return path.size() > parent.size() + 1 && path.at(parent.size()) == QLatin1Char('\\')
        && path.startsWith(parent, Qt::CaseInsensitive);
}

bool lessWithoutCase(const QString& a, const QString& b)
{
    const int byCase = a.compare(b, Qt::CaseInsensitive);
    return byCase != 0 ? byCase < 0 : a < b;
}

QString quoted(const QString& text)
{
    QString result;
    result.reserve(text.size() + 2);
    result += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            result += QLatin1Char('\\');
        result += c;
    }
    result += QLatin1Char('"');
    return result;
}

// A text that the quoted form can carry on one line and read back unchanged.
bool fitsQuotedForm(const Value& value)
{
    if (value.type != REG_SZ)
        return false;
    const QString text = value.text();
    if (utf16Data(text) != value.data)
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

QString hexData(const QString& prefix, const QByteArray& data)
{
    QString result = prefix;
    int lineLength = static_cast<int>(prefix.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QString byte = QStringLiteral("%1").arg(static_cast<uchar>(data.at(i)), 2, 16, QLatin1Char('0'));
        if (i > 0) {
            result += QLatin1Char(',');
            ++lineLength;
            if (lineLength + 3 > kHexLineWidth) {
                result += QStringLiteral("\\\r\n  ");
                lineLength = 2;
            }
        }
        result += byte;
        lineLength += 2;
    }
    return result;
}

// Reads a quoted text starting at `pos` (on the opening quote); moves `pos`
// behind the closing quote. False when the closing quote is missing.
bool readQuoted(const QString& line, qsizetype& pos, QString& text)
{
    if (pos >= line.size() || line.at(pos) != QLatin1Char('"'))
        return false;
    ++pos;
    text.clear();
    while (pos < line.size()) {
        const QChar c = line.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        if (c == QLatin1Char('\\') && pos + 1 < line.size()
            && (line.at(pos + 1) == QLatin1Char('\\') || line.at(pos + 1) == QLatin1Char('"'))) {
            text += line.at(pos + 1);
            pos += 2;
            continue;
        }
        text += c;
        ++pos;
    }
    return false;
}

bool parseHexBytes(QStringView text, QByteArray& data)
{
    data.clear();
    const QString compact = text.toString().remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (compact.isEmpty())
        return true;
    for (const QString& part : compact.split(QLatin1Char(','))) {
        if (part.isEmpty())
            continue; // a trailing comma
        bool ok = false;
        const uint byte = part.toUInt(&ok, 16);
        if (!ok || part.size() > 2 || byte > 0xff)
            return false;
        data.append(static_cast<char>(byte));
    }
    return true;
}

// Parses the data behind "=". False for data this reader does not know, and
// for the deletion mark "-".
bool parseData(QStringView text, Value& value)
{
    if (text.startsWith(QLatin1Char('"'))) {
        const QString line = text.toString();
        qsizetype pos = 0;
        QString content;
        if (!readQuoted(line, pos, content))
            return false;
        value.type = REG_SZ;
        value.data = utf16Data(content);
        return true;
    }
    if (text.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QStringView digits = text.mid(6).trimmed();
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8)
            return false;
        value.type = REG_DWORD;
        value.data = QByteArray(4, '\0');
        qToLittleEndian<quint32>(number, value.data.data());
        return true;
    }
    if (text.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        value.type = REG_BINARY;
        return parseHexBytes(text.mid(4), value.data);
    }
    if (text.startsWith(QLatin1String("hex("), Qt::CaseInsensitive)) {
        const qsizetype close = text.indexOf(QLatin1String("):"));
        if (close < 0)
            return false;
        bool ok = false;
        const uint type = text.mid(4, close - 4).toUInt(&ok, 16);
        if (!ok)
            return false;
        value.type = type;
        return parseHexBytes(text.mid(close + 2), value.data);
    }
    return false;
}

QString decodeFile(const QByteArray& bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    QString text = decoder.decode(bytes);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

} // namespace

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

QString Value::text() const
{
    QString result;
    result.reserve(data.size() / 2);
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        const quint16 unit = qFromLittleEndian<quint16>(data.constData() + i);
        if (unit == 0)
            break;
        result += QChar(unit);
    }
    return result;
}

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

const Value* Key::find(const QString& name) const
{
    for (const Value& value : values)
        if (value.name.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    return nullptr;
}

Value* Key::find(const QString& name)
{
    return const_cast<Value*>(std::as_const(*this).find(name));
}

QString formatValue(const Value& value)
{
    const QString name = value.name.isEmpty() ? QStringLiteral("@") : quoted(value.name);
    QString data;
    if (fitsQuotedForm(value))
        data = quoted(value.text());
    else if (value.type == REG_DWORD && value.data.size() == 4)
        data = QStringLiteral("dword:%1").arg(qFromLittleEndian<quint32>(value.data.constData()), 8, 16, QLatin1Char('0'));
    else if (value.type == REG_BINARY)
        data = hexData(QStringLiteral("hex:"), value.data);
    else
        data = hexData(QStringLiteral("hex(%1):").arg(value.type, 0, 16), value.data);
    return name + QLatin1Char('=') + data;
}

Document Document::parse(const QByteArray& bytes)
{
    Document document;
    const QString text = decodeFile(bytes);
    const QStringList rawLines = text.split(QLatin1Char('\n'));

    Key* current = nullptr;
    bool inDeletedKey = false;
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        QString line = rawLines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed == kHeader || trimmed == kOldHeader)
            continue;

        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QString inner = trimmed.mid(1, trimmed.size() - 2);
            inDeletedKey = inner.startsWith(QLatin1Char('-'));
            current = inDeletedKey || normalizedPath(inner).isEmpty() ? nullptr : &document.createKey(inner);
            continue;
        }
        if (current == nullptr || inDeletedKey)
            continue;

        // Hex data may continue over the following lines, each ending in a backslash.
        QString logical = trimmed;
        while (logical.endsWith(QLatin1Char('\\')) && logical.contains(QLatin1String("=hex"), Qt::CaseInsensitive)
               && i + 1 < rawLines.size()) {
            logical.chop(1);
            logical += rawLines.at(++i).trimmed();
        }

        Value value;
        qsizetype pos = 0;
        if (logical.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (!readQuoted(logical, pos, value.name)) {
            continue;
        }
        while (pos < logical.size() && logical.at(pos).isSpace())
            ++pos;
        if (pos >= logical.size() || logical.at(pos) != QLatin1Char('='))
            continue;
        ++pos;
        if (!parseData(QStringView(logical).mid(pos).trimmed(), value))
            continue;
        if (Value* existing = current->find(value.name))
            *existing = value;
        else
            current->values.append(value);
    }
    return document;
}

QByteArray Document::serialize() const
{
    return serialize(QString());
}

QByteArray Document::serialize(const QString& path) const
{
    const QString top = normalizedPath(path);
    QList<const Key*> selected;
    for (const Key& key : keys_)
        if (top.isEmpty() || samePath(key.path, top) || isBelow(key.path, top))
            selected.append(&key);
    std::stable_sort(selected.begin(), selected.end(),
                     [](const Key* a, const Key* b) { return lessWithoutCase(a->path, b->path); });

    QString text = kHeader + QStringLiteral("\r\n\r\n");
    for (const Key* key : selected) {
        text += QLatin1Char('[') + key->path + QStringLiteral("]\r\n");
        for (const Value& value : key->values)
            text += formatValue(value) + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

const Key* Document::findKey(const QString& path) const
{
    const QString wanted = normalizedPath(path);
    for (const Key& key : keys_)
        if (samePath(key.path, wanted))
            return &key;
    return nullptr;
}

Key* Document::findKey(const QString& path)
{
    return const_cast<Key*>(std::as_const(*this).findKey(path));
}

bool Document::keyExists(const QString& path) const
{
    const QString wanted = normalizedPath(path);
    if (wanted.isEmpty())
        return false;
    return std::any_of(keys_.begin(), keys_.end(),
                       [&](const Key& key) { return samePath(key.path, wanted) || isBelow(key.path, wanted); });
}

Key& Document::createKey(const QString& path)
{
    const QString wanted = normalizedPath(path);
    if (Key* existing = findKey(wanted))
        return *existing;
    // Every level above gets its own section, as in an export of the registry.
    const qsizetype parentEnd = wanted.lastIndexOf(QLatin1Char('\\'));
    if (parentEnd > 0)
        createKey(wanted.left(parentEnd));
    keys_.append(Key{wanted, {}});
    return keys_.last();
}

QStringList Document::subKeyNames(const QString& path) const
{
    const QString parent = normalizedPath(path);
    QStringList names;
    for (const Key& key : keys_) {
        if (!isBelow(key.path, parent))
            continue;
        const QString rest = key.path.mid(parent.size() + 1);
        const QString child = rest.section(QLatin1Char('\\'), 0, 0);
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const QString& name) { return samePath(name, child); });
        if (!child.isEmpty() && !known)
            names.append(child);
    }
    std::sort(names.begin(), names.end(), lessWithoutCase);
    return names;
}

bool Document::setValue(const QString& path, const Value& value)
{
    Key& key = createKey(path);
    if (Value* existing = key.find(value.name)) {
        // The name keeps its first spelling, as in the registry.
        Value replacement = value;
        replacement.name = existing->name;
        if (*existing == replacement)
            return false;
        *existing = replacement;
        return true;
    }
    key.values.append(value);
    return true;
}

bool Document::deleteValue(const QString& path, const QString& name)
{
    Key* key = findKey(path);
    if (key == nullptr)
        return false;
    for (qsizetype i = 0; i < key->values.size(); ++i) {
        if (key->values.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            key->values.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace regfile
