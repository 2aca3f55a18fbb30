#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The shell's "open with the default handler" and the file manager. Programs are started with
// argument lists, never through a command string, so nothing in an address or a path can
// become a second command.

// Opens an http or https address in the default browser; any other address is refused (false).
bool ShellOpenAddress(const QUrl& address);
// Shows a folder in the file manager; false when it is not an existing folder.
bool ShellExploreFolder(const QString& folder);
// Shows the folder of a file in the file manager (with the file selected where the file
// manager can); false when the file does not exist.
bool ShellExploreFile(const QString& file);

// Starts a program with its arguments without waiting for it; tests replace it to see what
// would run. Returns the previous launcher.
using TShellLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
TShellLauncher SetShellLauncher(TShellLauncher launcher);
