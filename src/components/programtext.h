#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// Text in the program's fonts, drawn the way a plain 96-dpi screen shows it on a screen
// of any scale. Every control that shows the bitmap face "MS Sans Serif" draws through
// here, so its bold and its size look the same everywhere.
//
// Two things the text engine does not do for a bitmap face:
// - bold: the face has no bold strokes, so the text is drawn twice, one pixel apart, the
//   way the window system emboldens such faces (ProgramFont leaves room for that pixel);
// - scaling: the face has strikes at fixed pixel sizes only, and on a scaled screen the
//   engine would draw the 13-pixel strike in device pixels, tiny letters on logical
//   advances. The text is drawn at scale 1 and enlarged instead: pixel for pixel at whole
//   scales, smoothed from the next whole scale at fractional ones.
// Other faces are drawn as the text engine draws them.

// Draws text like QPainter::drawText(rect, flags, text), in the painter's font and pen
// colour; rect is in the painter's logical pixels.
void DrawProgramText(QPainter &painter, const QRect &rect, int flags, const QString &text);

// The scale-1 picture of a bitmap face's text enlarged for a device with the given pixel
// ratio: whole ratios repeat each pixel, fractional ones are smoothed down from the next
// whole ratio so strokes stay even. The result measures image size x ratio, rounded.
QImage EnlargedText(const QImage &image, qreal devicePixelRatio);
