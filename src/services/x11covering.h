#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

// Tells when an X11 top-level window lies wholly under other windows. Qt does not: it
// counts such a window as exposed, and only an unmapped (minimised) one as not. The X
// server says so in its visibility notifications, which this asks for on the window.
// Elsewhere than on X11 it never reports anything; under a compositing window manager
// the server does not report windows as covered either.
class X11CoverWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Watches the window, which must have been shown; the watch belongs to the window.
    explicit X11CoverWatch(QWidget *window);
    ~X11CoverWatch() override;
    Q_DISABLE_COPY(X11CoverWatch)

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void coveredChanged(bool covered);

private:
    quint32 m_window = 0; // the X window; 0 when not on X11
    bool m_covered = false;
};
