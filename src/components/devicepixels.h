#pragma once

#include <QBrush>
#include <QColor>
#include <QPointF>
#include <QRect>

#include <array>

class QPainter;

// Thin lines that stay whole on a screen of any scale.
//
// At a fractional scale (1.25, 1.5, 1.75) one logical pixel covers one device pixel here
// and two there. A 1-pixel line drawn in logical pixels then comes out one or two device
// pixels wide, or not at all where the line falls on the edge of a control that is
// clipped to its own device pixels. Lines drawn through here are laid on whole device
// pixels instead:
// - every logical edge goes to the device pixel edge where Qt's own fills put it
//   (rounded to the nearest, halves up), counted from the window's origin, so a line
//   shared by two neighbouring controls lands on the same device pixels for both;
// - a line of w logical pixels is w x scale device pixels wide, rounded down, never
//   less than one, and lies at the start of the device pixels of its logical pixels,
//   so it never reaches past the control's own device pixels;
// - the rings of a frame or bevel lie side by side in device pixels, the outermost at
//   the control's edge, so two rings never leave a gap or overlap.
//
// Where a logical pixel covers more device pixels than its line takes, the line lies at
// the start of them (PixelFit::Shared): two frames that share a line then draw it on the
// same device pixels. A frame that shares no line with another, such as the edge of a
// button or of a window, lies flush with the end of the control's device pixels instead
// (PixelFit::Flush): no sliver of the control's fill shows outside its right or bottom
// line.
enum class PixelFit { Shared, Flush };

// Where a painter's logical pixels lie in device pixels: a scale and the device position
// of the logical origin. Only scales and translations are handled, which is what the
// windows of this program paint with.
class DevicePixelGrid
{
public:
    DevicePixelGrid(qreal scale, QPointF origin);
    // The grid of the painter as it stands (its device transform).
    explicit DevicePixelGrid(const QPainter &painter);

    qreal scale() const { return m_scale; }
    // The device column and row of a logical pixel edge.
    int x(int logicalX) const;
    int y(int logicalY) const;
    // Device pixels of a line the given number of logical pixels wide.
    int lineWidth(int logicalWidth = 1) const;
    // The device rectangle of a logical rectangle's outline: from the device edge of its
    // left and top to the end of the line of its last column and row (Shared), or to
    // the device edge after them (Flush).
    QRect outline(const QRect &logical, PixelFit fit = PixelFit::Shared) const;

    enum Side { Left, Top, Right, Bottom };
    // The four sides of ring `ring` (0 at the edge) of a logical rectangle, each ring
    // `logicalWidth` logical pixels wide, in device pixels, indexed by Side. The left and
    // right sides run the full height of the ring, the top and bottom the full width.
    std::array<QRect, 4> ringSides(
        const QRect &logical, int ring = 0, int logicalWidth = 1, PixelFit fit = PixelFit::Shared) const;

private:
    qreal m_scale;
    QPointF m_origin;
};

// Draws the outline of a logical rectangle, `logicalWidth` pixels wide, on whole device
// pixels: a closed frame at any scale.
void DrawPixelFrame(
    QPainter &painter, const QRect &rect, const QColor &colour, int logicalWidth = 1, PixelFit fit = PixelFit::Shared);

// Fills a logical rectangle up to the outer edge of its shared outline
// (DevicePixelGrid::outline), so that a fill and the frame drawn around it end on the
// same device pixels.
void FillPixelRect(QPainter &painter, const QRect &rect, const QBrush &brush);

// Draws ring `ring` (0 at the edge) of a 3-D edge around a logical rectangle, one logical
// pixel wide: the left and top sides in one colour, the right and bottom sides in the
// other, which also takes the two corners where they meet.
void DrawPixelEdge(QPainter &painter, const QRect &rect, int ring, const QColor &topLeft, const QColor &bottomRight,
    PixelFit fit = PixelFit::Shared);
