#include "shellcommands.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString kOpener = QStringLiteral("xdg-open");

TShellLauncher& Launcher()
{
    static TShellLauncher launcher = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return launcher;
}

// An absolute path begins with "/", so the opener can never read it as an option.
bool OpenPath(const QString& path)
{
    return Launcher()(kOpener, {QDir::cleanPath(QFileInfo(path).absoluteFilePath())});
}

} // namespace

bool ShellOpenAddress(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return false;
    return Launcher()(kOpener, {address.toString(QUrl::FullyEncoded)});
}

bool ShellExploreFolder(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    return OpenPath(folder);
}

bool ShellExploreFile(const QString& file)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile())
        return false;
    // The desktop's opener has no "select this file"; the folder that holds it is shown.
    return OpenPath(info.absolutePath());
}

TShellLauncher SetShellLauncher(TShellLauncher launcher)
{
    TShellLauncher previous = Launcher();
    Launcher() = std::move(launcher);
    return previous;
}
