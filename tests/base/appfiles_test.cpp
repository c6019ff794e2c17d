#include "appfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(AppFiles, BesideTheProgramWhenWritableElseInTheConfigFolder) {
    QTemporaryDir dir;
    const QString config = dir.filePath("config/cribbage");
    // Writable trees shaped like an install under a prefix, and near misses.
    for (const char* sub : {"usr/bin", "usr/games", "usr/share", "portable/bin", "build/share"})
        QDir(dir.path()).mkpath(sub);
    struct Case {
        const char* name;
        QString programDir;
        QString expect;
    };
    const Case cases[] = {
        {"writable program folder", dir.path(), dir.filePath("x.ini")},
        {"missing program folder", dir.filePath("gone"), config + "/x.ini"},
        {"read-only file system", "/proc", config + "/x.ini"},
        {"no program folder", "", config + "/x.ini"},
        {"installed bin folder, writable (root)", dir.filePath("usr/bin"), config + "/x.ini"},
        {"installed games folder", dir.filePath("usr/games"), config + "/x.ini"},
        {"installed bin folder named with a slash", dir.filePath("usr/bin/"), config + "/x.ini"},
        {"bin folder without a share folder", dir.filePath("portable/bin"),
         dir.filePath("portable/bin/x.ini")},
        {"build folder with a share folder inside", dir.filePath("build"),
         dir.filePath("build/x.ini")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(appfiles::programFileIn("x.ini", c.programDir, config), c.expect);
    }
    EXPECT_TRUE(QDir(config).exists()); // created on the way
    // The probe leaves nothing behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(dir.filePath("usr/bin")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(AppFiles, ProgramFileUsesTheExecutablesFolder) {
    EXPECT_EQ(appfiles::programFile("Cribbagetally.tld"),
              QCoreApplication::applicationDirPath() + "/Cribbagetally.tld");
}

} // namespace
