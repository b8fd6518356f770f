/*
 * Moves a top-level window by a mouse drag. It asks the window system to run the move, and
 * otherwise follows the mouse through an event filter on the pressed widget. finish() removes that
 * filter and restores the cursor. It runs on release, on hiding, on a new start and on
 * destruction.
 */
#include "windowdrag.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowDrag::WindowDrag(QWidget *window)
    : QObject(window)
    , m_window(window)
{ }

WindowDrag::~WindowDrag()
{
    // The window may go away in the middle of a drag; the cursor must not stay changed.
    if (m_cursorSet)
        QGuiApplication::restoreOverrideCursor();
}

void WindowDrag::start(QWidget *source, const QPoint &globalPos, Cursor cursor)
{
    // Ending any earlier drag first keeps override cursors from stacking, since each one that is
    // set needs its own restore.
    finish();
    if (cursor == Cursor::SizeAll) {
        QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
        m_cursorSet = true;
    }
    QWindow *handle = m_window->windowHandle();
    if (handle && handle->startSystemMove()) {
        // The window manager runs the move on its own and shows its own cursor.
        finish();
        return;
    }
    m_source = source;
    // With a press at (150,120) on a window at (100,100), the offset is (50,20), so the mouse at
    // (300,200) places the window at (250,180).
    m_pressOffset = globalPos - m_window->pos();
    m_source->installEventFilter(this);
}

void WindowDrag::pressed(QWidget *source, const QPoint &globalPos, Qt::MouseButton button)
{
    if (button == Qt::RightButton) {
        start(source, globalPos, Cursor::Unchanged);
    } else if (button == Qt::LeftButton) {
        start(source, globalPos, Cursor::SizeAll);
    } else {
        QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
        QGuiApplication::restoreOverrideCursor();
    }
}

bool WindowDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_source) {
        switch (event->type()) {
        case QEvent::MouseMove:
            m_window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_pressOffset);
            // Consumed, so the source widget does not see moves during a drag; release and hide
            // still reach it.
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::Hide:
            finish();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowDrag::finish()
{
    if (m_source) {
        m_source->removeEventFilter(this);
        m_source = nullptr;
    }
    if (m_cursorSet) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}
