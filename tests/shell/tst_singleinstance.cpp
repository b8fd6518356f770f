#include "shell/singleinstance.h"
#include "shell/startup.h"

#include "services/waits.h"

#include "environmentvalue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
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

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_folder.isValid()); }

    void aLaterInstanceWaitsUntilTheFirstHasGone()
    {
        auto first = std::make_unique<SingleInstance>(Name, m_folder.path());
        QVERIFY(first->isFirst());
        QVERIFY(!SingleInstance(Name, m_folder.path()).isFirst());

        first.reset();

        QVERIFY(SingleInstance(Name, m_folder.path()).isFirst());
    }

    void aSecondStartAsksTheFirstToComeForwardAndEndsSilently()
    {
        SingleInstance first(Name, m_folder.path());
        QVERIFY(first.isFirst());
        QSignalSpy requests(&first, &SingleInstance::comeForwardRequested);

        // The second start would be refused on its own, but shows nothing at all.
        QProcess second;
        second.start(QCoreApplication::applicationFilePath(), { QStringLiteral("start"), m_folder.path() });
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
        SingleInstance first(Name, m_folder.path());
        QVERIFY(first.isFirst());
        int handled = 0;
        int depth = 0;
        int deepest = 0;
        bool socketsGoneInside = false;
        connect(&first, &SingleInstance::comeForwardRequested, this, [&] {
            ++handled;
            deepest = std::max(deepest, ++depth);
            socketsGoneInside = WaitUntil([&first] { return first.findChildren<QLocalSocket *>().isEmpty(); }, 5000);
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
        start.start(QCoreApplication::applicationFilePath(), { QStringLiteral("start"), m_folder.path() });
        QVERIFY(start.waitForFinished(20000));
        QCOMPARE(start.exitCode(), 0);
        QCOMPARE(start.readAllStandardOutput(), QByteArray("refusal\n"));
    }

    void theLockOfAKilledInstanceIsTakenOver()
    {
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), { QStringLiteral("hold"), m_folder.path() });
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readLine(), QByteArray("first\n"));
        const SingleInstance refused(Name, m_folder.path());
        QVERIFY(!refused.isFirst());

        holder.kill(); // SIGKILL: no destructor runs, lock and socket files stay behind
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(QFile::exists(refused.lockPath()));
        QVERIFY(QFile::exists(refused.serverPath()));

        SingleInstance probe(Name, m_folder.path());
        QVERIFY(probe.isFirst());
        // The socket left behind does not stop the new instance from hearing a later start.
        QSignalSpy requests(&probe, &SingleInstance::comeForwardRequested);
        QProcess second;
        second.start(QCoreApplication::applicationFilePath(), { QStringLiteral("start"), m_folder.path() });
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        QVERIFY(requests.count() == 1 || requests.wait(5000));
    }

    void anOldLockOfALiveInstanceIsNotTakenOver()
    {
        SingleInstance first(Name, m_folder.path());
        QVERIFY(first.isFirst());
        // Older than QLockFile's usual thirty seconds before it calls a lock stale.
        QFile lock(first.lockPath());
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        lock.close();

        QVERIFY(!SingleInstance(Name, m_folder.path()).isFirst());
    }

    void withoutAPlaceForTheLockTheProgramStillRuns()
    {
        QVERIFY(SingleInstance(Name, m_folder.filePath(QStringLiteral("missing/folder"))).isFirst());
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

    void aStrangerOnTheSocketIsNoRequest()
    {
        SingleInstance first(Name, m_folder.path());
        QSignalSpy requests(&first, &SingleInstance::comeForwardRequested);
        QLocalSocket stranger;
        stranger.connectToServer(first.serverPath());
        QVERIFY(stranger.waitForConnected(2000));
        stranger.write("hello\nraise now\n");
        QVERIFY(stranger.waitForBytesWritten(2000));
        QTest::qWait(200);
        QCOMPARE(requests.count(), 0);
    }

private:
    static bool writeFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }

    QTemporaryDir m_folder;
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
