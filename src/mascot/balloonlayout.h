#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstdint>

// On which side of the arrow tip the balloon lies; the arrow sits at the opposite edge.
enum TBalloonPosition : std::uint8_t {
    blnArrowTopLeft, // balloon above and left of the tip, arrow at the bottom near the right end
    blnArrowTopRight, // above and right, arrow at the bottom near the left end
    blnArrowBottomLeft, // below and left, arrow on top near the right end
    blnArrowBottomRight, // below and right, arrow on top near the left end
};

// The icon beside a balloon's title.
enum TBalloonType : std::uint8_t { blnInfo, blnError, blnWarning };

// Where a balloon's parts go, in window pixels, and where the window goes relative
// to the arrow tip.
struct BalloonLayout
{
    QPoint titlePos;
    QPoint textPos;
    QPoint iconPos;
    bool showIcon = false; // only beside a title that is not blank
    QSize size; // the whole window: the rounded body and the arrow's 20-pixel band
    QPoint offset; // the window's top left minus the arrow tip
};

// Lays a balloon out around its title and text, given the sizes their labels take
// for their text. A blank title takes no line: the text moves up to its place.
BalloonLayout LayOutBalloon(QSize titleSize, QSize textSize, bool titleBlank, TBalloonPosition position);

// Where a balloon goes on the screen, and which way round.
struct BalloonPlacement
{
    TBalloonPosition position;
    BalloonLayout layout; // laid out for that position
    QPoint topLeft; // the window's top left on the screen
};

// Places a balloon whose arrow tip should touch `tip` so that it lies inside `area`
// (the screen's available area; an empty area sets no bounds). The position asked for
// when its balloon fits there; otherwise the first of its mirror images that fits, the
// arrow still on the tip: upside down first (arrow on the other edge), then the other
// way across, then both. When none fits, the one that fits after the shortest move,
// moved into the area (to its top left edge where the balloon is larger than the area);
// its arrow then points near the tip.
BalloonPlacement PlaceBalloon(
    QPoint tip, QSize titleSize, QSize textSize, bool titleBlank, TBalloonPosition wanted, const QRect &area);

// The window shape: a rectangle with 7 x 7 rounded corners and the arrow, a
// right-angled 20 x 20 triangle whose upright side stands on the tip's column.
QRegion BalloonShape(QSize size, TBalloonPosition position);

// The pixels of a shape that touch its outside (to the left, right, top or bottom):
// the 1-pixel outline drawn along the inside of the shape.
QRegion BalloonOutline(const QRegion &shape);
