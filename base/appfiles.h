#pragma once
// Where the program keeps its own files (the tally, the settings): beside the
// executable when that folder is writable, as a portable install expects;
// otherwise under the user's configuration folder, so an install into a
// system folder still works.
#include <QString>

namespace appfiles {

// Path of the program file called name.
QString programFile(const QString& name);

// The rule with its two folders given: programDir when writable, else
// configDir (created when missing).
QString programFileIn(const QString& name, const QString& programDir, const QString& configDir);

// True when a file can be created in dir.
bool writableDir(const QString& dir);

} // namespace appfiles
