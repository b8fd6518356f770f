#include "queuedfilelock.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr off_t EntryByte = 0;
constexpr off_t HoldByte = 1;

bool setLock(int fd, short type, off_t byte, bool wait)
{
    struct flock range
    {
    };
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    int status;
    do {
        status = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
    } while (status != 0 && errno == EINTR);
    return status == 0;
}

// Through the entry to the hold; the entry is left for the next in line.
bool takeInTurn(int fd, bool wait)
{
    if (!setLock(fd, F_WRLCK, EntryByte, wait))
        return false;
    const bool held = setLock(fd, F_WRLCK, HoldByte, wait);
    setLock(fd, F_UNLCK, EntryByte, false);
    return held;
}

// Whether the file open at fd is still the one at path: the last holder removes it, so a
// program that opened it before that may find its turn come on a file nobody else sees.
bool stillInPlace(int fd, const QByteArray &path)
{
    struct stat open
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

// Lets go of the hold. When nobody waits in line (the entry is free), the file goes
// first, still under the hold, so that none stays beside what it guards. Only the holder
// of the file in place removes it, so whoever holds the file in place is alone; one that
// opened it just before comes to hold a file removed and starts over (lock()).
void leave(int fd, const QByteArray &path)
{
    if (setLock(fd, F_WRLCK, EntryByte, false) && stillInPlace(fd, path))
        ::unlink(path.constData());
    ::close(fd);
}

// Shared by lock() and the thread that waits in line for it; whichever of the two
// ends last closes the file when the lock is not handed over.
struct Turn
{
    explicit Turn(int file)
        : fd(file)
    { }
    const int fd;
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    bool held = false;
    bool givenUp = false;
};

// Through the entry to the hold of the file open at fd, waiting in line until the deadline
// at most. The file is closed unless the hold is had.
QueuedFileLock::Result takeFile(int fd, const QByteArray &path, std::chrono::steady_clock::time_point deadline)
{
    // Nobody in line: no thread needed.
    if (takeInTurn(fd, false))
        return QueuedFileLock::Result::Locked;
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        ::close(fd);
        return QueuedFileLock::Result::TimedOut;
    }

    const auto turn = std::make_shared<Turn>(fd);
    try {
        std::thread([turn, path] {
            const bool held = takeInTurn(turn->fd, true);
            std::unique_lock guard(turn->mutex);
            turn->finished = true;
            turn->held = held;
            if (turn->givenUp) {
                // Nobody takes it over.
                if (held)
                    leave(turn->fd, path);
                else
                    ::close(turn->fd);
                return;
            }
            turn->ended.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        ::close(fd);
        return QueuedFileLock::Result::Unavailable;
    }

    std::unique_lock guard(turn->mutex);
    if (!turn->ended.wait_for(guard, left, [&turn] { return turn->finished; })) {
        turn->givenUp = true; // the thread closes the file
        return QueuedFileLock::Result::TimedOut;
    }
    if (!turn->held) {
        ::close(fd);
        return QueuedFileLock::Result::Unavailable;
    }
    return QueuedFileLock::Result::Locked;
}

} // namespace

QueuedFileLock::Result QueuedFileLock::lock(int timeoutMs)
{
    if (m_fd >= 0)
        return Result::Locked;
    const QByteArray path = QFile::encodeName(m_path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    // Once more for every file that was removed while this one waited for it, until the
    // deadline.
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0 && std::chrono::steady_clock::now() > deadline)
            return Result::TimedOut;
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return Result::Unavailable;
        const Result result = takeFile(fd, path, deadline);
        if (result != Result::Locked)
            return result;
        if (stillInPlace(fd, path)) {
            m_fd = fd;
            return Result::Locked;
        }
        ::close(fd);
    }
}

void QueuedFileLock::unlock()
{
    if (m_fd < 0)
        return;
    leave(m_fd, QFile::encodeName(m_path));
    m_fd = -1;
}
