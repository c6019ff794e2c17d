/*
 * Tests where the program keeps a named file, and how a damaged file is set aside. In the table of
 * cases, the file goes beside the program only when that folder exists and is writable, and does
 * not look like an install (a bin or games folder whose parent also holds share). Otherwise it
 * goes into the config folder, which is created on demand. Afterwards the test checks that the
 * writability probe left no files behind. A second test has moveAside rename a file to a name
 * stamped to the second, stepping past names already taken.
 */
#include "appfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
    // Each row names a program folder and the full path expected for "x.ini"; the row's name is
    // shown through SCOPED_TRACE when a check fails.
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
    // usr/bin is writable, so the probe ran there too even though the answer was the config
    // folder; it must not leave its file there either.
    EXPECT_EQ(QDir(dir.filePath("usr/bin")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The test binary's own folder is expected to win, so it has to be writable and not shaped like an
// install when the tests run.
TEST(AppFiles, ProgramFileUsesTheExecutablesFolder) {
    EXPECT_EQ(appfiles::programFile("Cribbagetally.tld"),
              QCoreApplication::applicationDirPath() + "/Cribbagetally.tld");
}

} // namespace

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A marker instead of empty bytes makes a missing file fail the comparison visibly rather than
    // match an empty expectation.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT_TRUE in a void helper returns only from the helper; the calling test goes on running.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Damaged files set aside in the same second get names of their own; none is replaced,
// and a name taken by a folder is stepped over.
TEST(MoveAside, EachDamagedFileKeepsACopyOfItsOwn) {
    QTemporaryDir dir;
    const QString file = dir.filePath("x.ini");
    const QDateTime when(QDate(2026, 12, 13), QTime(2, 15, 30));
    // The bare name moveAside is expected to give first: the file name, a damaged suffix and the
    // fixed moment's stamp to the second.
    const QString stem = file + ".damaged-20261213-021530";
    // A folder already sits at the third name, so the third move has to step over it.
    QDir().mkpath(stem + "-3/blocker");
    QStringList aside;
    for (int i = 1; i <= 4; ++i) {
        write(file, "copy " + QByteArray::number(i));
        aside << appfiles::moveAside(file, when);
        EXPECT_FALSE(QFile::exists(file));
    }
    // Trace: the first move takes the bare stem, the second "-2", the third finds "-3" held by the
    // folder and takes "-4", and the fourth takes "-5".
    EXPECT_EQ(aside, (QStringList{stem, stem + "-2", stem + "-4", stem + "-5"}));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(readAll(aside[i - 1]), "copy " + QByteArray::number(i));
    EXPECT_EQ(appfiles::moveAside(file, when), ""); // nothing there to move
    EXPECT_EQ(appfiles::moveAside("/proc/self/status", when), ""); // cannot be moved
}

} // namespace
