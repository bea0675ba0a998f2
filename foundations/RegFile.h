#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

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
//
// The keys form a tree and every lookup walks it level by level through hash
// tables, so reading, looking up and writing cost time in proportion to the
// text, however many keys and values a file holds and however deep they lie.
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

class Key {
public:
    explicit Key(QString name = {}, Key* parent = nullptr) : name_(std::move(name)), parent_(parent) {}
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // The key's own name (one level) and its full path from the root.
    const QString& name() const { return name_; }
    QString path() const;

    // Values in the order they were set.
    const QList<Value>& values() const { return values_; }
    const Value* find(const QString& name) const;
    // Sets a value, replacing one of the same name in place (the name keeps
    // its first spelling, as in the registry). False when the key already
    // held exactly that value.
    bool set(const Value& value);
    bool remove(const QString& name);

private:
    friend class Document;

    QString name_;
    Key* parent_;
    QList<Value> values_;
    QHash<QString, qsizetype> valueIndex_; // case-folded name -> position in values_
    // Sub-keys by case-folded name, so that they are listed in alphabetical order.
    std::map<QString, std::unique_ptr<Key>> children_;
};

class Document {
public:
    Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    // Reads .reg text: UTF-8, UTF-16 or UTF-32 with a byte-order mark, UTF-16
    // without one, else UTF-8 when valid and Windows-1252 when not. Lines that
    // are not understood are skipped; hex values may continue over several
    // lines. Nothing, with the reason in `problem`, when the bytes are no
    // registry text at all (binary data, or text without the header line); an
    // empty or blank file is an empty document.
    static std::optional<Document> read(const QByteArray& bytes, QString* problem = nullptr);
    // As read, but an empty document for bytes that are no registry text.
    static Document parse(const QByteArray& bytes);

    // The .reg text of every key, or only of the key below `path` and its
    // sub-keys; keys in alphabetical order, each parent before its sub-keys,
    // values in the order they were set. A key appears as a section when it
    // holds values, has no sub-keys, or is the top of the text; the levels
    // between are implied, so a deep key is written once.
    QByteArray serialize() const;
    QByteArray serialize(const QString& path) const;

    const Key* findKey(const QString& path) const;
    Key* findKey(const QString& path);
    bool keyExists(const QString& path) const { return findKey(path) != nullptr; }
    // Makes the key and every missing key above it; returns the key.
    Key& createKey(const QString& path);
    // The names of the key's direct sub-keys, in alphabetical order.
    QStringList subKeyNames(const QString& path) const;

    // Sets a value, replacing one of the same name in place.
    // Returns false when the key already held exactly that value.
    bool setValue(const QString& path, const Value& value);
    // Removes a value of an existing key; false when there was none.
    bool deleteValue(const QString& path, const QString& name);

private:
    std::unique_ptr<Key> root_; // the nameless level above the hives
};

// Removes leading and trailing backslashes.
QString normalizedPath(const QString& path);

// One value's line as the .reg syntax writes it ("name"=data).
QString formatValue(const Value& value);

} // namespace regfile
