#include "core/activationtoken.h"
#include "shell/filedescriptor.h"
#include "shell/singleinstance.h"
#include "shell/startup.h"

#include "services/waits.h"

#include "environmentvalue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString Name = QStringLiteral("TQuaxelForm");

// The test program started again as another instance:
//   hold <folder>: takes the instance, prints "first" or "second" and runs until killed;
//   start <folder>: the program's start on a system that fails a check, telling on
//   standard output whatever it shows or creates.
int RunHelper(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "hold") == 0) {
        SingleInstance instance(Name, folder);
        std::printf("%s\n", instance.isFirst() ? "first" : "second");
        std::fflush(stdout);
        return QApplication::exec();
    }
    ProgramStart::Setup setup;
    setup.facts = [] { return StartupFacts { true, false, 120, QSize(1920, 1200) }; };
    setup.showRefusal = [](const QString &) { std::printf("refusal\n"); };
    setup.createMainWindow = [] {
        std::printf("main window\n");
        return std::make_unique<QWidget>();
    };
    setup.instanceFolder = folder;
    setup.greetingMs = 0;
    return ProgramStart(setup).run();
}

// The sockets this process holds open, of any kind: the first instance's own and those of
// the peers it has not closed yet.
int OpenSockets()
{
    int sockets = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &entry : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName(descriptors.filePath(entry));
        if (::readlink(link.constData(), target, sizeof target - 1) > 0 && std::strncmp(target, "socket:", 7) == 0)
            ++sockets;
    }
    return sockets;
}

// Waits until the events posted to this thread so far have been delivered, by posting
// one more and waiting for it. The first instance announces a request through such an
// event, posted by the socket handler that read it: once the peer has seen the
// connection closed and this returns, every request it made has been announced.
bool PostedEventsDelivered()
{
    // Shared with the posted call, which may still come after a wait given up.
    const auto delivered = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [delivered] { *delivered = true; }, Qt::QueuedConnection);
    return WaitUntil([delivered] { return *delivered; }, 5000);
}

// The other end of a connection to the first instance, as a later start or anybody else
// could open it: plain bytes over the socket, nothing of the program's own.
class Peer
{
public:
    explicit Peer(const QString &path)
        : m_socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        if (m_socket.isValid() && native.size() < qsizetype(sizeof address.sun_path)) {
            std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
            m_connected = ::connect(m_socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        }
    }

    bool isConnected() const { return m_connected; }

