// The main window's closing, also while the game loop runs further down the call stack.

#include "quaxelform.h"

#include "services/fading.h"
#include "services/waits.h"
#include "titlescroller.h"

#include <QCloseEvent>

void TQuaxelForm::closeEvent(QCloseEvent *event)
{
    if (m_game.loopRunning()) {
        // The game loop lies lower in the call stack: stop it (and any pause above it)
        // and close once it has unwound. A wait above it (the mail program's, the
        // installer's) ends now instead of running its time out.
        m_game.state().Stopped = true;
        m_game.state().Paused = false;
        m_closePending = true;
        AnnounceProgramEnd(true);
        event->ignore();
        return;
    }
    AnnounceProgramEnd(false);
    if (!m_closing) {
        m_closing = true;
        m_game.state().Stopped = true;
        FadeWindow(this, false, 5, 255);
    }
    t_kopf->stop();
    event->accept();
}
