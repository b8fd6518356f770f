/*
 * A child QTimer set to IntervalMs is forwarded as tick(); advance() replaces the stored title
 * with RotateTitle's result, while start() and stop() switch the timer.
 */
#include "titlescroller.h"

#include "core/shellrules.h"

#include <QTimer>

TitleScroller::TitleScroller(const QString &title, QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_title(title)
{
    m_timer->setInterval(IntervalMs);
    connect(m_timer, &QTimer::timeout, this, &TitleScroller::tick);
}

void TitleScroller::advance()
{
    m_title = RotateTitle(m_title);
}

void TitleScroller::start()
{
    m_timer->start();
}

void TitleScroller::stop()
{
    m_timer->stop();
}
