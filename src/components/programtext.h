#pragma once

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
//   advances, and a strike enlarged pixel for pixel looks blocky beside smooth text.
//   On a screen of any scale but 1 the text is laid out in the bitmap face, exactly as
//   at scale 1 (lines, alignment, the advance of every character, underlined letters),
//   and each character is drawn in the face's outline successor, centred on the advance
//   the bitmap character has, at a size whose letters cover as much as the strike's:
//   the same layout, drawn at the screen's resolution.
// Other faces are drawn as the text engine draws them.

// Draws text like QPainter::drawText(rect, flags, text), in the painter's font and pen
// colour; rect is in the painter's logical pixels.
void DrawProgramText(QPainter &painter, const QRect &rect, int flags, const QString &text);
