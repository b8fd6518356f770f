#pragma once

class QWidget;

// Fades a top-level window in or out by stepping its opacity (0..255): the values of
// FadeSequence are applied in order, with no messages handled in between. Where a
// compositor shows the opacity the fade lasts about 200 ms; elsewhere it is instant. On
// a platform without window opacity it does nothing at all.
void FadeWindow(QWidget *window, bool fadeIn, int divider, int count);
