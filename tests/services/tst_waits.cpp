#include "services/waits.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

// Records the input events that reach it, with their time stamps.
class Recorder : public QObject
{
public:
    struct Seen
    {
        QEvent::Type type;
        quint64 stamp;
        bool operator==(const Seen &) const = default;
    };
    std::vector<Seen> seen;
    int userEvents = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            ++userEvents;
            return true;
        }
        if (auto *input = dynamic_cast<QInputEvent *>(e)) {
            seen.push_back({ e->type(), input->timestamp() });
            return true;
        }
        return QObject::event(e);
    }
};

QKeyEvent *key(QEvent::Type type, quint64 stamp)
{
    auto *e = new QKeyEvent(type, Qt::Key_Left, Qt::NoModifier);
    e->setTimestamp(stamp);
    return e;
}

// A window that counts the keys pressed in it.
class KeyCounter : public QWidget
{
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++presses; }
};

QMouseEvent *click(quint64 stamp)
{
    auto *e = new QMouseEvent(
        QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    e->setTimestamp(stamp);
    return e;
}

} // namespace

class TestWaits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallKeyboardQueue(); }

    void zeroWaitHandlesNoMessage()
    {
        Recorder r;
        QCoreApplication::postEvent(&r, new QEvent(QEvent::User));
        WaitMs(0);
        QCOMPARE(r.userEvents, 0);
        QCoreApplication::processEvents();
        QCOMPARE(r.userEvents, 1);
    }

    void waitLastsAtLeastItsTimeAndKeepsHandlingMessages()
    {
        Recorder r;
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        timer.start(10);
        QCoreApplication::postEvent(&r, new QEvent(QEvent::User));
        QElapsedTimer clock;
        clock.start();
        WaitMs(125);
        QVERIFY2(clock.elapsed() >= 125, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(r.userEvents, 1);
        QVERIFY(ticks > 0);
    }

    void pausedWaitEndsWhenTheConditionTurns()
    {
        bool paused = true;
        QTimer::singleShot(30, this, [&paused] { paused = false; });
        ProcessMessagesWhile([&paused] { return paused; });
        QVERIFY(!paused);
    }

    void boundedWaitEndsWhenItsConditionHoldsOrItsTimeIsUp()
    {
        bool done = false;
        QTimer::singleShot(30, this, [&done] { done = true; });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(WaitUntil([&done] { return done; }, 60000));
        QVERIFY2(clock.elapsed() < 30000, "the wait went on after its condition held");

        clock.restart();
        QVERIFY(!WaitUntil([] { return false; }, 100));
        QVERIFY(clock.elapsed() >= 100);
    }

    void flushDropsQueuedKeysButKeepsMouseAndProgramEvents()
    {
        Recorder r;
        // The key being handled: the queue learns the current input time from it.
        QCoreApplication::sendEvent(&r, std::unique_ptr<QKeyEvent>(key(QEvent::KeyPress, 1000)).get());
        // Repeats that arrive while the handler is busy, and a click meanwhile.
        QCoreApplication::postEvent(&r, key(QEvent::KeyRelease, 1004));
        QCoreApplication::postEvent(&r, key(QEvent::KeyPress, 1005));
        QCoreApplication::postEvent(&r, click(1007));
        QCoreApplication::postEvent(&r, key(QEvent::KeyPress, 0)); // sent by the program itself
        QThread::msleep(20); // the handler takes a while: queued events are older than now
        FlushKeyboardMessages();
        QCoreApplication::processEvents();

        using S = Recorder::Seen;
        QCOMPARE(r.seen,
            (std::vector<S> {
                { QEvent::KeyPress, 1000 }, { QEvent::MouseButtonPress, 1007 }, { QEvent::KeyPress, 0 } }));

        // Keys pressed after the flush are handled again.
        QCoreApplication::postEvent(&r, key(QEvent::KeyPress, 100000));
        QCoreApplication::processEvents();
        QCOMPARE(r.seen.back(), (S { QEvent::KeyPress, 100000 }));
    }

    void keysPressedWhileTheFlushClockStandsOutlastTheFlushAfterIt()
    {
        // A notice closed with a key at 1000 fades out for 200 ms; a key pressed 150 ms
        // into the fade is meant for the game below, a repeat from before the fade is not.
        Recorder r;
        QCoreApplication::sendEvent(&r, std::unique_ptr<QKeyEvent>(key(QEvent::KeyPress, 1000)).get());
        QCoreApplication::postEvent(&r, key(QEvent::KeyPress, 1005));
        QThread::msleep(20);
        {
            const FlushClockStop fade;
            QThread::msleep(200);
        }
        QCoreApplication::postEvent(&r, key(QEvent::KeyPress, 1170));
        FlushKeyboardMessages();
        QCoreApplication::processEvents();

        using S = Recorder::Seen;
        QCOMPARE(r.seen, (std::vector<S> { { QEvent::KeyPress, 1000 }, { QEvent::KeyPress, 1170 } }));
    }

    void keysAreHandledAgainAfterTheWindowSystemClockWraps()
    {
        // X11 stamps are milliseconds on a 32-bit clock, which wraps after 49.7 days.
        constexpr quint64 wrap = quint64(1) << 32;
        Recorder r;
        QCoreApplication::sendEvent(&r, std::unique_ptr<QKeyEvent>(key(QEvent::KeyPress, wrap - 16)).get());
        QCoreApplication::postEvent(&r, key(QEvent::KeyPress, wrap - 12)); // a repeat from before the flush
        QThread::msleep(20); // the flush happens past the wrap
        FlushKeyboardMessages();
        QCoreApplication::postEvent(&r, key(QEvent::KeyPress, 2000)); // pressed after the flush
        QCoreApplication::processEvents();
        QCoreApplication::sendEvent(&r, std::unique_ptr<QKeyEvent>(key(QEvent::KeyPress, 2001)).get());

        using S = Recorder::Seen;
        QCOMPARE(r.seen,
            (std::vector<S> {
                { QEvent::KeyPress, wrap - 16 }, { QEvent::KeyPress, 2000 }, { QEvent::KeyPress, 2001 } }));
    }

    // Keys pressed during a wait for the window system are held back, and handled as soon
    // as the wait is over: not only once the next message from the window system happens
    // to arrive (a pointer move, a timer's repaint), which in a paused game may be never.
    // Only a platform that keeps held-back input in a queue of its own shows this: the
    // test runs on a private X server (tst_waits_x11), where nothing else happens.
    void heldBackKeysAreHandledRightAfterTheWait_data()
    {
        QTest::addColumn<bool>("roundAfter");
        QTest::newRow("wait") << false;
        // A second round without input after the wait, as closing the balloons runs one.
        QTest::newRow("wait, then a round without input") << true;
    }

    void heldBackKeysAreHandledRightAfterTheWait()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("only the X11 platform holds input back in a queue of its own");
        QFETCH(bool, roundAfter);
        KeyCounter window;
        window.resize(120, 80);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::qWait(300); // the last messages of showing the window
        QCOMPARE(window.presses, 0);

        // Three keys, typed through the X server while the wait runs.
        int typed = -1;
        QTimer::singleShot(100, &window, [&typed] {
            typed = QProcess::execute(QStringLiteral("xdotool"),
                { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("a"),
                    QStringLiteral("b"), QStringLiteral("c") });
        });
        WaitUntil([] { return false; }, 700, QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        QCOMPARE(typed, 0);
        QCOMPARE(window.presses, 0);
        if (roundAfter) {
            ProcessMessagesWithoutInput();
            QCOMPARE(window.presses, 0);
        }
        // From here on nothing arrives that could wake the program.
        QTRY_COMPARE_WITH_TIMEOUT(window.presses, 3, 3000);
    }

    // A closed main window asks the application to quit: every wait under way returns, so
    // that the application's loop can return, and a wait begun afterwards returns at
    // once. Once that loop has returned, waits last their time again.
    void everyWaitEndsWhenTheProgramIsEnding_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::newRow("a timed wait") << QStringLiteral("WaitMs");
        QTest::newRow("a wait for a condition") << QStringLiteral("WaitUntil");
        QTest::newRow("a pause") << QStringLiteral("ProcessMessagesWhile");
    }
    void everyWaitEndsWhenTheProgramIsEnding()
    {
        QFETCH(QString, wait);
        constexpr quint32 Long = 20000;
        bool paused = true;
        QTimer unpause;
        unpause.setSingleShot(true);
        connect(&unpause, &QTimer::timeout, this, [&paused] { paused = false; });
        const auto run = [&] {
            if (wait == QLatin1String("WaitMs")) {
                WaitMs(Long);
            } else if (wait == QLatin1String("WaitUntil")) {
                QVERIFY(!WaitUntil([] { return false; }, Long));
            } else {
                paused = true;
                unpause.start(int(Long));
                ProcessMessagesWhile([&paused] { return paused; });
            }
        };

        QElapsedTimer clock;
        qint64 underWay = -1;
        qint64 begunAfter = -1;
        bool endingSeen = false;
        QTimer::singleShot(0, this, [&] {
            QTimer::singleShot(100, this, [] { QCoreApplication::quit(); });
            clock.start();
            run();
            underWay = clock.elapsed();
            endingSeen = ProgramEnding();
            clock.restart();
            run();
            begunAfter = clock.elapsed();
        });
        // Should a wait hold the program, this ends the loop with another code.
        QTimer lingering;
        lingering.setSingleShot(true);
        connect(&lingering, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        lingering.start(int(Long / 2));
        QCOMPARE(QCoreApplication::exec(), 0);
        lingering.stop();
        unpause.stop();

        QVERIFY(endingSeen);
        QVERIFY2(underWay >= 0 && underWay < Long / 4, qPrintable(QString::number(underWay)));
        QVERIFY2(begunAfter >= 0 && begunAfter < Long / 4, qPrintable(QString::number(begunAfter)));
        QVERIFY(!ProgramEnding());
        clock.restart();
        WaitMs(100);
        QVERIFY(clock.elapsed() >= 100);
    }

    // Must stay last: after quit() every nested QEventLoop of this process returns at
    // once. Without a running loop a quit ends nothing, and the waits keep their time.
    void waitEndsOnTimeAfterQuitWithoutARunningLoop()
    {
        QCoreApplication::quit();
        QElapsedTimer clock;
        clock.start();
        WaitMs(100);
        QVERIFY(clock.elapsed() >= 100);
        bool paused = true;
        QTimer::singleShot(20, this, [&paused] { paused = false; });
        ProcessMessagesWhile([&paused] { return paused; });
        QVERIFY(!paused);
    }
};

QTEST_MAIN(TestWaits)
#include "tst_waits.moc"
