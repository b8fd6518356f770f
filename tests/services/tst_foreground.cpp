/*
 * Exercises ForceForegroundWindow, which brings the window of a given widget to the front and
 * reports whether it became active. The cases cover a null widget, minimised and maximised
 * windows, a window that is already active, a child widget, an activation that the window system
 * confirms only later, a hidden window, and a call made from inside a show event.
 * ShowsItselfForward records the answer and how long that call took, so the test can check both
 * after show returns.
 */
#include "services/foreground.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

namespace {

// Brings itself forward from its show event, as the bird does.
class ShowsItselfForward : public QWidget
{
public:
    // The defaults differ from what a finished call is expected to leave: called turns true and
    // the expected answer is false, so an untouched value cannot pass.
    bool called = false;
    bool answer = true;
    qint64 tookMs = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        // Only the call is timed, so a wait for an activation that cannot arrive would show up in
        // tookMs.
        QElapsedTimer clock;
        clock.start();
        answer = ForceForegroundWindow(this);
        tookMs = clock.elapsed();
        called = true;
    }
};

} // namespace

class TestForeground : public QObject
{
    Q_OBJECT

private slots:
    void noWindowGivesFalse() { QCOMPARE(ForceForegroundWindow(nullptr), false); }

    void aMinimisedWindowIsRestoredAndActivated()
    {
        QWidget window;
        window.showMinimized();
        // Without this guard, a platform that ignored minimising would make the check after the
        // call meaningless.
        QVERIFY(window.isMinimized());

        ForceForegroundWindow(&window);

        QVERIFY(!window.isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    void aMaximisedWindowStaysMaximisedWhenRestored()
    {
        QWidget window;
        window.showMaximized();
        window.setWindowState(window.windowState() | Qt::WindowMinimized);

        ForceForegroundWindow(&window);

        // The active flag is masked out because it may already be set when the state is read; only
        // the maximised state must remain, with minimised cleared.
        QCOMPARE(window.windowState() & ~Qt::WindowActive, Qt::WindowStates(Qt::WindowMaximized));
    }

    void theActiveWindowIsLeftInFront()
    {
        QWidget window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QCOMPARE(ForceForegroundWindow(&window), true);
        QVERIFY(window.isActiveWindow());
    }

    void aControlBringsItsWindowForward()
    {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QWidget window;
        // The control lives inside the window; the window, not the control, has to become active.
        QWidget *control = new QWidget(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        ForceForegroundWindow(control);

        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    void theAnswerWaitsForTheActivation()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Another window holds the activation, so the call has to move it away.
        QVERIFY(!window.isActiveWindow());

        // The window system tells of the activation only later; the answer must be true.
        QCOMPARE(ForceForegroundWindow(&window), true);
        QVERIFY(window.isActiveWindow());
    }

    void aHiddenWindowGivesFalseAtOnce()
    {
        QWidget window;
        QElapsedTimer clock;
        clock.start();
        // A hidden window cannot be activated, so the call must fail without waiting; 500 ms is
        // the bound taken to mean no wait happened.
        QCOMPARE(ForceForegroundWindow(&window), false);
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    }

    void aWindowBeingShownIsNotWaitedFor()
    {
        // Inside its show event the window is not on the screen yet, so the activation
        // cannot arrive before the event has returned.
        ShowsItselfForward window;
        window.show();
        QVERIFY(window.called);
        // The answer is false because the activation cannot be confirmed from inside the show
        // event.
        QCOMPARE(window.answer, false);
        QVERIFY2(window.tookMs < 500, qPrintable(QString::number(window.tookMs)));
    }

    // The version check must accept the system the tests themselves run on.
    void theRunningSystemIsSupported() { QVERIFY(WindowsVersionSupported()); }
};

QTEST_MAIN(TestForeground)
#include "tst_foreground.moc"
