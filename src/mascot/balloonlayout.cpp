/*
 * Computes a balloon's geometry without any widgets. LayOutBalloon turns label sizes into part
 * positions, the window size and the offset from the arrow tip to the window's corner.
 * PlaceBalloon tries that layout for the wanted position and its mirror images, clamped into the
 * screen area. BalloonShape builds the window region from a rounded body and a triangle, and
 * BalloonOutline takes its one-pixel rim.
 */
#include "balloonlayout.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int ArrowBand = 20; // height of the arrow's band above or below the body
constexpr int CornerDiameter = 7;

bool ArrowOnTop(TBalloonPosition position)
{
    return position == blnArrowBottomLeft || position == blnArrowBottomRight;
}

bool ArrowNearRightEnd(TBalloonPosition position)
{
    return position == blnArrowTopLeft || position == blnArrowBottomLeft;
}

// A rectangle whose corners are cut to quarter ellipses of the given diameter, row by
// row: a pixel belongs to it when its centre lies inside.
QRegion RoundedRect(const QRect &r, int diameter)
{
    QRegion region;
    const double radius = diameter / 2.0;
    // Each corner takes diameter/2 + 1 rows (4 for 7), but never more than half the height, so the
    // top and bottom corner bands cannot overlap.
    const int cornerRows = std::min(diameter / 2 + 1, r.height() / 2);
    region += r.adjusted(0, cornerRows, 0, -cornerRows);
    for (int i = 0; i < cornerRows; ++i) {
        const double dy = radius - (i + 0.5);
        const double dx = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        // Pixel-centre test: for diameter 7, rows 0 to 3 get insets 2, 1, 0, 0 (row 0: dy 3, dx
        // about 1.80, ceil(1.20) = 2).
        const int inset = std::max(0, int(std::ceil(radius - dx - 0.5)));
        const int width = r.width() - 2 * inset;
        if (width <= 0)
            continue;
        region += QRect(r.left() + inset, r.top() + i, width, 1);
        region += QRect(r.left() + inset, r.bottom() - i, width, 1);
    }
    return region;
}

} // namespace

BalloonLayout LayOutBalloon(QSize titleSize, QSize textSize, bool titleBlank, TBalloonPosition position)
{
    const bool onTop = ArrowOnTop(position);
    BalloonLayout layout;
    layout.titlePos = { 34, onTop ? 12 + ArrowBand : 12 };
    layout.iconPos = { 10, onTop ? 10 + ArrowBand : 10 };
    layout.showIcon = !titleBlank;
    // A blank title gives its line to the text, which then starts at y 12 (32 with the arrow on
    // top).
    const int textTop = titleBlank ? layout.titlePos.y() : layout.titlePos.y() + titleSize.height() + 8;
    layout.textPos = { 10, textTop };
    // Title 100 x 15 and text 200 x 30 with the arrow below (blnArrowTopLeft): text at y 35,
    // height 35 + 30 + 10 + 20 = 95, width max(134, 210) + 10 = 220.
    const int height = textTop + textSize.height() + 10 + (onTop ? 0 : ArrowBand);
    const int width = std::max(layout.titlePos.x() + titleSize.width(), layout.textPos.x() + textSize.width()) + 10;
    layout.size = { width, height };
    // With the numbers above, the offset is (-200, -95), so the tip lies at window pixel (200,
    // 95), the triangle's point (w - 20, h). With the arrow on top it lies at y 2.
    const int left = ArrowNearRightEnd(position) ? -(width - 20) : -20;
    const int top = onTop ? -2 : -height;
    layout.offset = { left, top };
    return layout;
}

BalloonPlacement PlaceBalloon(
    QPoint tip, QSize titleSize, QSize textSize, bool titleBlank, TBalloonPosition wanted, const QRect &area)
{
    // The mirror images, in the order they are tried: the position itself, upside down,
    // the other way across, both.
    auto upsideDown = [](TBalloonPosition p) {
        switch (p) {
        case blnArrowTopLeft:
            return blnArrowBottomLeft;
        case blnArrowTopRight:
            return blnArrowBottomRight;
        case blnArrowBottomLeft:
            return blnArrowTopLeft;
        case blnArrowBottomRight:
            break;
        }
        return blnArrowTopRight;
    };
    auto across = [](TBalloonPosition p) {
        switch (p) {
        case blnArrowTopLeft:
            return blnArrowTopRight;
        case blnArrowTopRight:
            return blnArrowTopLeft;
        case blnArrowBottomLeft:
            return blnArrowBottomRight;
        case blnArrowBottomRight:
            break;
        }
        return blnArrowBottomLeft;
    };
    const TBalloonPosition tried[] = { wanted, upsideDown(wanted), across(wanted), upsideDown(across(wanted)) };
    std::optional<BalloonPlacement> best;
    int bestMove = 0;
    for (TBalloonPosition position : tried) {
        const BalloonLayout layout = LayOutBalloon(titleSize, textSize, titleBlank, position);
        const QPoint placed = tip + layout.offset;
        // With no area there are no bounds, so the first try, the wanted position, is returned
        // unmoved.
        if (area.isEmpty())
            return { position, layout, placed };
        // The max comes last, so a balloon wider or taller than the area is pinned to the area's
        // left or top edge.
        const QPoint inside(std::max(area.left(), std::min(placed.x(), area.right() + 1 - layout.size.width())),
            std::max(area.top(), std::min(placed.y(), area.bottom() + 1 - layout.size.height())));
        const int move = (inside - placed).manhattanLength();
        // Strictly less: on equal moves the earlier of the four tries is kept.
        if (!best || move < bestMove) {
            best = BalloonPlacement { position, layout, inside };
            bestMove = move;
        }
        if (move == 0)
            break;
    }
    return *best;
}

QRegion BalloonShape(QSize size, TBalloonPosition position)
{
    const int w = size.width();
    const int h = size.height();
    const bool onTop = ArrowOnTop(position);
    // The body leaves 18 rows for the arrow below it, or starts at row 22 under it;
    // the triangle's base reaches two rows into the body, so the two always join.
    const QRect body = onTop ? QRect(0, 22, w, h - 22) : QRect(0, 0, w, h - 18);
    QPolygon triangle;
    switch (position) {
    case blnArrowTopLeft:
        triangle << QPoint(w - 40, h - 20) << QPoint(w - 20, h) << QPoint(w - 20, h - 20);
        break;
    case blnArrowTopRight:
        triangle << QPoint(20, h - 20) << QPoint(20, h) << QPoint(40, h - 20);
        break;
    case blnArrowBottomLeft:
        triangle << QPoint(w - 20, 2) << QPoint(w - 20, 22) << QPoint(w - 40, 22);
        break;
    case blnArrowBottomRight:
        triangle << QPoint(20, 2) << QPoint(20, 22) << QPoint(40, 22);
        break;
    }
    return RoundedRect(body, CornerDiameter) + QRegion(triangle, Qt::WindingFill);
}

QRegion BalloonOutline(const QRegion &shape)
{
    // A pixel is inner when its four neighbours all lie in the shape. Removing those pixels leaves
    // the rim that the paint code fills white.
    const QRegion inner
        = shape & shape.translated(1, 0) & shape.translated(-1, 0) & shape.translated(0, 1) & shape.translated(0, -1);
    return shape - inner;
}
