/*
 * Maps registry-style key paths onto sections of a TIniFile store, by default registry.ini in the
 * configuration folder. A key is first opened, which makes its normalised path current; the value
 * methods then read and write names within that one section. OpenKey with canCreate writes a
 * marker value, so an opened key that has no values still exists as a section. The marker is
 * hidden from callers.
 */
#include "registry.h"

#include <QDir>

#include "paths.h"

namespace {
// A key's own marker, so that an opened key with no values still exists.
const QString kKeyMarker = QStringLiteral("@key");
}

TRegistry::TRegistry() : FStore(QDir(ConfigurationFolder()).filePath(QStringLiteral("registry.ini"))) {}

TRegistry::TRegistry(const QString& storeFile) : FStore(storeFile) {}

QString TRegistry::FullPath(const QString& key) const
{
    // Slashes become backslashes and only the outer ones are trimmed, so "/Software//Recent/"
    // gives "HKEY_CURRENT_USER\Software\\Recent", with the doubled inner separator kept.
    QString k = key;
    k.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (k.startsWith(QLatin1Char('\\')))
        k.remove(0, 1);
    while (k.endsWith(QLatin1Char('\\')))
        k.chop(1);
    return RootKey + QLatin1Char('\\') + k;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    const QString path = FullPath(key);
    if (!FStore.SectionExists(path)) {
        if (!canCreate)
            return false;
        // Writing the marker is what creates the section; if that write fails, nothing becomes
        // current.
        if (!FStore.WriteString(path, kKeyMarker, QStringLiteral("1")))
            return false;
    }
    // Only a successful open replaces the current key, so a failed open leaves the previous one in
    // place.
    FCurrentKey = path;
    return true;
}

bool TRegistry::KeyExists(const QString& key) const
{
    return FStore.SectionExists(FullPath(key));
}

bool TRegistry::DeleteKey(const QString& key)
{
    return FStore.EraseSection(FullPath(key));
}

bool TRegistry::ValueExists(const QString& name) const
{
    // With no key open, the value methods return false, an empty string or 0 and do not touch the
    // store.
    return !FCurrentKey.isEmpty() && FStore.ValueExists(FCurrentKey, name);
}

QString TRegistry::ReadString(const QString& name) const
{
    return FCurrentKey.isEmpty() ? QString() : FStore.ReadString(FCurrentKey, name, QString());
}

int TRegistry::ReadInteger(const QString& name) const
{
    return FCurrentKey.isEmpty() ? 0 : FStore.ReadInteger(FCurrentKey, name, 0);
}

bool TRegistry::WriteString(const QString& name, const QString& value)
{
    return !FCurrentKey.isEmpty() && FStore.WriteString(FCurrentKey, name, value);
}

bool TRegistry::WriteInteger(const QString& name, int value)
{
    return !FCurrentKey.isEmpty() && FStore.WriteInteger(FCurrentKey, name, value);
}

bool TRegistry::DeleteValue(const QString& name)
{
    return !FCurrentKey.isEmpty() && FStore.DeleteKey(FCurrentKey, name);
}

QStringList TRegistry::GetValueNames() const
{
    if (FCurrentKey.isEmpty())
        return {};
    QStringList names = FStore.ReadSection(FCurrentKey);
    // The marker is stored as an ordinary value of the section, so it is removed from the names.
    names.removeAll(kKeyMarker);
    return names;
}
