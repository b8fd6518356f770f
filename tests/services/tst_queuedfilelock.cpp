#include "services/queuedfilelock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The lock that saves of the high-score list wait in line for: one holder at a time, in
// the order they came, and no file left behind once nobody holds it or waits for it.

namespace {

// Whether somebody waits in line at the file at path: its entry (first byte) is taken.
bool somebodyWaitsAt(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock range
    {
    };
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    const bool taken = ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
    ::close(fd);
    return taken;
}

ino_t inodeAt(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// A lock taken on a thread of its own, as another program would wait for it.
struct Waiter
{
    explicit Waiter(const QString &path)
        : lock(path)
    { }
    void start(int timeoutMs)
    {
        result = std::async(std::launch::async, [this, timeoutMs] { return lock.lock(timeoutMs); });
    }
    bool ended() const { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

    QueuedFileLock lock;
    std::future<QueuedFileLock::Result> result;
};

constexpr int LongWaitMs = 30'000;

} // namespace

class TestQueuedFileLock : public QObject
{
    Q_OBJECT

private slots:
    void theFileIsGoneOnceTheHolderLetsGo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.warteschlange"));
        QueuedFileLock lock(path);
        QCOMPARE(lock.lock(0), QueuedFileLock::Result::Locked);
        QVERIFY(QFileInfo::exists(path));
        lock.unlock();
        QVERIFY(!QFileInfo::exists(path));

        // A file left by an earlier version goes as well.
        QFile left(path);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
        QCOMPARE(lock.lock(0), QueuedFileLock::Result::Locked);
        lock.unlock();
        QVERIFY(!QFileInfo::exists(path));
    }

    // The holder lets go while another waits: the waiter holds the same file, before the
    // one who let go can take it again, and the file stays until the waiter is done.
    void aWaiterInLineTakesOverTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.warteschlange"));
        QueuedFileLock first(path);
        QCOMPARE(first.lock(0), QueuedFileLock::Result::Locked);
        const ino_t file = inodeAt(path);
        Waiter second(path);
        second.start(LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(somebodyWaitsAt(path), LongWaitMs);

        first.unlock();
        QCOMPARE(first.lock(0), QueuedFileLock::Result::TimedOut);
        QCOMPARE(second.result.get(), QueuedFileLock::Result::Locked);
        QCOMPARE(inodeAt(path), file);
        QCOMPARE(first.lock(0), QueuedFileLock::Result::TimedOut);

        second.lock.unlock();
        QVERIFY(!QFileInfo::exists(path));
    }

    // A program waited at a file that was taken away meanwhile, and another has made a
    // new one and holds it: when the old file's turn comes, the waiter holds nothing
    // anybody else sees; it waits in line at the new file instead.
    void aTurnOnAFileTakenAwayCountsForNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.warteschlange"));
        QueuedFileLock first(path);
        QCOMPARE(first.lock(0), QueuedFileLock::Result::Locked);
        Waiter second(path);
        second.start(LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(somebodyWaitsAt(path), LongWaitMs);

        QVERIFY(QFile::remove(path));
        QueuedFileLock third(path);
        QCOMPARE(third.lock(0), QueuedFileLock::Result::Locked);
        first.unlock();

        // The waiter's turn on the old file came; now it waits at the new one.
        QTRY_VERIFY_WITH_TIMEOUT(somebodyWaitsAt(path), LongWaitMs);
        QVERIFY(!second.ended());
        third.unlock();
        QCOMPARE(second.result.get(), QueuedFileLock::Result::Locked);
        second.lock.unlock();
        QVERIFY(!QFileInfo::exists(path));
    }

    // Many take the lock over and over at the same time, so that the file goes and comes
    // back between one's opening it and taking its turn: never two hold it at once, none
    // waits in vain, and no file stays.
    void manyTakingTurnsAreNeverTwoAtOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.warteschlange"));
        constexpr int Takers = 4;
        constexpr int Turns = 500;
        std::atomic<int> holders = 0;
        std::atomic<int> overlaps = 0;
        std::atomic<int> failures = 0;
        std::vector<std::thread> takers;
        for (int i = 0; i < Takers; ++i) {
            takers.emplace_back([&] {
                for (int turn = 0; turn < Turns; ++turn) {
                    QueuedFileLock lock(path);
                    if (lock.lock(LongWaitMs) != QueuedFileLock::Result::Locked) {
                        ++failures;
                        continue;
                    }
                    if (holders.fetch_add(1) != 0)
                        ++overlaps;
                    std::this_thread::yield();
                    holders.fetch_sub(1);
                }
            });
        }
        for (std::thread &taker : takers)
            taker.join();
        QCOMPARE(overlaps.load(), 0);
        QCOMPARE(failures.load(), 0);
        QVERIFY(!QFileInfo::exists(path));
    }

    // A wait given up stays in line on its thread; when its turn comes it lets go, and
    // takes the file with it when nobody else waits.
    void aWaitGivenUpLeavesNoFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.warteschlange"));
        QueuedFileLock first(path);
        QCOMPARE(first.lock(0), QueuedFileLock::Result::Locked);
        QueuedFileLock second(path);
        QCOMPARE(second.lock(50), QueuedFileLock::Result::TimedOut);
        first.unlock();
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(path), LongWaitMs);
        QCOMPARE(second.lock(0), QueuedFileLock::Result::Locked);
    }
};

QTEST_GUILESS_MAIN(TestQueuedFileLock)
#include "tst_queuedfilelock.moc"
