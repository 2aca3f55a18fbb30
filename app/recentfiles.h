#pragma once

// The recent-files list of the File page: full paths, newest first, at most nine, kept in the
// registry stand-in under HKEY_CURRENT_USER\SOFTWARE\Quorvatel\RecentFile as "File0" ...
// Paths compare with letter case, as the file system does here: "a.gant" and "A.gant" are two
// files.

#include <QString>
#include <QStringList>

class TRecentFiles {
public:
    static constexpr int MaxCount = 9;
    static const QString& RegistryKey();

    const QStringList& Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }

    // Moves the name to the front (adding it when new) and drops what is past the ninth.
    void UpdateRCList(const QString& AFileName);
    // Reads the list from the store; an absent key leaves it empty. False when there was none.
    bool ReadRegistry(const QString& AStoreFile = {});
    // Writes "File0" ... for the entries; false when the key cannot be opened or created.
    bool WriteRegistry(const QString& AStoreFile = {}) const;

private:
    QStringList FItems;
};
