/*
 * Works out the user's data home and the folders under it, making sure each exists before
 * returning its path, and finds the data shipped with the program next to the executable.
 */
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
QString DataHome()
{
    // An XDG_DATA_HOME that is set but empty counts as unset.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty())
        return xdg;
    return QDir::home().filePath(QStringLiteral(".local/share"));
}
} // namespace

bool ForceDirectories(const QString& path)
{
    // mkpath also reports success when the folder already exists.
    return QDir().mkpath(path);
}

QString ConfigurationFolder()
{
    const QString path = QDir(DataHome()).filePath(QStringLiteral("Quorvatel/Configuration"));
    // The outcome of creating the folder is ignored; its path is returned either way.
    ForceDirectories(path);
    return path;
}

QString UserDataFolder()
{
    const QString path = QDir(DataHome()).filePath(QStringLiteral("Quorvatel"));
    ForceDirectories(path);
    return path;
}

QString CommonAppDataFolder()
{
    const QString path = DataHome();
    ForceDirectories(path);
    return path;
}

QString ApplicationDataFolder()
{
    // With no application object yet, the current directory is taken in place of the executable's
    // folder.
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const QString installed = QDir(appDir).filePath(QStringLiteral("../share/quorvatel"));
    // A share/quorvatel folder beside the executable's parent is preferred, resolved to its
    // canonical path; otherwise the executable's own folder is returned.
    if (QDir(installed).exists())
        return QDir(installed).canonicalPath();
    return appDir;
}
