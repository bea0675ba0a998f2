#include "foundations/RegTools.h"

#include "foundations/RegFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace {

QString& storeFileOverride()
{
    static QString fileName;
    return fileName;
}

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
    const QString relative = regfile::normalizedPath(key);
    return relative.isEmpty() ? rootText : rootText + QLatin1Char('\\') + relative;
}

// The store as it stands in its file now; an empty store when there is no file
// yet, nothing when the file exists but cannot be read.
std::optional<regfile::Document> loadStore(QString* error = nullptr)
{
    QFile file(TRegTools::StoreFileName());
    if (!file.exists())
        return regfile::Document{};
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    return regfile::Document::parse(file.readAll());
}

// Replaces the file in one step, so a failed write leaves the old store intact.
bool saveStore(const regfile::Document& document, QString& error)
{
    const QString fileName = TRegTools::StoreFileName();
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath())) {
        error = QStringLiteral("cannot create the folder of ") + fileName;
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = fileName + QStringLiteral(": ") + file.errorString();
        return false;
    }
    file.write(document.serialize());
    if (!file.commit()) {
        error = fileName + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

void writeValue(HKEY root, const QString& key, const regfile::Value& value)
{
    const QString path = fullPath(root, key);
    if (path.isEmpty() || path == rootName(root))
        throw ERegistryException(QStringLiteral("Failed to create key %1").arg(key));
    QString error;
    std::optional<regfile::Document> store = loadStore(&error);
    if (store && !store->setValue(path, value))
        return; // the value stands there already
    if (!store || !saveStore(*store, error))
        throw ERegistryException(QStringLiteral("Failed to set data for '%1' (%2)").arg(value.name, error));
}

std::optional<regfile::Value> readValue(HKEY root, const QString& key, const QString& name)
{
    const QString path = fullPath(root, key);
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<regfile::Document> store = loadStore();
    if (!store)
        return std::nullopt;
    const regfile::Key* found = store->findKey(path);
    if (found == nullptr)
        return std::nullopt;
    const regfile::Value* value = found->find(name);
    if (value == nullptr)
        return std::nullopt;
    return *value;
}

QString readText(HKEY root, const QString& key, const QString& name, const QString& defaultValue)
{
    if (const std::optional<regfile::Value> value = readValue(root, key, name)) {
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
    if (!storeFileOverride().isEmpty())
        return storeFileOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Orsk-Timing/Tarvelon.reg");
}

void TRegTools::SetStoreFileName(const QString& fileName)
{
    storeFileOverride() = fileName;
}

QString TRegTools::ReadString(const QString& key, const QString& name, const QString& defaultValue)
{
    return readText(HKEY_CURRENT_USER, key, name, defaultValue);
}

int TRegTools::ReadInteger(const QString& key, const QString& name, int defaultValue)
{
    const std::optional<regfile::Value> value = readValue(HKEY_CURRENT_USER, key, name);
    if (value && value->isDWord())
        return value->dword();
    WriteInteger(key, name, defaultValue);
    return defaultValue;
}

float TRegTools::ReadFloat(const QString& key, const QString& name, float defaultValue)
{
    const std::optional<regfile::Value> value = readValue(HKEY_CURRENT_USER, key, name);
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
    if (path == rootName(root))
        return true;
    const std::optional<regfile::Document> store = loadStore();
    return store && store->keyExists(path);
}

bool TRegTools::ValueExists(HKEY root, const QString& key, const QString& name)
{
    return readValue(root, key, name).has_value();
}

bool TRegTools::DeleteValue(const QString& key, const QString& name)
{
    // The key is opened with the right to create it, so a missing key is made
    // (empty) even though there is no value to delete in it.
    const QString path = fullPath(HKEY_CURRENT_USER, key);
    if (path == rootName(HKEY_CURRENT_USER))
        return false;
    std::optional<regfile::Document> store = loadStore();
    if (!store)
        return false;
    const bool keyWasThere = store->findKey(path) != nullptr;
    store->createKey(path);
    const bool deleted = store->deleteValue(path, name);
    QString error;
    if ((deleted || !keyWasThere) && !saveStore(*store, error))
        return false;
    return deleted;
}

void TRegTools::GetValueNames(HKEY root, const QString& key, QStringList& names)
{
    names.clear();
    const QString path = fullPath(root, key);
    if (path.isEmpty())
        return;
    const std::optional<regfile::Document> store = loadStore();
    if (!store)
        return;
    if (const regfile::Key* found = store->findKey(path))
        for (const regfile::Value& value : found->values)
            names.append(value.name);
}

void TRegTools::GetKeyNames(HKEY root, const QString& key, QStringList& names)
{
    names.clear();
    const QString path = fullPath(root, key);
    if (path.isEmpty())
        return;
    const std::optional<regfile::Document> store = loadStore();
    if (store)
        names = store->subKeyNames(path);
}

QString TRegTools::ExportText(HKEY root, const QString& key)
{
    const QString path = fullPath(root, key);
    const std::optional<regfile::Document> store = loadStore();
    if (path.isEmpty() || !store)
        return {};
    return QString::fromUtf8(store->serialize(path));
}

bool TRegTools::ExportKey(HKEY root, const QString& key, const QString& fileName)
{
    const QString path = fullPath(root, key);
    const std::optional<regfile::Document> store = loadStore();
    if (path.isEmpty() || !store || !store->keyExists(path))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(store->serialize(path));
    return file.commit();
}
