#include "hintballoonwatcher.h"

#include "core/texttrim.h"
#include "mascot/balloon.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

HintBalloonWatcher::HintBalloonWatcher(QWidget *logo, QObject *parent)
    : QObject(parent)
    , m_logo(logo)
{
    b_hint = new TBalloonControl(this);
    b_hint->Text = QStringList { tr("Hallo!") };

    // Entering a widget sends Leave to the widgets left behind and Enter to every
    // widget on the way in; the hint is read once that burst is over.
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(0);
    connect(m_settle, &QTimer::timeout, this, &HintBalloonWatcher::ShowHintBalloon);
    qApp->installEventFilter(this);
}

HintBalloonWatcher::~HintBalloonWatcher()
{
    qApp->removeEventFilter(this);
}

QString HintBalloonWatcher::HintOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QString hint = w->property("hint").toString();
        if (!hint.isEmpty())
            return hint;
        if (!w->toolTip().isEmpty())
            return w->toolTip();
    }
    return {};
}

bool HintBalloonWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Once the window has begun to close (it may still fade out, or wait for the game to
    // stop), no hint opens any more, and the one that is open goes with it.
    if (event->type() == QEvent::Close && m_logo && watched == m_logo->window()) {
        m_closing = true;
        m_settle->stop();
        for (TBalloon *balloon : OpenBalloons())
            balloon->close();
        return false;
    }
    if (m_closing)
        return false;
    if (event->type() != QEvent::Enter && event->type() != QEvent::Leave)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    if (event->type() == QEvent::Enter)
        m_underMouse = widget;
    else if (m_underMouse == widget || !m_underMouse)
        m_underMouse = widget->isWindow() ? nullptr : widget->parentWidget();
    m_settle->start();
    return false;
}

void HintBalloonWatcher::ShowHintBalloon()
{
    const QString hint = HintOf(m_underMouse);
    if (hint == m_hint)
        return;
    m_hint = hint;
    // Nobody reads a hint beside a window that is not on the screen.
    if (TrimmedText(hint).size() <= 3 || !m_logo || m_closing || !m_logo->window()->isVisible()
        || m_logo->window()->isMinimized())
        return;
    m_logo->update();
    b_hint->CloseAllBalloons();
    // Closing the old balloons runs the event loop: the window may have begun to close.
    if (!m_logo || m_closing)
        return;
    b_hint->Duration = 2;
    b_hint->Text[0] = hint;
    b_hint->Position = blnArrowTopRight;
    b_hint->Owner = m_logo->window();
    // The logo's place in the client area plus the window's place on the screen (the
    // window's outer edge: its 1-pixel border puts the tip one pixel left of and above
    // the logo's own corner).
    const QWidget *window = m_logo->window();
    b_hint->PixelCoordinateX = m_logo->x() + window->x() + m_logo->width();
    b_hint->PixelCoordinateY = m_logo->y() + window->y() - 2;
    b_hint->ShowBalloon();
}
