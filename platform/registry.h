#pragma once

#include <QString>
#include <QStringList>

#include "inifiles.h"

// A small key store in place of the system registry: each key path is a section of
// registry.ini in the configuration folder, with the key paths and value names unchanged
// ("HKEY_CURRENT_USER\SOFTWARE\Quorvatel\RecentFile", value "File0").
class TRegistry {
public:
    TRegistry();
    explicit TRegistry(const QString& storeFile);

    QString RootKey = QStringLiteral("HKEY_CURRENT_USER");

    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key) { return OpenKey(key, false); }
    void CloseKey() { FCurrentKey.clear(); }
    bool KeyExists(const QString& key) const;
    bool DeleteKey(const QString& key);
    const QString& CurrentPath() const { return FCurrentKey; }

    bool ValueExists(const QString& name) const;
    QString ReadString(const QString& name) const;
    int ReadInteger(const QString& name) const;
    bool WriteString(const QString& name, const QString& value);
    bool WriteInteger(const QString& name, int value);
    bool DeleteValue(const QString& name);
    QStringList GetValueNames() const;

private:
    QString FullPath(const QString& key) const;
    TIniFile FStore;
    QString FCurrentKey;
};
