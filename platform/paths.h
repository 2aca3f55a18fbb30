#pragma once

#include <QString>

// Folder of the application's configuration: <data home>/Quorvatel/Configuration, where
// the data home is $XDG_DATA_HOME or ~/.local/share. Created on first use.
QString ConfigurationFolder();
// The application's own folder in the user's data home: <data home>/Quorvatel. Created on
// first use.
QString UserDataFolder();
// The common application-data folder that several users share (used for print profiles).
QString CommonAppDataFolder();
// Data files shipped with the program (on Windows they lie beside the executable).
QString ApplicationDataFolder();
// Creates the folder and its missing parents; false when that fails.
bool ForceDirectories(const QString& path);
