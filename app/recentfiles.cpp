/*
 * Keeps the recent-files list in memory and copies it to and from a registry store, the default
 * TRegistry when no store file is given or one opened on that file. UpdateRCList reorders the list
 * in place; ReadRegistry rebuilds it from the "File<n>" values ordered by their numbers;
 * WriteRegistry writes each entry under its position.
 */
#include "recentfiles.h"

#include <algorithm>
#include <memory>

#include "registry.h"

namespace {

std::unique_ptr<TRegistry> OpenStore(const QString& storeFile)
{
    return storeFile.isEmpty() ? std::make_unique<TRegistry>() : std::make_unique<TRegistry>(storeFile);
}

// The number after "File", -1 for other names.
int ValueIndex(const QString& name)
{
    if (!name.startsWith(QLatin1String("File")))
        return -1;
    bool ok = false;
    // "File12" gives 12, while "File" alone or "Filex" fails the conversion and gives -1, so such
    // values are skipped.
    const int index = name.mid(4).toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

}  // namespace

const QString& TRecentFiles::RegistryKey()
{
    static const QString key = QStringLiteral("\\SOFTWARE\\Quorvatel\\RecentFile");
    return key;
}

void TRecentFiles::UpdateRCList(const QString& AFileName)
{
    // Removing first keeps each path once: updating [a,b,c] with b gives [b,a,c].
    FItems.removeAll(AFileName);
    FItems.prepend(AFileName);
    while (FItems.size() > MaxCount)
        FItems.removeLast();
}

bool TRecentFiles::ReadRegistry(const QString& AStoreFile)
{
    FItems.clear();
    std::unique_ptr<TRegistry> store = OpenStore(AStoreFile);
    if (!store->OpenKeyReadOnly(RegistryKey()))
        return false;
    // Newest first by the value names' numbers; more than nine (written by something else)
    // are cut to the nine the page shows.
    std::vector<std::pair<int, QString>> entries;
    for (const QString& name : store->GetValueNames()) {
        const int index = ValueIndex(name);
        const QString path = store->ReadString(name);
        if (index >= 0 && !path.isEmpty())
            entries.emplace_back(index, path);
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A path held under several numbers keeps its lowest-numbered place.
    for (const auto& [index, path] : entries)
        if (!FItems.contains(path) && FItems.size() < MaxCount)
            FItems << path;
    store->CloseKey();
    return true;
}

bool TRecentFiles::WriteRegistry(const QString& AStoreFile) const
{
    std::unique_ptr<TRegistry> store = OpenStore(AStoreFile);
    if (!store->OpenKey(RegistryKey(), true))
        return false;
    bool ok = true;
    for (int i = 0; i < FItems.size(); ++i)
        ok = store->WriteString(QStringLiteral("File%1").arg(i), FItems[i]) && ok;
    store->CloseKey();
    return ok;
}
