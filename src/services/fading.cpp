#include "fading.h"

#include <QWidget>

void FadeWindow(QWidget *window, bool fadeIn, int divider, int count)
{
    if (!window)
        return;
    // The steps follow each other without handling any message in between, so no other
    // handler runs during a fade. Without a compositor the window system ignores the
    // opacity, but the window still carries it.
    QWidget *topLevel = window->window();
    for (const int opacity : FadeSequence(fadeIn, divider, count))
        topLevel->setWindowOpacity(opacity / 255.0);
}
