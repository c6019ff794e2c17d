#pragma once
// Where the program keeps its own files (the tally, the settings): beside the
// executable when that folder is writable, as a portable copy or a build tree
// expects; otherwise, and always for an installed copy (a bin or games folder
// beside a share folder, as under /usr or /usr/local), under the user's
// configuration folder.
#include <QDateTime>
#include <QString>

namespace appfiles {

// Path of the program file called name.
QString programFile(const QString& name);

// The rule with its two folders given: programDir when writable and not an
// installed layout, else configDir (created when missing).
QString programFileIn(const QString& name, const QString& programDir, const QString& configDir);

// True when programDir is the bin (or games) folder of an installed tree: it
// has a share folder beside it.
bool installedLayout(const QString& programDir);

// True when a file can be created in dir.
bool writableDir(const QString& dir);

// Moves a damaged file out of the way so that nothing written later can destroy it:
// renamed to "<path>.damaged-YYYYMMDD-HHMMSS" (local time of `when`), with "-2", "-3", ...
// added when that name is taken, so an earlier copy is never replaced. Returns the new
// path, or an empty string when the file could not be moved.
QString moveAside(const QString& path, const QDateTime& when = QDateTime::currentDateTime());

} // namespace appfiles
