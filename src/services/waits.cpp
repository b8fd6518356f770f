#include "waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QInputEvent>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace {

// Sees every key and mouse event before its receiver. Key events whose time stamp is
// at or before the mark of the last flush are dropped.
//
// Queued events cannot be inspected before they are delivered, so the mark is the time
// stamp of the latest input event seen plus the time that has passed since it was seen:
// every key event that the window system produced before the flush carries a time
// stamp at or below it.
class KeyboardQueue : public QObject
{
public:
    using QObject::QObject;

    void flush()
    {
        if (m_seen)
            m_mark = m_lastStamp + quint64(m_sinceLast.elapsed());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            const quint64 stamp = static_cast<QInputEvent *>(event)->timestamp();
            if (stamp == 0)
                break; // made by the program itself
            if (m_mark && stamp <= *m_mark)
                return true;
            note(stamp);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            const quint64 stamp = static_cast<QInputEvent *>(event)->timestamp();
            if (stamp != 0)
                note(stamp);
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void note(quint64 stamp)
    {
        if (!m_seen || stamp >= m_lastStamp) {
            m_lastStamp = stamp;
            m_sinceLast.start();
            m_seen = true;
        }
    }

    bool m_seen = false;
    quint64 m_lastStamp = 0;
    QElapsedTimer m_sinceLast;
    std::optional<quint64> m_mark;
};

QPointer<KeyboardQueue> s_queue;

KeyboardQueue *keyboardQueue()
{
    if (!s_queue && QCoreApplication::instance()) {
        s_queue = new KeyboardQueue(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(s_queue);
    }
    return s_queue;
}

} // namespace

void WaitMs(quint32 ms)
{
    if (ms == 0)
        return;
    QElapsedTimer clock;
    clock.start();
    // A single-shot timer wakes the sleeping dispatcher at the deadline. Processing
    // events directly (not through a nested QEventLoop) keeps the wait working after
    // quit() was called, when every nested event loop would return at once.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    for (qint64 left = ms; left > 0; left = qint64(ms) - clock.elapsed()) {
        wakeUp.start(int(left));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void ProcessMessagesWhile(const std::function<bool()> &condition)
{
    while (condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void InstallKeyboardQueue()
{
    keyboardQueue();
}

void FlushKeyboardMessages()
{
    if (KeyboardQueue *queue = keyboardQueue())
        queue->flush();
}
