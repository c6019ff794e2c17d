#include "appfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace appfiles {

bool writableDir(const QString& dir) {
    if (dir.isEmpty() || !QDir(dir).exists()) return false;
    // Permission bits say too little (root, read-only mounts, ACLs): try it.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}

bool installedLayout(const QString& programDir) {
    if (programDir.isEmpty()) return false;
    const QDir dir(programDir);
    const QString folder = dir.dirName();
    return (folder == QLatin1String("bin") || folder == QLatin1String("games")) &&
           QFileInfo(dir.filePath(QStringLiteral("../share"))).isDir();
}

QString programFileIn(const QString& name, const QString& programDir, const QString& configDir) {
    // An installed copy never writes beside itself, not even as root, who could.
    if (!installedLayout(programDir) && writableDir(programDir))
        return QDir(programDir).filePath(name);
    QDir().mkpath(configDir);
    return QDir(configDir).filePath(name);
}

QString moveAside(const QString& path, const QDateTime& when) {
    if (!QFileInfo(path).isFile()) return {};
    const QString stem =
        path + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n <= 1000; ++n) {
        const QString aside = n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n);
        // A name that exists in any form (file, folder, link) is never touched.
        if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink()) continue;
        if (QFile::rename(path, aside)) return aside;
        if (!QFileInfo::exists(aside)) return {}; // not a name taken meanwhile: give up
    }
    return {};
}

QString programFile(const QString& name) {
    return programFileIn(name, QCoreApplication::applicationDirPath(),
                         QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

} // namespace appfiles
