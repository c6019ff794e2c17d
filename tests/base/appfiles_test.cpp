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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(appfiles::programFileIn("x.ini", c.programDir, config), c.expect);
    }
    EXPECT_TRUE(QDir(config).exists()); // created on the way
    // The probe leaves nothing behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(AppFiles, ProgramFileUsesTheExecutablesFolder) {
    EXPECT_EQ(appfiles::programFile("Cribbagetally.tld"),
              QCoreApplication::applicationDirPath() + "/Cribbagetally.tld");
}

} // namespace
