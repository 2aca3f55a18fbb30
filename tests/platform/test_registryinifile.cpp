/*
 * TRegistryIniFile stores each ini section as a subkey of the given registry key inside a store
 * file; values written by one instance are read by a later one on the same key and store.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "registryinifile.h"

TEST(RegistryIniFile, SectionsAreSubkeysAndMissingOrMistypedValuesReadAsTheDefault)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("registry.ini");
    const QString key = QStringLiteral("Software\\Test\\Editor");
    {
        TRegistryIniFile ini(key, store);
        // Before anything is written, every read returns its default.
        EXPECT_EQ(ini.ReadString("ImageListEditor", "Folder", "none"), "none");
        EXPECT_EQ(ini.ReadInteger("ImageListEditor", "Size", 16), 16);
        EXPECT_TRUE(ini.ReadBool("ImageListEditor", "Grid", true));
        ini.WriteString("ImageListEditor", "Folder", "/tmp/icons");
        ini.WriteInteger("ImageListEditor", "Size", 32);
        ini.WriteBool("ImageListEditor", "Grid", false);
        ini.WriteString("ImageListEditor", "Name", "abc");
    }
    TRegistryIniFile ini(key, store);
    EXPECT_EQ(ini.ReadString("ImageListEditor", "Folder", ""), "/tmp/icons");
    EXPECT_EQ(ini.ReadInteger("ImageListEditor", "Size", 16), 32);
    EXPECT_FALSE(ini.ReadBool("ImageListEditor", "Grid", true));
    // Name holds the text "abc", so reading it as an integer falls back to the default 7; an
    // unwritten section reads as its default too.
    EXPECT_EQ(ini.ReadInteger("ImageListEditor", "Name", 7), 7);
    EXPECT_EQ(ini.ReadString("Other", "Folder", "x"), "x");
    TRegistry registry(store);
    // The section was stored as the subkey ImageListEditor under the given key.
    EXPECT_TRUE(registry.KeyExists(key + "\\ImageListEditor"));
}
