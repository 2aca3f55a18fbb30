/*
 * Gives an INI-style interface of section and ident on top of TRegistry, where each section is a
 * subkey of FKey. Every call reopens that subkey first. Reads open without creating and fall back
 * to the default. Writes create the subkey. Integers and bools are read back by parsing the stored
 * string.
 */
#include "registryinifile.h"

TRegistryIniFile::TRegistryIniFile(const QString& AKey) : FKey(AKey) {}

TRegistryIniFile::TRegistryIniFile(const QString& AKey, const QString& AStoreFile) : FKey(AKey), FRegistry(AStoreFile) {}

bool TRegistryIniFile::Open(const QString& ASection, bool ACreate)
{
    return FRegistry.OpenKey(FKey + QLatin1Char('\\') + ASection, ACreate);
}

QString TRegistryIniFile::ReadString(const QString& ASection, const QString& AIdent, const QString& ADefault)
{
    // Because the key is opened without creating it, a read never adds a key. A missing key or
    // value gives ADefault.
    if (!Open(ASection, false) || !FRegistry.ValueExists(AIdent))
        return ADefault;
    return FRegistry.ReadString(AIdent);
}

int TRegistryIniFile::ReadInteger(const QString& ASection, const QString& AIdent, int ADefault)
{
    bool ok = false;
    // Parsing the string means a missing value (an empty string) or text such as "abc" fails toInt
    // and gives ADefault.
    const int value = ReadString(ASection, AIdent, QString()).toInt(&ok);
    return ok ? value : ADefault;
}

bool TRegistryIniFile::ReadBool(const QString& ASection, const QString& AIdent, bool ADefault)
{
    // Any nonzero stored integer reads as true, for example 2. A value that is not a number gives
    // ADefault.
    return ReadInteger(ASection, AIdent, ADefault ? 1 : 0) != 0;
}

void TRegistryIniFile::WriteString(const QString& ASection, const QString& AIdent, const QString& AValue)
{
    if (Open(ASection, true))
        FRegistry.WriteString(AIdent, AValue);
}

void TRegistryIniFile::WriteInteger(const QString& ASection, const QString& AIdent, int AValue)
{
    if (Open(ASection, true))
        FRegistry.WriteInteger(AIdent, AValue);
}

void TRegistryIniFile::WriteBool(const QString& ASection, const QString& AIdent, bool AValue)
{
    WriteInteger(ASection, AIdent, AValue ? 1 : 0);
}
