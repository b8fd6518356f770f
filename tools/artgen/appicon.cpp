#include "appicon.h"

#include "canvas.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The icon is a field of 8 x 8 cells; every size is a multiple of 8.
constexpr int Cells = 8;

const QColor WindowBlue(0x33, 0x5E, 0xA8);
const QColor Aqua(0x00, 0xFF, 0xFF);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor Fuchsia(0xFF, 0x00, 0xFF);
const QColor Red(0xFF, 0x00, 0x00);
const QColor Teal(0x00, 0x80, 0x80);
const QColor SkyBlue(0xA6, 0xCA, 0xF0);

struct Block
{
    int col, row;
    QColor colour;
};

// Row 0 is the top. The falling T leaves one cell open above the stack's gap, where
// it will land.
const Block Blocks[] = {
    // the falling piece
    { 2, 1, Yellow },
    { 3, 1, Yellow },
    { 4, 1, Yellow },
    { 3, 2, Yellow },
    // the stack, its gap below the piece's stem
    { 0, 5, Red },
    { 7, 5, Aqua },
    { 0, 6, Red },
    { 1, 6, Red },
    { 5, 6, Fuchsia },
    { 6, 6, Aqua },
    { 7, 6, Aqua },
    { 0, 7, Blue },
    { 1, 7, Teal },
    { 2, 7, Teal },
    { 4, 7, SkyBlue },
    { 5, 7, Fuchsia },
    { 6, 7, Fuchsia },
    { 7, 7, Blue },
};

void drawBlock(QPainter &p, const QRect &r, const QColor &colour)
{
    p.fillRect(r, colour);
    const int cell = r.width();
    if (cell < 4)
        return;
    // A raised edge as on the game's own blocks: light above and left, dark below
    // and right, one pixel wide up to 16 pixels a cell, then wider.
    const int edge = cell >= 32 ? 3 : cell >= 16 ? 2 : 1;
    const QColor light = mix(colour, Qt::white, 0.55);
    const QColor dark = mix(colour, Qt::black, 0.45);
    p.fillRect(QRect(r.left(), r.top(), cell, edge), light);
    p.fillRect(QRect(r.left(), r.top(), edge, cell), light);
    p.fillRect(QRect(r.left(), r.bottom() - edge + 1, cell, edge), dark);
    p.fillRect(QRect(r.right() - edge + 1, r.top() + edge, edge, cell - edge), dark);
}

} // namespace

QImage drawAppIcon(int size)
{
    QImage image = blankCanvas(size, size);
    const int cell = size / Cells;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, size >= 32);

    QPainterPath tile;
    const qreal radius = size >= 32 ? size / 8.0 : 0.0;
    tile.addRoundedRect(QRectF(0, 0, size, size), radius, radius);
    p.fillPath(tile, WindowBlue);
    // The blocks stay inside the rounded corners.
    p.setClipPath(tile);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const Block &b : Blocks)
        drawBlock(p, QRect(b.col * cell, b.row * cell, cell, cell), b.colour);
    if (size >= 32) {
        // A thin darker rim, so the tile holds against a dark blue panel too.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setClipping(false);
        const qreal inset = 0.5;
        QPainterPath rim;
        rim.addRoundedRect(QRectF(inset, inset, size - 2 * inset, size - 2 * inset), radius, radius);
        p.setPen(QPen(mix(WindowBlue, Qt::black, 0.5), 1.0));
        p.drawPath(rim);
    }
    return image;
}
