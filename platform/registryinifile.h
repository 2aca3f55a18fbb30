#pragma once

#include <QString>

#include "registry.h"

// An INI store on a registry key: each section is a subkey of the key, each INI key a value of
// it. A missing value (or a value of another type) reads as the given default.
class TRegistryIniFile {
public:
    explicit TRegistryIniFile(const QString& AKey);
    TRegistryIniFile(const QString& AKey, const QString& AStoreFile);

    const QString& FileName() const { return FKey; }
    QString ReadString(const QString& ASection, const QString& AIdent, const QString& ADefault);
    int ReadInteger(const QString& ASection, const QString& AIdent, int ADefault);
    bool ReadBool(const QString& ASection, const QString& AIdent, bool ADefault);
    void WriteString(const QString& ASection, const QString& AIdent, const QString& AValue);
    void WriteInteger(const QString& ASection, const QString& AIdent, int AValue);
    void WriteBool(const QString& ASection, const QString& AIdent, bool AValue);

private:
    bool Open(const QString& ASection, bool ACreate);
    QString FKey;
    TRegistry FRegistry;
};
