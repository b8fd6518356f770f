#include "shell/singleinstance.h"
#include "shell/startup.h"

#include "services/waits.h"

#include <QApplication>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>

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
            socketsGoneInside = WaitUntil(
                [&first] { return first.findChildren<QLocalSocket *>().isEmpty(); }, 5000);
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
