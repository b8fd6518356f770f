// The main window's closing, also while the game loop runs further down the call stack.

#include "quaxelform.h"

#include "services/fading.h"
#include "titlescroller.h"

#include <QCloseEvent>

void TQuaxelForm::closeEvent(QCloseEvent *event)
{
    if (m_game.loopRunning()) {
        // The game loop lies lower in the call stack: stop it (and any pause above it)
        // and close once it has unwound.
        m_game.state().Stopped = true;
        m_game.state().Paused = false;
        m_closePending = true;
        event->ignore();
        return;
    }
    if (!m_closing) {
        m_closing = true;
        m_game.state().Stopped = true;
        FadeWindow(this, false, 5, 255);
    }
    t_kopf->stop();
    event->accept();
}
