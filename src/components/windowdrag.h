#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;

// Moves a borderless window by a mouse drag that starts on the window or one of its
// widgets. The move is handed to the window manager; where there is none (the call is
// refused), the window follows the mouse itself until the button is released.
//
// Protocol: the window calls start() from the press on the dragged widget. With a
// size-all cursor the application cursor changes for as long as the drag lasts and is
// restored when it ends, however it ends.
class WindowDrag : public QObject
{
    Q_OBJECT

public:
    enum class Cursor { Unchanged, SizeAll };

    // window: the top-level window to move, also this object's parent.
    explicit WindowDrag(QWidget *window);
    ~WindowDrag() override;

    // A press on source at the given global position starts a move.
    void start(QWidget *source, const QPoint &globalPos, Cursor cursor);

    // The borderless windows' common rule for a press of a mouse button: the right
    // button moves the window as it is, the left one with the size-all cursor, any
    // other button only flickers that cursor.
    void pressed(QWidget *source, const QPoint &globalPos, Qt::MouseButton button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    QWidget *m_window;
    QPointer<QWidget> m_source;
    QPoint m_pressOffset;
    bool m_cursorSet = false;

    Q_DISABLE_COPY(WindowDrag)
};
