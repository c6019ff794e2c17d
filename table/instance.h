#pragma once
// Named locks held for the life of the process: the single-instance marker
// `qelmid` and the lobby's mutex "cribbage". Each is an flock on a file in the
// user's runtime directory, so the kernel releases it when the process ends,
// also after a crash or kill -9; a stale file never locks the program out.
#include <QString>

class NamedLock {
  public:
    NamedLock() = default;
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    enum Result { Taken, Busy, Unavailable };
    // Takes the lock `name` in `dir` (the runtime directory when empty): Busy
    // when another holder has it, Unavailable when the file cannot be opened.
    Result acquire(const QString& name, const QString& dir = {});
    void release();
    bool held() const { return fd_ >= 0; }
    QString path() const { return path_; }

    static QString runtimeDir();

  private:
    int fd_ = -1;
    QString path_;
};