    // Sends bytes while the event loop runs (the first instance reads in this process),
    // until all are taken, the other end hangs up or ten seconds have passed. True when
    // all were taken.
    bool send(const QByteArray &bytes)
    {
        qsizetype sent = 0;
        bool failed = false;
        WaitUntil(
            [&] {
                while (!failed && sent < bytes.size()) {
                    const ssize_t written
                        = ::send(m_socket.get(), bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
                    if (written > 0)
                        sent += written;
                    else if (errno == EAGAIN || errno == EWOULDBLOCK)
                        return false;
                    else
                        failed = true;
                }
                return true;
            },
            10000);
        return !failed && sent == bytes.size();
    }

    // Whether the other end hangs up within timeoutMs, the event loop running meanwhile.
    bool waitForHangUp(int timeoutMs)
    {
        return WaitUntil(
            [this] {
                char byte;
                const ssize_t got = ::recv(m_socket.get(), &byte, 1, MSG_DONTWAIT);
                return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            },
            quint32(timeoutMs));
    }

    void hangUp() { m_socket.reset(); }

private:
    FileDescriptor m_socket;
    bool m_connected = false;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // A fresh folder for every test and row: what one leaves behind cannot help or hinder the next.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }
    void cleanup() { m_folder.reset(); }

    void aLaterInstanceWaitsUntilTheFirstHasGone()
    {
        auto first = std::make_unique<SingleInstance>(Name, m_folder->path());
        QVERIFY(first->isFirst());
        QVERIFY(!SingleInstance(Name, m_folder->path()).isFirst());

        first.reset();

        QVERIFY(SingleInstance(Name, m_folder->path()).isFirst());
    }

    void aSecondStartAsksTheFirstToComeForwardAndEndsSilently()
    {
        SingleInstance first(Name, m_folder->path());
        QVERIFY(first.isFirst());
        QSignalSpy requests(&first, &SingleInstance::comeForwardRequested);

        // The second start would be refused on its own, but shows nothing at all.
        QProcess second;
        second.start(QCoreApplication::applicationFilePath(), { QStringLiteral("start"), m_folder->path() });
        QVERIFY(second.waitForFinished(20000));

        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        QVERIFY(requests.count() == 1 || requests.wait(5000));
        QCOMPARE(requests.count(), 1);
    }

    // A handler of the request may run the event loop (it waits for the window system
    // to activate the window); the later starts hang up meanwhile, and their sockets are
    // deleted inside that wait. Nothing may touch them afterwards (the sanitizer build
    // catches a use of a deleted socket), and requests that arrive together bring the
    // window forward once, not once inside the other.
    void aRequestHandlerMayWaitWhileTheLaterStartsHangUp_data()
    {
        QTest::addColumn<int>("laterStarts");
        QTest::newRow("one later start") << 1;
        QTest::newRow("three later starts at once") << 3;
    }

    void aRequestHandlerMayWaitWhileTheLaterStartsHangUp()
    {
        QFETCH(int, laterStarts);
        SingleInstance first(Name, m_folder->path());
        QVERIFY(first.isFirst());
        const int listening = OpenSockets();
        int handled = 0;
        int depth = 0;
        int deepest = 0;
        bool socketsGoneInside = false;
        connect(&first, &SingleInstance::comeForwardRequested, this, [&] {
            ++handled;
            deepest = std::max(deepest, ++depth);
            socketsGoneInside = WaitUntil([listening] { return OpenSockets() == listening; }, 5000);
            WaitMs(100);
            --depth;
        });

        for (int i = 0; i < laterStarts; ++i)
            QVERIFY(first.askFirstToComeForward());
        QTRY_VERIFY(handled > 0);
        QTRY_COMPARE(depth, 0);
        QTest::qWait(100);

        QVERIFY(socketsGoneInside);
        QCOMPARE(deepest, 1);
        QCOMPARE(handled, 1);
    }

    void theFirstStartShowsItsRefusal()
    {
        QProcess start;
        start.start(QCoreApplication::applicationFilePath(), { QStringLiteral("start"), m_folder->path() });
        QVERIFY(start.waitForFinished(20000));
        QCOMPARE(start.exitCode(), 0);
        QCOMPARE(start.readAllStandardOutput(), QByteArray("refusal\n"));
    }

    void theLockOfAKilledInstanceIsTakenOver()
    {
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), { QStringLiteral("hold"), m_folder->path() });
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readLine(), QByteArray("first\n"));
        const SingleInstance refused(Name, m_folder->path());
        QVERIFY(!refused.isFirst());

        holder.kill(); // SIGKILL: no destructor runs, lock and socket files stay behind
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(QFile::exists(refused.lockPath()));
        QVERIFY(QFile::exists(refused.serverPath()));

        SingleInstance probe(Name, m_folder->path());
        QVERIFY(probe.isFirst());
        // The socket left behind does not stop the new instance from hearing a later start.
        QSignalSpy requests(&probe, &SingleInstance::comeForwardRequested);
        QProcess second;
        second.start(QCoreApplication::applicationFilePath(), { QStringLiteral("start"), m_folder->path() });
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        QVERIFY(requests.count() == 1 || requests.wait(5000));
    }

    void anOldLockOfALiveInstanceIsNotTakenOver()
    {
        SingleInstance first(Name, m_folder->path());
        QVERIFY(first.isFirst());
        // Older than QLockFile's usual thirty seconds before it calls a lock stale.
        QFile lock(first.lockPath());
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        lock.close();

        QVERIFY(!SingleInstance(Name, m_folder->path()).isFirst());
    }

    void withoutAPlaceForTheLockTheProgramStillRuns()
    {
        QVERIFY(SingleInstance(Name, m_folder->filePath(QStringLiteral("missing/folder"))).isFirst());
    }

    // Without a runtime folder the lock must not lie in the shared temporary folder: a
    // lock that anybody planted there under this user's name (another user's, or one of
    // a live program, as here) would end every start silently. It goes into a folder of
    // the user's own; should anything else hold that folder's name, into the cache.
    void withoutARuntimeFolderTheLockLiesInAFolderOfTheUsersOwn_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("inTemporaryFolder");
        QTest::newRow("nothing in the way") << QString() << true;
        QTest::newRow("the folder made by an earlier start") << QStringLiteral("own folder") << true;
        QTest::newRow("a folder that others may write to") << QStringLiteral("open folder") << false;
        QTest::newRow("a file in the folder's place") << QStringLiteral("file") << false;
        QTest::newRow("a link in the folder's place") << QStringLiteral("link") << false;
        QTest::newRow("another user's folder") << QStringLiteral("stranger's folder") << false;
    }
    void withoutARuntimeFolderTheLockLiesInAFolderOfTheUsersOwn()
    {
        QFETCH(QString, planted);
        QFETCH(bool, inTemporaryFolder);
        const QTemporaryDir rootFolder;
        QVERIFY(rootFolder.isValid());
        const QDir root(rootFolder.path());
        const QString temporary = root.filePath(QStringLiteral("tmp"));
        const QString cache = root.filePath(QStringLiteral("cache"));
        QVERIFY(root.mkpath(temporary));
        const EnvironmentValue tmpdir("TMPDIR", temporary.toUtf8());
        const EnvironmentValue cacheHome("XDG_CACHE_HOME", cache.toUtf8());
        const EnvironmentValue runtimeDir("XDG_RUNTIME_DIR", QByteArray());
        // Qt's own fallback for the runtime folder, made unusable (Qt warns about it).
        const passwd *user = ::getpwuid(::geteuid());
        QVERIFY(user);
        QVERIFY(writeFile(temporary + QStringLiteral("/runtime-") + QString::fromLocal8Bit(user->pw_name)));

        const QString own = Name + QLatin1Char('-') + QString::number(::getuid());
        QLockFile plantedLock(temporary + QLatin1Char('/') + own + QStringLiteral(".lock"));
        QVERIFY(plantedLock.tryLock(0));
        const QString ownFolder = temporary + QLatin1Char('/') + own;
        const QByteArray ownNative = QFile::encodeName(ownFolder);
        if (planted == QLatin1String("own folder")) {
            QCOMPARE(::mkdir(ownNative.constData(), 0700), 0);
        } else if (planted == QLatin1String("open folder")) {
            QCOMPARE(::mkdir(ownNative.constData(), 0700), 0);
            QCOMPARE(::chmod(ownNative.constData(), 0777), 0);
        } else if (planted == QLatin1String("file")) {
            QVERIFY(writeFile(ownFolder));
        } else if (planted == QLatin1String("link")) {
            QVERIFY(root.mkpath(QStringLiteral("elsewhere")));
            QVERIFY(QFile::link(root.filePath(QStringLiteral("elsewhere")), ownFolder));
        } else if (planted == QLatin1String("stranger's folder")) {
            if (::geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QCOMPARE(::mkdir(ownNative.constData(), 0700), 0);
            QCOMPARE(::chown(ownNative.constData(), 65534, 65534), 0);
        }

        SingleInstance first(Name);
        QVERIFY(first.isFirst());
        const QString folder = QFileInfo(first.lockPath()).absolutePath();
        QCOMPARE(folder,
            inTemporaryFolder ? ownFolder
                              : cache + QLatin1Char('/') + own + QLatin1Char('-') + QSysInfo::machineHostName());
        struct stat info;
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QCOMPARE(QFileInfo(first.serverPath()).absolutePath(), folder);
        // The lock still keeps a later start out, and the later start reaches the first.
        QSignalSpy requests(&first, &SingleInstance::comeForwardRequested);
        const SingleInstance second(Name);
        QVERIFY(!second.isFirst());
        QVERIFY(second.askFirstToComeForward());
        QVERIFY(requests.wait(5000));
    }

    // Only the line a later start sends asks; anything else a peer says is no request.
    // What a peer says before it hangs up is read to the end, in whatever pieces it comes.
    // The token is handed on as it came, and only a token that is one.
    void onlyALaterStartsLineIsARequest_data()
    {
        QTest::addColumn<QByteArrayList>("parts");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QByteArray>("token");
        const QByteArray longest(ActivationToken::MaxBytes, 't');
        QTest::newRow("the request") << QByteArrayList { "raise\n" } << true << QByteArray();
        QTest::newRow("the request in pieces") << QByteArrayList { "ra", "ise", "\n" } << true << QByteArray();
        QTest::newRow("the request twice") << QByteArrayList { "raise\nraise\n" } << true << QByteArray();
        QTest::newRow("with a token") << QByteArrayList { "raise 3a0f-4e0c_TIME42\n" } << true
                                      << QByteArray("3a0f-4e0c_TIME42");
        QTest::newRow("with the longest token in pieces")
            << QByteArrayList { "raise " + longest.left(50), longest.mid(50) + "\n" } << true << longest;
        QTest::newRow("the newer token") << QByteArrayList { "raise old\nraise\nraise new\n" } << true
                                         << QByteArray("new");
        QTest::newRow("a stranger's lines") << QByteArrayList { "hello\nraised\n" } << false << QByteArray();
        QTest::newRow("a token too long") << QByteArrayList { "raise " + longest + "t\n" } << false << QByteArray();
        QTest::newRow("a blank in the token") << QByteArrayList { "raise a b\n" } << false << QByteArray();
        QTest::newRow("two blanks") << QByteArrayList { "raise  ab\n" } << false << QByteArray();
        QTest::newRow("an empty token") << QByteArrayList { "raise \n" } << false << QByteArray();
        QTest::newRow("a control byte in the token") << QByteArrayList { "raise a\x1b\n" } << false << QByteArray();
        QTest::newRow("the request without its line break") << QByteArrayList { "raise" } << false << QByteArray();
        QTest::newRow("binary bytes") << QByteArrayList { QByteArray("\0\xff\x01raise\n", 9) } << false << QByteArray();
        QTest::newRow("an overlong line, then the request")
            << QByteArrayList { QByteArray(300, 'x') + "\nraise\n" } << false << QByteArray();
    }
    void onlyALaterStartsLineIsARequest()
    {
        QFETCH(QByteArrayList, parts);
        QFETCH(bool, asked);
        QFETCH(QByteArray, token);
        SingleInstance first(Name, m_folder->path());
        QVERIFY(first.isFirst());
        const int listening = OpenSockets();
        QSignalSpy requests(&first, &SingleInstance::comeForwardRequested);

        Peer peer(first.serverPath());
        QVERIFY(peer.isConnected());
        for (const QByteArray &part : parts) {
            QVERIFY(peer.send(part));
            QTest::qWait(20); // read as a piece of its own
        }
        peer.hangUp();
        QVERIFY(WaitUntil([listening] { return OpenSockets() == listening; }, 5000));
        QVERIFY(PostedEventsDelivered());

        QCOMPARE(requests.count(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(requests.at(0).at(0).toByteArray(), token);
    }

    // A later start hands on the token its launcher gave it; one that could break the
    // line is left out and the request still goes.
    void aLaterStartHandsOnItsToken_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("received");
        QTest::newRow("none") << QByteArray() << QByteArray();
        QTest::newRow("a token") << QByteArray("gnome-shell/Quaxel/1-0_TIME77")
                                 << QByteArray("gnome-shell/Quaxel/1-0_TIME77");
        QTest::newRow("one that breaks the line") << QByteArray("a\nraise b") << QByteArray();
    }
    void aLaterStartHandsOnItsToken()
    {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, received);
        SingleInstance first(Name, m_folder->path());
        QVERIFY(first.isFirst());
        QSignalSpy requests(&first, &SingleInstance::comeForwardRequested);
        const SingleInstance second(Name, m_folder->path());
        QVERIFY(second.askFirstToComeForward(given));
        QVERIFY(requests.wait(5000));
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toByteArray(), received);
    }

    // A peer that talks on and on is cut off long before it has said all it meant to:
    // the first instance reads no more than a later start has to say.
    void aPeerThatTalksOnIsCutOff_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("asked");
        const int size = 4 << 20;
        QTest::newRow("one endless line") << QByteArray(size, 'x') << false;
        QTest::newRow("endless lines of a stranger") << QByteArray("hello\n").repeated(size / 6) << false;
        QTest::newRow("endless requests") << QByteArray("raise\n").repeated(size / 6) << true;
    }
    void aPeerThatTalksOnIsCutOff()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, asked);
        SingleInstance first(Name, m_folder->path());
        QVERIFY(first.isFirst());
        QSignalSpy requests(&first, &SingleInstance::comeForwardRequested);

        Peer peer(first.serverPath());
        QVERIFY(peer.isConnected());
        QVERIFY(!peer.send(stream));
        QVERIFY(PostedEventsDelivered());

        QCOMPARE(requests.count(), asked ? 1 : 0);
    }

    // A peer that connects and then falls silent without hanging up is hung up on after a
    // short while, whatever it has said so far.
    void aPeerThatFallsSilentIsHungUpOn_data()
    {
        QTest::addColumn<QByteArray>("said");
        QTest::addColumn<bool>("asked");
        QTest::newRow("nothing") << QByteArray() << false;
        QTest::newRow("half a line") << QByteArray("rai") << false;
        QTest::newRow("the request") << QByteArray("raise\n") << true;
    }
    void aPeerThatFallsSilentIsHungUpOn()
    {
        QFETCH(QByteArray, said);
        QFETCH(bool, asked);
        SingleInstance first(Name, m_folder->path());
        QVERIFY(first.isFirst());
        const int listening = OpenSockets();
        QSignalSpy requests(&first, &SingleInstance::comeForwardRequested);

        Peer peer(first.serverPath());
        QVERIFY(peer.isConnected());
        QVERIFY(peer.send(said));
        QVERIFY(peer.waitForHangUp(20000));
        peer.hangUp();

        QCOMPARE(OpenSockets(), listening);
        QCOMPARE(requests.count(), asked ? 1 : 0);
    }

    // Silent peers, more than the first instance reads at once, only delay a later start:
    // once they are hung up on, it is heard.
    void silentPeersDoNotKeepALaterStartOut()
    {
        SingleInstance first(Name, m_folder->path());
        QVERIFY(first.isFirst());
        QSignalSpy requests(&first, &SingleInstance::comeForwardRequested);
        std::vector<Peer> silent;
        for (int i = 0; i < 40; ++i) {
            silent.emplace_back(first.serverPath());
            QVERIFY2(silent.back().isConnected(), qPrintable(QString::number(i)));
            QCoreApplication::processEvents(); // taken from the queue, as while the program runs
        }

        QVERIFY(first.askFirstToComeForward());

        QVERIFY(requests.wait(20000));
        QCOMPARE(requests.count(), 1);
    }

    // A local socket's address holds a path of little more than a hundred bytes. The
    // longest path that fits is used; a longer one gives no socket and no harm: the first
    // instance runs on alone and a later start, still kept out by the lock, reaches nobody.
    void aSocketPathTooLongForAnAddressLeavesTheFirstAlone_data()
    {
        QTest::addColumn<int>("overLongest");
        QTest::addColumn<bool>("reached");
        QTest::newRow("the longest that fits") << 0 << true;
        QTest::newRow("one byte more") << 1 << false;
        QTest::newRow("far longer") << 300 << false;
    }
    void aSocketPathTooLongForAnAddressLeavesTheFirstAlone()
    {
        QFETCH(int, overLongest);
        QFETCH(bool, reached);
        const qsizetype longest = qsizetype(sizeof(sockaddr_un::sun_path)) - 1; // and the zero byte after it
        const QByteArray socketName = QFile::encodeName(ownName() + QStringLiteral(".socket"));
        const QByteArray base = QFile::encodeName(m_folder->path());
        // <base>/<filler>/<socket name>, the filler in parts of a folder name's size
        const qsizetype fillerSize = longest + overLongest - base.size() - socketName.size() - 2;
        if (fillerSize < 1)
            QSKIP("the temporary folder's path is too long already");
        QByteArray filler(fillerSize, 'd');
        for (qsizetype i = 99; i < fillerSize - 1; i += 100)
            filler[i] = '/';
        const QString folder = QFile::decodeName(base + '/' + filler);
        QVERIFY(QDir().mkpath(folder));

        SingleInstance first(Name, folder);
        QVERIFY(first.isFirst());
        QCOMPARE(QFile::encodeName(first.serverPath()).size(), longest + overLongest);
        QCOMPARE(QFileInfo::exists(first.serverPath()), reached);
        QSignalSpy requests(&first, &SingleInstance::comeForwardRequested);
        const SingleInstance second(Name, folder);
        QVERIFY(!second.isFirst());

        QCOMPARE(second.askFirstToComeForward(), reached);
        if (reached)
            QVERIFY(requests.wait(5000));
    }

    // Holding the lock, the first instance clears whatever a killed one (or anything else)
    // left in its socket's place, and removes nothing else.
    void whatLiesInTheSocketsPlaceMakesWay_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("a socket nobody listens on") << QStringLiteral("socket");
        QTest::newRow("a file") << QStringLiteral("file");
        QTest::newRow("a link to another file") << QStringLiteral("link");
    }
    void whatLiesInTheSocketsPlaceMakesWay()
    {
        QFETCH(QString, planted);
        const QString path = m_folder->filePath(ownName() + QStringLiteral(".socket"));
        const QString other = m_folder->filePath(QStringLiteral("other"));
        if (planted == QLatin1String("socket")) {
            const FileDescriptor stale(::socket(AF_UNIX, SOCK_STREAM, 0));
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const QByteArray native = QFile::encodeName(path);
            QVERIFY(native.size() < qsizetype(sizeof address.sun_path));
            std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
            QCOMPARE(::bind(stale.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        } else if (planted == QLatin1String("file")) {
            QVERIFY(writeFile(path));
        } else {
            QVERIFY(writeFile(other));
            QVERIFY(QFile::link(other, path));
        }

        SingleInstance first(Name, m_folder->path());
        QVERIFY(first.isFirst());
        QCOMPARE(first.serverPath(), path);
        QSignalSpy requests(&first, &SingleInstance::comeForwardRequested);
        const SingleInstance second(Name, m_folder->path());
        QVERIFY(second.askFirstToComeForward());
        QVERIFY(requests.wait(5000));
        if (planted == QLatin1String("link"))
            QVERIFY(QFileInfo::exists(other));
    }

    // Only this user may connect, whatever the umask the program was started with, and
    // the socket lies there only while the instance lives.
    void theSocketIsTheUsersAlone_data()
    {
        QTest::addColumn<int>("startUmask");
        QTest::newRow("umask 000") << 0000;
        QTest::newRow("umask 022") << 0022;
        QTest::newRow("umask 077") << 0077;
    }
    void theSocketIsTheUsersAlone()
    {
        QFETCH(int, startUmask);
        const mode_t before = ::umask(mode_t(startUmask));
        auto first = std::make_unique<SingleInstance>(Name, m_folder->path());
        ::umask(before);
        QVERIFY(first->isFirst());
        const QByteArray path = QFile::encodeName(first->serverPath());

        struct stat info;
        QCOMPARE(::lstat(path.constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(info.st_mode & 0777, mode_t(0600));

        first.reset();
        QCOMPARE(::lstat(path.constData(), &info), -1);
        QCOMPARE(errno, ENOENT);
    }

private:
    static QString ownName() { return Name + QLatin1Char('-') + QString::number(::getuid()); }

    static bool writeFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }

    std::unique_ptr<QTemporaryDir> m_folder;
};

int main(int argc, char **argv)
{
    if (argc == 3 && (std::strcmp(argv[1], "hold") == 0 || std::strcmp(argv[1], "start") == 0))
        return RunHelper(argc, argv);
    QApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
