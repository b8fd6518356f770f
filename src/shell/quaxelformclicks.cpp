// The main window's buttons and pictures: what a click on each of them does.

#include "quaxelform.h"

#include "dialogs/dialogcalls.h"
#include "dialogs/sendmail.h"
#include "game/programinfo.h"
#include "services/cursorguard.h"
#include "services/mailweb.h"
#include "services/systeminfo.h"
#include "services/utility.h"
#include "update/internetupdate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

void TQuaxelForm::EndeClick()
{
    if (!AskQuestion(tr("Spiel beenden?")))
        return;
    m_game.state().Paused = false;
    m_game.WaitWhilePaused();
    close();
}

void TQuaxelForm::bt_minimizeClick()
{
    showMinimized();
    if (!m_game.state().Paused)
        m_game.btn_pauseClick();
}

void TQuaxelForm::bt_downloadClick()
{
    if (!m_game.state().Paused && !m_game.state().Stopped) {
        // Pausing waits in a loop of its own until the pause is switched off; the update
        // runs from inside that wait, so the game stays paused while it works and after.
        QTimer::singleShot(0, this, [this] { OfferInternetUpdate(this, m_updateSettings); });
        m_game.btn_pauseClick();
        return;
    }
    OfferInternetUpdate(this, m_updateSettings);
}

void TQuaxelForm::btn_helpClick()
{
    // Through the window's own key path, as if F1 had been pressed; made by the program,
    // so the keyboard flush leaves it alone.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
}

void TQuaxelForm::bt_mailClick()
{
    // A running game is paused first; the mail opens once the player resumes it.
    if (!m_game.state().Paused)
        m_game.btn_pauseClick();
    // Closing the window ends the pause too; then no mail.
    if (m_closePending)
        return;
    {
        const CursorGuard wait(Qt::WaitCursor);
        SendMailViaClient(window(),
            { QStringLiteral("to=") + ProgramInfo::authorMail(),
                QStringLiteral("subject=Programm ") + ProgramName() + QStringLiteral(" Vers. ") + FileVersionText(),
                QStringLiteral("body=Hier Ihren Text (Meinungen,Anfragen e.t.c):") },
            true);
    }
    BringApplicationToFront();
}

void TQuaxelForm::i_logoClick()
{
    if (!OpenWebPage(ProgramInfo::homePage()))
        ::InfoMessage(tr("Es kann zur Zeit keine Verbindung\r\nzum Internet hergestellt werden.\r\n"
                         "Prüfen Sie die Ursachen\r\nund versuchen Sie es erneut!"));
}

QString TQuaxelForm::ProgramInformationText()
{
    // The system summary's first line names the program and its version.
    const QString crlf = QStringLiteral("\r\n");
    return ::SystemSummary() + crlf + tr("Das Spiel mit den fallenden Steinen.") + crlf + crlf
        + tr("Fragen und Anregungen an: ") + ProgramInfo::authorMail() + crlf + ProgramInfo::homePage();
}

void TQuaxelForm::lb_kopfClick()
{
    ::HelpMessage(ProgramInformationText());
}
