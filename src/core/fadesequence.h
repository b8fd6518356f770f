#pragma once

#include <vector>

// The opacities a fade sets, in order (tests and FadeWindow share it).
// Fade in, d = 5, count = 255: 5, 9, ..., 253, 255. Fade out: 251, 247, ..., 3.
std::vector<int> FadeSequence(bool fadeIn, int divider, int count);
