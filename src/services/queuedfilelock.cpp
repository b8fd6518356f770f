#include "queuedfilelock.h"

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <cerrno>
#include <fcntl.h>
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

} // namespace

QueuedFileLock::Result QueuedFileLock::lock(int timeoutMs)
{
    if (m_fd >= 0)
        return Result::Locked;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return Result::Unavailable;
    // Nobody in line: no thread needed.
    if (takeInTurn(fd, false)) {
        m_fd = fd;
        return Result::Locked;
    }
    if (timeoutMs <= 0) {
        ::close(fd);
        return Result::TimedOut;
    }

    const auto turn = std::make_shared<Turn>(fd);
    try {
        std::thread([turn] {
            const bool held = takeInTurn(turn->fd, true);
            std::unique_lock guard(turn->mutex);
            turn->finished = true;
            turn->held = held;
            if (turn->givenUp) {
                // Nobody takes it over: closing lets go of every lock on the file.
                ::close(turn->fd);
                return;
            }
            turn->ended.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        ::close(fd);
        return Result::Unavailable;
    }

    std::unique_lock guard(turn->mutex);
    if (!turn->ended.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&turn] { return turn->finished; })) {
        turn->givenUp = true; // the thread closes the file
        return Result::TimedOut;
    }
    if (!turn->held) {
        ::close(fd);
        return Result::Unavailable;
    }
    m_fd = fd;
    return Result::Locked;
}

void QueuedFileLock::unlock()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
