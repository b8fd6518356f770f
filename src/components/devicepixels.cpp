/*
 * Maps logical rectangles onto whole device pixels and paints frames, fills and bevel edges there.
 * A DevicePixelGrid is taken from the painter's device transform: its horizontal scale and where
 * the logical origin lands. Its x, y, lineWidth and outline turn logical edges into device columns
 * and rows, and ringSides builds on outline. The drawing functions compute device rectangles
 * first, then paint them with the painter's transform undone, so those rectangles are used as
 * device pixels.
 */
#include "devicepixels.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A hair above a whole number still counts as that number: 1.75 x 4 may come out as
// 6.9999999 on the way through a transform.
constexpr qreal Tolerance = 1e-6;

// Rounds halves up: at scale 1.75, logical edge 2 lies at 3.5 and goes to 4, while edge 3 lies at
// 5.25 and goes to 5.
int nearestEdge(qreal device)
{
    return int(std::floor(device + 0.5 + Tolerance));
}

// Runs a paint job in device pixels: the painter's transform is undone for its duration.
template <typename Paint> void inDevicePixels(QPainter &painter, Paint paint)
{
    painter.save();
    // The new world transform cancels the device transform, so coordinates given while paint runs
    // are device pixels; restore brings the old transform back.
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    paint();
    painter.restore();
}

} // namespace

DevicePixelGrid::DevicePixelGrid(qreal scale, QPointF origin)
    : m_scale(scale)
    , m_origin(origin)
{ }

DevicePixelGrid::DevicePixelGrid(const QPainter &painter)
    : DevicePixelGrid(painter.deviceTransform().m11(), painter.deviceTransform().map(QPointF(0, 0)))
{ }

int DevicePixelGrid::x(int logicalX) const
{
    return nearestEdge(m_origin.x() + logicalX * m_scale);
}

int DevicePixelGrid::y(int logicalY) const
{
    return nearestEdge(m_origin.y() + logicalY * m_scale);
}

int DevicePixelGrid::lineWidth(int logicalWidth) const
{
    return std::max(1, int(std::floor(logicalWidth * m_scale + Tolerance)));
}

QRect DevicePixelGrid::outline(const QRect &logical, PixelFit fit) const
{
    const QPoint topLeft(x(logical.left()), y(logical.top()));
    // At scale 1.75, logical columns 0 to 3 end at device column 6 here, since the edge after
    // column 3 lies at 7; Shared with a one-pixel line ends them at 5, where column 3 starts.
    if (fit == PixelFit::Flush)
        return QRect(topLeft, QPoint(x(logical.right() + 1) - 1, y(logical.bottom() + 1) - 1));
    const int line = lineWidth();
    return QRect(topLeft, QPoint(x(logical.right()) + line - 1, y(logical.bottom()) + line - 1));
}

std::array<QRect, 4> DevicePixelGrid::ringSides(const QRect &logical, int ring, int logicalWidth, PixelFit fit) const
{
    const int width = lineWidth(logicalWidth);
    const QRect box = outline(logical, fit).adjusted(ring * width, ring * width, -ring * width, -ring * width);
    std::array<QRect, 4> sides;
    sides[Left] = QRect(box.left(), box.top(), width, box.height());
    sides[Top] = QRect(box.left(), box.top(), box.width(), width);
    sides[Right] = QRect(box.right() + 1 - width, box.top(), width, box.height());
    sides[Bottom] = QRect(box.left(), box.bottom() + 1 - width, box.width(), width);
    // Clipping to the ring's box keeps each side inside it where the box is narrower than the line
    // width.
    for (QRect &side : sides)
        side = side.intersected(box);
    return sides;
}

void DrawPixelFrame(QPainter &painter, const QRect &rect, const QColor &colour, int logicalWidth, PixelFit fit)
{
    const std::array<QRect, 4> sides = DevicePixelGrid(painter).ringSides(rect, 0, logicalWidth, fit);
    inDevicePixels(painter, [&] {
        for (const QRect &side : sides)
            painter.fillRect(side, colour);
    });
}

void FillPixelRect(QPainter &painter, const QRect &rect, const QBrush &brush)
{
    // Filled in logical pixels, so that a gradient keeps its logical coordinates; the
    // device rectangle carried back lands on whole device pixels again.
    const QRect area = DevicePixelGrid(painter).outline(rect);
    painter.fillRect(painter.deviceTransform().inverted().mapRect(QRectF(area)), brush);
}

void DrawPixelEdge(
    QPainter &painter, const QRect &rect, int ring, const QColor &topLeft, const QColor &bottomRight, PixelFit fit)
{
    using S = DevicePixelGrid::Side;
    const std::array<QRect, 4> sides = DevicePixelGrid(painter).ringSides(rect, ring, 1, fit);
    inDevicePixels(painter, [&] {
        painter.fillRect(sides[S::Left], topLeft);
        painter.fillRect(sides[S::Top], topLeft);
        painter.fillRect(sides[S::Right], bottomRight);
        painter.fillRect(sides[S::Bottom], bottomRight);
    });
}
