// The main window's input: the window's own events, keys and the drag of the window.

#include "quaxelform.h"
#include "quaxelform_p.h"

#include "components/formcontrols.h"
#include "components/pressedkeys.h"
#include "components/windowdrag.h"
#include "keymap.h"
#include "services/fading.h"
#include "services/platformabilities.h"
#include "services/x11covering.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace {

// How long a newly shown window waits for its activation before it shows without fading in.
constexpr int ActivationGraceMs = 1000;

} // namespace

bool TQuaxelForm::event(QEvent *e)
{
    const bool handled = QWidget::event(e);
    switch (int(e->type())) {
    case RunGameEvent:
        m_game.RunGameLoop();
        if (m_closePending)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return true;
    case QEvent::Show:
        // Nobody sees the logo of a window that lies under others: it rests meanwhile.
        if (!m_coverWatched) {
            m_coverWatched = true;
            connect(new X11CoverWatch(this), &X11CoverWatch::coveredChanged, i_logo, &TPicture::setWindowCovered);
        }
        // Until its first activation fades it in, the window stays transparent: the
        // window system may paint it before it tells of the activation, and it would
        // flash up once before the fade (measured under xcompmgr: every second start).
        // Should no activation come (a window manager may refuse it), it shows all the same,
        // and for good: a later first activation must not fade a window in that the
        // player sees already.
        if (!m_fadedIn) {
            SetWindowOpacityWherePossible(this, 0);
            QTimer::singleShot(ActivationGraceMs, this, [this] {
                if (!m_fadedIn) {
                    m_fadedIn = true;
                    SetWindowOpacityWherePossible(this, 1);
                }
            });
        }
        break;
    case QEvent::WindowStateChange:
        // The window has one size (fixed, so no window manager resizes it) and stands where
        // the player put it: should a window manager maximise it or make it fill the screen
        // all the same, that is undone, once the change has been handled everywhere. Only
        // the program's own fit to the monitor maximises it.
        if (!m_fittedToMonitor && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            QMetaObject::invokeMethod(
                this, [this] { setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen)); },
                Qt::QueuedConnection);
        }
        // Back from minimised, however it came back: the keyboard is the game's again, so
        // that W goes on and P pauses without a click into the window first.
        if ((static_cast<QWindowStateChangeEvent *>(e)->oldState() & Qt::WindowMinimized) && !isMinimized()) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (isVisible() && !isMinimized() && !isActiveWindow())
                        activateWindow();
                },
                Qt::QueuedConnection);
        }
        break;
    case QEvent::WindowActivate:
        // Nothing here touches the cursor: the window sets none before it is shown, and
        // restoring one would take away another's (a wait cursor, the drag's).
        if (!m_fadedIn) {
            m_fadedIn = true;
            FadeWindow(this, true, 5, 255);
        }
        break;
    default:
        break;
    }
    return handled;
}

void TQuaxelForm::keyPressEvent(QKeyEvent *event)
{
    // A repeat acts only for a key held down in this window: a key released after its
    // press closed a message may still be repeated here by the window system.
    if (!m_keys->press(*event))
        return;
    quint16 key = VirtualKey(*event);
    const int shift = ShiftState(event->modifiers());
    const bool placeAsked = shift == 0 && FieldNarrator::MovesOrTurns(key);
    // A new game runs its loop inside the key's handling, and the window may be gone
    // once it returns.
    const QPointer<TQuaxelForm> self(this);
    // The two actions take their plain keys before the key handler sees them; so does
    // the heights key, while a screen reader listens.
    if (shift == 0 && !(event->modifiers() & Qt::MetaModifier)) {
        if (key == 'S') {
            m_game.NeuClick();
            if (self)
                narrate();
            return;
        }
        if (key == 'G') {
            m_game.actGerauschExecute();
            if (self)
                narrate();
            return;
        }
        if (key == 'H' && sayHeights())
            return;
    }
    m_game.FormKeyDown(key, shift);
    if (self)
        narrate(placeAsked);
}

void TQuaxelForm::keyReleaseEvent(QKeyEvent *event)
{
    m_keys->release(*event);
}

void TQuaxelForm::Shape_HGMouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    if (m_game.state().Paused || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    m_drag->pressed(qobject_cast<QWidget *>(sender()), globalPos, button);
}
