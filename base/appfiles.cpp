#include "appfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace appfiles {

bool writableDir(const QString& dir) {
    if (dir.isEmpty() || !QDir(dir).exists()) return false;
    // Permission bits say too little (root, read-only mounts, ACLs): try it.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}

QString programFileIn(const QString& name, const QString& programDir, const QString& configDir) {
    if (writableDir(programDir)) return QDir(programDir).filePath(name);
    QDir().mkpath(configDir);
    return QDir(configDir).filePath(name);
}

QString programFile(const QString& name) {
    return programFileIn(name, QCoreApplication::applicationDirPath(),
                         QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

} // namespace appfiles
