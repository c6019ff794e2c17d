/*
 * Points the XDG runtime and config locations at fresh subfolders of one temporary directory,
 * makes the runtime folder owner-only, picks the offscreen Qt platform only when none is already
 * chosen, and turns on QStandardPaths test mode.
 */
#include "testenv.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

namespace testenv {
void prepare() {
    static QTemporaryDir dir; // lives for the whole process
    const QByteArray base = dir.path().toLocal8Bit();
    QDir().mkpath(dir.path() + "/runtime");
    QDir().mkpath(dir.path() + "/config");
    // Owner-only permissions are what the XDG rules ask of a runtime directory; Qt warns about one
    // with wider permissions.
    QFile::setPermissions(dir.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", (base + "/runtime").constData(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QStandardPaths::setTestModeEnabled(true);
}
} // namespace testenv
