#pragma once

#include <QString>

class SettingsStore;

// Where exported lists go: the folder of the last export, else the user's documents
// folder. Never the program's own folder, which an installed program cannot write.
namespace ExportFolder {

// The folder as things stand.
QString current(const SettingsStore& settings);
// The file name proposed in that folder.
QString proposedPath(const SettingsStore& settings, const QString& fileName);
// Keeps the folder of a file just exported for the next export.
void remember(SettingsStore& settings, const QString& exportedFile);

} // namespace ExportFolder
