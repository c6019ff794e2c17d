#pragma once
// Where the program keeps its own files (the tally, the settings): beside the
// executable when that folder is writable, as a portable install expects;
// otherwise under the user's configuration folder, so an install into a
// system folder still works.
#include <QDateTime>
#include <QString>

namespace appfiles {

// Path of the program file called name.
QString programFile(const QString& name);

// The rule with its two folders given: programDir when writable, else
// configDir (created when missing).
QString programFileIn(const QString& name, const QString& programDir, const QString& configDir);

// True when a file can be created in dir.
bool writableDir(const QString& dir);

// Moves a damaged file out of the way so that nothing written later can destroy it:
// renamed to "<path>.damaged-YYYYMMDD-HHMMSS" (local time of `when`), with "-2", "-3", ...
// added when that name is taken, so an earlier copy is never replaced. Returns the new
// path, or an empty string when the file could not be moved.
QString moveAside(const QString& path, const QDateTime& when = QDateTime::currentDateTime());

} // namespace appfiles
