// The main window's title timer: the running title and what is looked after at each of its ticks.

#include "quaxelform.h"

#include "components/formcontrols.h"
#include "core/shellrules.h"
#include "titlescroller.h"

#include <QScreen>

QString TQuaxelForm::ScrollTitle() const
{
    return t_kopf->title();
}

void TQuaxelForm::t_kopfTimer()
{
    btn_gerausch->setVisible(m_sound.deviceAvailable() && m_sound.notMuted());
    setWindowTitle(t_kopf->title());
    t_kopf->advance();
    if (!(windowState() & Qt::WindowMinimized) && isVisible()) {
        const QRect desktop = screen() ? screen()->virtualGeometry() : QRect();
        const QPoint place = KeepOnDesktop(frameGeometry(), desktop);
        if (!desktop.isEmpty() && place != frameGeometry().topLeft())
            move(place);
    }
}
