#include "waits.h"

#include "core/keystamps.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QInputEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

// Sees every key and mouse event before its receiver and drops the key events that
// were queued before the last flush (the rule is KeyStampMark's). Its clock leaves out
// the work that handles no message (FlushClockStop).
class KeyboardQueue : public QObject
{
public:
    explicit KeyboardQueue(QObject *parent)
        : QObject(parent)
    {
        m_clock.start();
    }

    void flush() { m_stamps.flush(now()); }

    // The clock stands still while a FlushClockStop lasts.
    void holdClock()
    {
        if (m_holds++ == 0)
            m_heldSince = m_clock.elapsed();
    }
    void releaseClock()
    {
        if (m_holds > 0 && --m_holds == 0)
            m_heldTotal += m_clock.elapsed() - m_heldSince;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            const quint64 stamp = static_cast<QInputEvent *>(event)->timestamp();
            // Stamp 0: made by the program itself, never thrown away.
            if (stamp != 0 && m_stamps.keyEvent(stamp, now()))
                return true;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            const quint64 stamp = static_cast<QInputEvent *>(event)->timestamp();
            if (stamp != 0)
                m_stamps.inputEvent(stamp, now());
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Milliseconds of the player's time: the clock less the time it stood still.
    qint64 now() const { return (m_holds > 0 ? m_heldSince : m_clock.elapsed()) - m_heldTotal; }

    QElapsedTimer m_clock;
    int m_holds = 0;
    qint64 m_heldSince = 0;
    qint64 m_heldTotal = 0;
    KeyStampMark m_stamps;
};

QPointer<KeyboardQueue> s_queue;

// After a round of messages that held back input or socket notifiers. The X11 platform
// keeps the keys and clicks it read meanwhile in a queue of its own, which it looks at
// again only when the event dispatcher wakes up, normally because the next message from
// the server arrives: without a wake-up the held-back keys would lie there until the
// player moves the mouse or a timer repaints something. Socket notifiers that are still
// ready fire in the next round anyway; the wake-up costs that round nothing.
void ReleaseHeldBack(QEventLoop::ProcessEventsFlags flags)
{
    if (!(flags & (QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers)))
        return;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

// Sees the application's request to quit before anything else does, and a window's
// announcement that it will close once a loop lower down has unwound. Both stand until
// the application's event loop has returned; a later loop (a test runs several) starts
// afresh.
class ProgramEndWatch : public QObject
{
public:
    explicit ProgramEndWatch(QCoreApplication *application)
        : QObject(application)
    {
        application->installEventFilter(this);
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            m_ending = false;
            m_announced = false;
        });
    }

    bool ending() const { return m_ending || m_announced; }
    void announce(bool ending) { m_announced = ending; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Without a running loop a quit ends nothing.
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && thread()->loopLevel() > 0)
            m_ending = true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_ending = false;
    bool m_announced = false;
};

QPointer<ProgramEndWatch> s_endWatch;

ProgramEndWatch *programEndWatch()
{
    if (!s_endWatch && QCoreApplication::instance())
        s_endWatch = new ProgramEndWatch(QCoreApplication::instance());
    return s_endWatch;
}

KeyboardQueue *keyboardQueue()
{
    if (!s_queue && QCoreApplication::instance()) {
        s_queue = new KeyboardQueue(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(s_queue);
    }
    return s_queue;
}

} // namespace

bool ProgramEnding()
{
    const ProgramEndWatch *watch = programEndWatch();
    return watch && watch->ending();
}

void AnnounceProgramEnd(bool ending)
{
    if (ProgramEndWatch *watch = programEndWatch())
        watch->announce(ending);
}

void WaitMs(quint32 ms)
{
    WaitUntil([] { return false; }, ms);
}

bool WaitUntil(const std::function<bool()> &done, quint32 ms, QEventLoop::ProcessEventsFlags flags)
{
    QElapsedTimer clock;
    clock.start();
    programEndWatch();
    // A single-shot timer wakes the sleeping dispatcher at the deadline. Events are
    // processed here directly, not through a nested QEventLoop (which returns at once
    // after quit()), so that the wait decides for itself when the program's end ends it.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    bool handled = false;
    for (qint64 left = ms; !done() && left > 0 && !ProgramEnding(); left = qint64(ms) - clock.elapsed()) {
        wakeUp.start(int(left));
        QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
        handled = true;
    }
    // Once, at the end: woken after every round, the wait itself would never sleep.
    if (handled)
        ReleaseHeldBack(flags);
    return done();
}

void ProcessMessagesWithoutInput()
{
    const QEventLoop::ProcessEventsFlags flags
        = QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;
    QCoreApplication::processEvents(flags);
    ReleaseHeldBack(flags);
}

void ProcessMessagesWhile(const std::function<bool()> &condition)
{
    programEndWatch();
    while (condition() && !ProgramEnding())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void InstallKeyboardQueue()
{
    keyboardQueue();
    programEndWatch();
}

// Without a keyboard queue there is no flush whose clock could stop.
FlushClockStop::FlushClockStop()
{
    if (s_queue)
        s_queue->holdClock();
}

FlushClockStop::~FlushClockStop()
{
    if (s_queue)
        s_queue->releaseClock();
}

void FlushKeyboardMessages()
{
    if (KeyboardQueue *queue = keyboardQueue())
        queue->flush();
}
