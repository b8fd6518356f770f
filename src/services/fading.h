#pragma once

#include <vector>

class QWidget;

// Fades a top-level window in or out by stepping its opacity (0..255): the values of
// FadeSequence are applied in order, with no messages handled in between. Where a
// compositor shows the opacity the fade lasts about 200 ms; elsewhere it is instant. On
// a platform without window opacity it does nothing at all.
void FadeWindow(QWidget *window, bool fadeIn, int divider, int count);

// The opacities a fade sets, in order (pure; tests and FadeWindow share it).
// Fade in, d = 5, count = 255: 5, 9, ..., 253, 255. Fade out: 251, 247, ..., 3.
std::vector<int> FadeSequence(bool fadeIn, int divider, int count);
