#include "dialogplacement.h"

#include "services/utility.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint CentredPos(const QRect &area, const QSize &size, bool clampAtZero)
{
    QPoint pos(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
    if (clampAtZero) {
        pos.setX(qMax(pos.x(), 0));
        pos.setY(qMax(pos.y(), 0));
    }
    return pos;
}

QPoint DialogPos(const QSize &size)
{
    if (const QWidget *main = MainWindow(); main && main->isVisible())
        return CentredPos(main->frameGeometry(), size, true);
    const QScreen *screen = QGuiApplication::primaryScreen();
    return CentredPos(screen ? screen->geometry() : QRect(), size, false);
}

QWidget *DialogOwner()
{
    // A modal window that is up stays in front of every other: a dialog from it (or
    // from beneath it) goes in front of it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    QWidget *main = MainWindow();
    return main && main->isVisible() ? main : nullptr;
}
