#pragma once

#include <QImage>

// The four playing-field backgrounds, 203 x 403 pixels each. They sit behind
// brightly coloured blocks, so they stay dark, calm and of moderate contrast.
inline constexpr int BackgroundWidth = 203;
inline constexpr int BackgroundHeight = 403;

QImage drawNightSky(); // level 1: starry night over sleeping hills
QImage drawUnderwater(); // level 2: light rays, kelp and bubbles in deep water
QImage drawDuskMountains(); // level 3: mountain ranges after sunset
QImage drawChristmasNight(); // December: snowy night, fir trees, a lit cottage, the star
