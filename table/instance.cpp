/*
 * Takes and gives back a lock file in the runtime directory through a non-blocking exclusive
 * flock. Each NamedLock holds at most one descriptor: acquire first releases any lock it already
 * holds, and the destructor releases the last one.
 */
#include "instance.h"

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

NamedLock::~NamedLock() {
    release();
}

QString NamedLock::runtimeDir() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir;
}

NamedLock::Result NamedLock::acquire(const QString& name, const QString& dir) {
    release();
    path_ = QDir(dir.isEmpty() ? runtimeDir() : dir).filePath(name + QStringLiteral(".lock"));
    // O_CLOEXEC: a program started from the table (the lobby installer) must not inherit it.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // path_ keeps the file's name even when the open fails, so path() still reports which file was
    // tried.
    if (fd < 0) return Unavailable;
    // LOCK_NB makes the call return at once instead of waiting. Only EWOULDBLOCK counts as Busy
    // and any other error as Unavailable; errno is read before close, which could change it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Busy : Unavailable;
    }
    fd_ = fd;
    return Taken;
}

void NamedLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}
