// The main window as the game's host: what the game asks of its window, passed on to
// the window's controls and to the program's services.

#include "quaxelform.h"
#include "quaxelform_p.h"

#include "components/accessibility.h"
#include "components/formcontrols.h"
#include "dialogs/dialogcalls.h"
#include "services/sound.h"
#include "services/systeminfo.h"
#include "services/utility.h"
#include "services/waits.h"
#include "services/x11connection.h"

#include <QCoreApplication>
#include <QDateTime>

QRect TQuaxelForm::fieldGeometry() const
{
    return GameGrid->geometry();
}

QRect TQuaxelForm::previewGeometry() const
{
    return PreviewGrid->geometry();
}

void TQuaxelForm::setText(GameText which, const QString &text)
{
    switch (which) {
    case GameText::LabScore:
        LabScore->setText(text);
        break;
    case GameText::LabLine:
        LabLine->setText(text);
        break;
    case GameText::lablevel:
        lablevel->setText(text);
        break;
    case GameText::lb_bester:
        lb_bester->setText(text);
        m_highScoreTable.fit();
        break;
    case GameText::lb_punkte:
        lb_punkte->setText(text);
        m_highScoreTable.fit();
        break;
    case GameText::btn_pause:
        btn_pause->setCaption(text);
        updateAccessibleState();
        // A pause waits in the game before it returns: told now.
        if (m_game.state().Paused)
            narrate();
        break;
    case GameText::actGerausch:
        btn_gerausch->setCaption(text);
        updateAccessibleState();
        break;
    }
}

void TQuaxelForm::setGameOverVisible(bool visible)
{
    labEnd->setVisible(visible);
    updateAccessibleState();
    if (visible)
        AnnounceAlert(labEnd);
}

void TQuaxelForm::setPreviewVisible(bool visible)
{
    PreviewGrid->setVisible(visible);
    updateAccessibleState();
}

bool TQuaxelForm::isPreviewVisible() const
{
    return PreviewGrid->isVisibleTo(m_client);
}

void TQuaxelForm::invalidateField()
{
    GameGrid->update();
}

void TQuaxelForm::invalidateRect(const QRect &area)
{
    // The field and the preview are opaque children: a repaint of the client area alone
    // would leave them showing what they drew last.
    m_client->update(area);
    for (TPaintBox *box : { GameGrid, PreviewGrid }) {
        const QRect part = area & box->geometry();
        if (!part.isEmpty())
            box->update(part.translated(-box->pos()));
    }
}

void TQuaxelForm::paintNow()
{
    // Widgets ask for their repaint with a request posted to the window; delivered now, it
    // paints every marked area and hands the picture to the X server, and nothing else
    // runs. The flush sends it off before the caller blocks (a tone). The painting used
    // to come after the key handler's keyboard flush; its time still does not count for
    // that flush, so it throws away no key that it kept before.
    const FlushClockStop drawing;
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    FlushX11Requests();
}

void TQuaxelForm::setBackgroundPicture(const QString &name)
{
    // Every new game asks for the first level's picture again: the one on screen stays.
    if (name == m_backgroundName && !m_background.isNull())
        return;
    // Only a picture that decodes completely replaces the old one; otherwise the field
    // is plain blue. The old one goes first, so that two never sit in memory at once.
    m_background = QPixmap();
    m_backgroundName = name;
    const QImage picture = ReadPicture(QStringLiteral(":/jpeg/") + name, "png");
    if (!picture.isNull()) {
        // Scaled to the field once; every paint only copies it. Only the scaled picture
        // is kept.
        m_background
            = QPixmap::fromImage(picture.scaled(GameGrid->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    invalidateField();
}

void TQuaxelForm::postRunGame()
{
    QCoreApplication::postEvent(this, new QEvent(RunGameEvent));
}

void TQuaxelForm::processPendingMessages()
{
    QCoreApplication::processEvents();
}

void TQuaxelForm::processMessagesWhile(const std::function<bool()> &condition)
{
    ProcessMessagesWhile(condition);
}

void TQuaxelForm::waitMs(quint32 ms)
{
    // Every pass of the game loop ends here: a piece landed, rows cleared, a new piece.
    narrate();
    WaitMs(ms);
}

quint32 TQuaxelForm::tickCount() const
{
    return quint32(m_clock.elapsed());
}

quint32 TQuaxelForm::clockSeed() const
{
    return quint32(QDateTime::currentMSecsSinceEpoch());
}

QDate TQuaxelForm::today() const
{
    return QDate::currentDate();
}

// The game asks on every key and at every new game; the monitor answers from the open
// mixer and from a device check a few seconds old, without a sound-server round trip.
bool TQuaxelForm::soundDeviceAvailable()
{
    return m_sound.deviceAvailable();
}

bool TQuaxelForm::soundNotMuted()
{
    return m_sound.notMuted();
}

void TQuaxelForm::playTone(int frequency, int durationMs, int volume)
{
    ::PlayTone(frequency, durationMs, quint8(volume));
}

void TQuaxelForm::HelpMessage(const QString &text)
{
    ::HelpMessage(text);
}

void TQuaxelForm::InfoMessage(const QString &text)
{
    ::InfoMessage(text);
}

void TQuaxelForm::FlushKeyboardMessages()
{
    ::FlushKeyboardMessages();
}

void TQuaxelForm::FitMainWindowToMonitor()
{
    m_fittedToMonitor = true;
    ::FitMainWindowToMonitor();
    // The labels have sized themselves to their scaled fonts; the list's two columns
    // share the scaled room again.
    m_highScoreTable.fit();
}

QString TQuaxelForm::SystemSummary()
{
    return ::SystemSummary();
}

void TQuaxelForm::clickEnde()
{
    bt_ende->click();
}
