/*
 * Tests NamedLock, whose acquire(name, directory) answers Taken, Busy or Unavailable. A second
 * holder of the same name is refused while the first holds it, whether the first is in this
 * process or in a forked child. The lock goes with its holder and not with the file, so a killed
 * holder leaves the file behind but the lock free. A directory that cannot be written gives
 * Unavailable rather than Busy.
 */
#include "instance.h"

#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(NamedLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    QTemporaryDir dir;
    NamedLock first, second;
    EXPECT_EQ(first.acquire("qelmid", dir.path()), NamedLock::Taken);
    // Within one process a second NamedLock on the same name and directory is refused, and a
    // refused lock does not count as held.
    EXPECT_EQ(second.acquire("qelmid", dir.path()), NamedLock::Busy);
    EXPECT_FALSE(second.held());
    // Another name is another lock.
    NamedLock other;
    EXPECT_EQ(other.acquire("cribbage", dir.path()), NamedLock::Taken);
    // Releasing the first holder is what lets the retry below succeed; the "cribbage" lock taken
    // above plays no part in it.
    first.release();
    EXPECT_EQ(second.acquire("qelmid", dir.path()), NamedLock::Taken);
}

TEST(NamedLock, AKilledHolderLeavesTheLockFree) {
    QTemporaryDir dir;
    const QString path = dir.path();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child takes the lock, reports the outcome through the pipe and then sleeps forever, so
    // the lock stays with a live process until the parent kills it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        NamedLock held;
        const char ok = held.acquire("qelmid", path) == NamedLock::Taken ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = ::write(ready[1], &ok, 1);
        for (;;)
            ::pause();
    }
    char ok = 0;
    // The blocking read waits until the child has tried the lock, so the Busy check below cannot
    // run before the child holds it.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    NamedLock mine;
    EXPECT_EQ(mine.acquire("qelmid", path), NamedLock::Busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The lock file is still there, but nobody holds it any more.
    EXPECT_TRUE(QFile::exists(path + "/qelmid.lock"));
    // Taken again although the file remains, because the holder's process is gone; the lock
    // follows the process, not the file.
    EXPECT_EQ(mine.acquire("qelmid", path), NamedLock::Taken);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(NamedLock, UnwritableDirectoryIsUnavailableNotBusy) {
    // A directory that does not exist cannot hold the lock file, which acquire reports as
    // Unavailable and not as Busy.
    EXPECT_EQ(NamedLock().acquire("qelmid", "/nonexistent/dir"), NamedLock::Unavailable);
}

} // namespace
