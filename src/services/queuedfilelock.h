#pragma once

#include <QString>
#include <QtGlobal>

// A lock that programs sharing a folder take one after the other, through a small file
// beside what it guards (it holds no bytes; only its locks count). The file is there
// only while somebody holds the lock or waits for it: the last holder removes it.
//
// lock() waits in line: a program waiting for the lock gets it when its holder lets go,
// before the holder, or anyone who comes later, can take it again. Two locks on the file
// make the line: the entry (its first byte) admits one waiter at a time to the hold
// (its second byte), and that waiter keeps the entry until it has the hold. Whoever
// lets go of the hold and wants it again must pass the entry first, behind the waiter
// already there. The locks are open-file-description locks: they belong to this object,
// not to the process, so two objects in one program exclude each other as two programs
// do, and the system drops them when a program dies.
//
// The holder who lets go while the entry is free (nobody in line) removes the file,
// still holding it. A program that opened the file just before that gets its turn on a
// file no longer in place; it lets go of that and starts again at the file now there,
// so only the holder of the file in place holds the lock.
//
// The system's wait for a lock cannot be given a deadline, so it runs on a thread of its
// own and lock() waits for that thread at most timeoutMs. A wait given up stays in line
// on its thread and lets go at once when its turn comes.
class QueuedFileLock
{
public:
    enum class Result {
        Locked,
        TimedOut, // still held by another after timeoutMs
        Unavailable, // the file cannot be opened for writing or locked here
    };

    explicit QueuedFileLock(const QString &path)
        : m_path(path)
    { }
    ~QueuedFileLock() { unlock(); }
    Q_DISABLE_COPY(QueuedFileLock)

    // Creates the file when it is missing. timeoutMs 0: takes the lock only when it is
    // free now.
    Result lock(int timeoutMs);
    void unlock();

private:
    QString m_path;
    int m_fd = -1;
};
