/*
 * Reads and writes typed settings by root, key and name on top of the in-memory registry document
 * that regstore keeps for its file. Typed reads go through readValue, which turns root and key
 * into a full path and looks it up in the current document. Writes go through writeValue, which
 * hands regstore::modify a change to apply and, if it altered something, to save. A read that
 * finds no fitting value can end in such a write, so reading may change the file. Instances hold
 * no state here and share the one store.
 */
#include "foundations/RegTools.h"

#include "foundations/RegFile.h"
#include "foundations/RegStoreFile.h"
#include "platform/WholeFileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace {

// An empty text marks a root the store does not know; fullPath passes it on, and callers test for
// it before using the path.
QString rootName(HKEY root)
{
    switch (root) {
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    default:
        return {};
    }
}

// The full path of a key below a root; empty for a root the store does not know.
QString fullPath(HKEY root, const QString& key)
{
    const QString rootText = rootName(root);
    if (rootText.isEmpty())
        return {};
    // Outer backslashes go first, so "\Software\" becomes HKEY_CURRENT_USER\Software, and a key
    // that is empty or nothing but backslashes becomes the root itself.
    const QString relative = regfile::normalizedPath(key);
    return relative.isEmpty() ? rootText : rootText + QLatin1Char('\\') + relative;
}

// Throws for an unknown root and for a root itself, as values are written only to keys below one.
void writeValue(HKEY root, const QString& key, const regfile::Value& value)
{
    const QString path = fullPath(root, key);
    if (path.isEmpty() || path == rootName(root))
        throw ERegistryException(QStringLiteral("Failed to create key %1").arg(key));
    // setValue's result tells modify whether anything changed, so writing a value the key already
    // holds causes no save.
    regstore::modify([&](regfile::Document& store) { return store.setValue(path, value); });
}

// Null when the root, key or value is missing. The pointer leads into the store's own document, so
// use it before the next access to the store, which may reload the file or change the values.
const regfile::Value* readValue(HKEY root, const QString& key, const QString& name)
{
    const QString path = fullPath(root, key);
    if (path.isEmpty())
        return nullptr;
    const regfile::Key* found = regstore::current().findKey(path);
    return found ? found->find(name) : nullptr;
}

QString readText(HKEY root, const QString& key, const QString& name, const QString& defaultValue)
{
    if (const regfile::Value* value = readValue(root, key, name)) {
        // A value of another type is an error here and stays as it is, whereas ReadInteger and
        // ReadFloat replace it with the default.
        if (!value->isText())
            throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
        return value->text();
    }
    if (!defaultValue.isEmpty())
        writeValue(root, key, regfile::Value::fromText(name, defaultValue));
    return defaultValue;
}

} // namespace

QString TRegTools::StoreFileName()
{
    return regstore::fileName();
}

void TRegTools::SetStoreFileName(const QString& fileName)
{
    regstore::setFileName(fileName);
}

// A fault that is already waiting is handed over during this call, so the handler must be ready to
// run when it is passed in.
void TRegTools::SetStoreFaultHandler(std::function<void(const QString& text)> handler)
{
    regstore::setFaultHandler(std::move(handler));
}

QString TRegTools::ReadString(const QString& key, const QString& name, const QString& defaultValue)
{
    return readText(HKEY_CURRENT_USER, key, name, defaultValue);
}

int TRegTools::ReadInteger(const QString& key, const QString& name, int defaultValue)
{
    const regfile::Value* value = readValue(HKEY_CURRENT_USER, key, name);
    if (value && value->isDWord())
        return value->dword();
    WriteInteger(key, name, defaultValue);
    return defaultValue;
}

// Any 8-byte binary value is taken as a double. WriteFloat widens to that form, which holds every
// float exactly, so a stored number comes back unchanged.
float TRegTools::ReadFloat(const QString& key, const QString& name, float defaultValue)
{
    const regfile::Value* value = readValue(HKEY_CURRENT_USER, key, name);
    if (value && value->isDouble())
        return static_cast<float>(value->toDouble());
    WriteFloat(key, name, defaultValue);
    return defaultValue;
}

void TRegTools::WriteString(const QString& key, const QString& name, const QString& value)
{
    writeValue(HKEY_CURRENT_USER, key, regfile::Value::fromText(name, value));
}

void TRegTools::WriteInteger(const QString& key, const QString& name, int value)
{
    writeValue(HKEY_CURRENT_USER, key, regfile::Value::fromDWord(name, value));
}

void TRegTools::WriteFloat(const QString& key, const QString& name, float value)
{
    writeValue(HKEY_CURRENT_USER, key, regfile::Value::fromDouble(name, static_cast<double>(value)));
}

QString TRegTools::ReadRootString(HKEY root, const QString& key, const QString& name, const QString& defaultValue)
{
    return readText(root, key, name, defaultValue);
}

void TRegTools::WriteRootString(HKEY root, const QString& key, const QString& name, const QString& value)
{
    writeValue(root, key, regfile::Value::fromText(name, value));
}

bool TRegTools::KeyExists(HKEY root, const QString& key)
{
    const QString path = fullPath(root, key);
    if (path.isEmpty())
        return false;
    // A root counts as present even when the document holds no key for it.
    if (path == rootName(root))
        return true;
    return regstore::current().keyExists(path);
}

bool TRegTools::ValueExists(HKEY root, const QString& key, const QString& name)
{
    return readValue(root, key, name) != nullptr;
}

bool TRegTools::DeleteValue(const QString& key, const QString& name)
{
    // The key is opened with the right to create it, so a missing key is made
    // (empty) even though there is no value to delete in it.
    const QString path = fullPath(HKEY_CURRENT_USER, key);
    if (path == rootName(HKEY_CURRENT_USER))
        return false;
    bool deleted = false;
    regstore::modify([&](regfile::Document& store) {
        // Must be asked before createKey, after which the key is there in either case.
        const bool keyWasThere = store.findKey(path) != nullptr;
        store.createKey(path);
        deleted = store.deleteValue(path, name);
        // True asks for a save. A key made just now needs one although no value was deleted and
        // the caller gets false.
        return deleted || !keyWasThere;
    });
    return deleted;
}

// The list ends up empty for an unknown root or a missing key. The key's default value shows up as
// an empty name.
void TRegTools::GetValueNames(HKEY root, const QString& key, QStringList& names)
{
    names.clear();
    const QString path = fullPath(root, key);
    if (path.isEmpty())
        return;
    if (const regfile::Key* found = regstore::current().findKey(path))
        for (const regfile::Value& value : found->values())
            names.append(value.name);
}

void TRegTools::GetKeyNames(HKEY root, const QString& key, QStringList& names)
{
    names.clear();
    const QString path = fullPath(root, key);
    if (!path.isEmpty())
        names = regstore::current().subKeyNames(path);
}

QString TRegTools::ExportText(HKEY root, const QString& key)
{
    const QString path = fullPath(root, key);
    if (path.isEmpty())
        return {};
    return QString::fromUtf8(regstore::current().serialize(path));
}

bool TRegTools::ExportKey(HKEY root, const QString& key, const QString& fileName)
{
    const QString path = fullPath(root, key);
    // The test and the export use the same document, without a reload between them. Unlike in
    // KeyExists, a root must really be in the document to pass.
    const regfile::Document& store = regstore::current();
    if (path.isEmpty() || !store.keyExists(path))
        return false;
    QString error;
    return platform::saveWholeFile(fileName, store.serialize(path), error);
}
