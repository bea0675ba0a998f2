#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A registry hive held as the text of a Windows .reg export:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Orsk-Timing\Tarvelon\Settings]
//   "Timing Com Port"=dword:00000003
//   "Pool Length"=hex:00,00,00,00,00,00,49,40
//   "Used Database"="C:\\Meets\\Spring.tdb"
//
// Values keep their registry type and raw data, so a text, a 32-bit integer and
// an 8-byte double stay apart. Key paths and value names compare without case,
// as in the registry, and keep the spelling they were created with.
namespace regfile {

// Registry value types as the .reg syntax numbers them.
enum ValueType : quint32 {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

struct Value {
    QString name; // empty for the key's default value ("@")
    quint32 type = REG_NONE;
    QByteArray data; // as the registry keeps it: texts in UTF-16LE with their terminating zero

    static Value fromText(const QString& name, const QString& text);
    static Value fromDWord(const QString& name, qint32 number);
    static Value fromDouble(const QString& name, double number);

    bool isText() const { return type == REG_SZ || type == REG_EXPAND_SZ; }
    QString text() const;
    bool isDWord() const { return type == REG_DWORD && data.size() == 4; }
    qint32 dword() const;
    bool isDouble() const { return type == REG_BINARY && data.size() == 8; }
    double toDouble() const;

    bool operator==(const Value& other) const = default;
};

struct Key {
    QString path; // "HKEY_CURRENT_USER\Software\..." without leading or trailing backslash
    QList<Value> values;

    const Value* find(const QString& name) const;
    Value* find(const QString& name);
};

class Document {
public:
    // Reads .reg text in UTF-8 or, with a byte-order mark, UTF-16. Lines that are
    // not understood are skipped; hex values may continue over several lines.
    static Document parse(const QByteArray& bytes);

    // The .reg text of every key, or only of the key below `path` and its
    // sub-keys; keys in alphabetical order, values in the order they were set.
    QByteArray serialize() const;
    QByteArray serialize(const QString& path) const;

    const Key* findKey(const QString& path) const;
    Key* findKey(const QString& path);
    // True when the key stands in the document itself or as the parent of one that does.
    bool keyExists(const QString& path) const;
    // Makes the key and every missing key above it; returns the key.
    Key& createKey(const QString& path);
    // The names of the key's direct sub-keys, in alphabetical order.
    QStringList subKeyNames(const QString& path) const;

    // Sets a value, replacing one of the same name in place.
    // Returns false when the key already held exactly that value.
    bool setValue(const QString& path, const Value& value);
    // Removes a value of an existing key; false when there was none.
    bool deleteValue(const QString& path, const QString& name);

    const QList<Key>& keys() const { return keys_; }

private:
    QList<Key> keys_;
};

// Removes leading and trailing backslashes.
QString normalizedPath(const QString& path);

// One value's line as the .reg syntax writes it ("name"=data).
QString formatValue(const Value& value);

} // namespace regfile
