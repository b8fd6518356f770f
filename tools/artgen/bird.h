#pragma once

#include <QImage>

// The mascot, a round blue bird standing on orange feet, with two big eyes on top
// of its head. The same drawing serves the greeting window and the small logo.
struct BirdPose
{
    bool grin = false; // beak wide open in a smile, as if speaking
    double wingLift = 0.0; // degrees the wings are raised from hanging
};

// One frame of the greeting bird, 57 x 80. The eyes lie exactly where the live
// eyes of the greeting window are laid over them; the edge is hard (GIF keeps one
// bit of transparency) and dark, so it looks clean on any desktop.
QImage drawGreetingBird(const BirdPose &pose);

// One frame of the 23 x 32 logo; its edge is blended with the window's blue, the
// only colour it is ever seen on.
QImage drawLogoBird(const BirdPose &pose);
