/*
 * Draws the small interface pictures: 21 x 21 tool buttons, round green arrow buttons and 16 x 16
 * balloon icons, each on a transparent canvas from blankCanvas. Tool buttons share paintTile and
 * the two shadow helpers, and are returned with their alpha intact. Arrow buttons and balloon
 * icons pass through flattenWithKey at the end, which composes them over the blue they are shown
 * on, so their transparency becomes a single key colour.
 */
#include "glyphs.h"

#include "canvas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

namespace {

// Colours the pictures will be seen on.
const QColor WindowBlue(51, 94, 168); // 0xA85E33 as the window system writes it
const QColor BalloonBlue(58, 110, 165); // 0xA56E3A
// This is the key for the arrow buttons: their transparent surround becomes white, and an arrow
// pixel that flattens to pure white is nudged off it.
const QColor KeyWhite(255, 255, 255);

struct TileColours
{
    QColor top, bottom, border;
};

const TileColours RedTile { QColor(236, 92, 78), QColor(170, 30, 22), QColor(104, 14, 10) };
const TileColours BlueTile { QColor(96, 150, 222), QColor(30, 78, 158), QColor(18, 46, 104) };
const TileColours PaleTile { QColor(234, 242, 253), QColor(186, 208, 242), QColor(112, 142, 196) };

void paintTile(QPainter &p, const TileColours &c)
{
    // The 0.5 offsets put the 1-pixel pen on pixel centres, so the rim covers 0 to 21 in both
    // directions, the whole canvas, with crisp edges.
    const QRectF outer(0.5, 0.5, 20, 20);
    QLinearGradient fill(0, 0, 0, 21);
    fill.setColorAt(0, c.top);
    fill.setColorAt(1, c.bottom);
    p.setPen(QPen(c.border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(outer, 3.5, 3.5);
    // A soft inner bevel: light along the top, fading out towards the bottom.
    QLinearGradient shine(0, 1, 0, 20);
    shine.setColorAt(0, QColor(255, 255, 255, 120));
    shine.setColorAt(0.5, QColor(255, 255, 255, 0));
    // The pen itself is painted with the gradient, so the highlight ring is strongest at the top
    // and fully clear from halfway down.
    p.setPen(QPen(QBrush(shine), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 2.5, 2.5);
}

// Draws `glyph` twice: a soft dark copy one pixel lower, then the glyph itself,
// which keeps a white sign readable on a light part of the tile.
void strokeWithShadow(QPainter &p, const QPainterPath &glyph, double width, const QColor &colour, const QColor &shadow)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shadow, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(glyph.translated(0, 1));
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(glyph);
}

// Filled glyphs get a thin outline in their own colour, which rounds their corners.
void fillWithShadow(QPainter &p, const QPainterPath &glyph, const QColor &colour, const QColor &shadow)
{
    p.setPen(QPen(shadow, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(shadow);
    p.drawPath(glyph.translated(0, 1));
    p.setPen(QPen(colour, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPath(glyph);
}

void paintMail(QPainter &p)
{
    const QColor line(22, 54, 116);
    const QColor paper(255, 255, 255);
    // The opened flap stands up behind the letter.
    QPainterPath flap(QPointF(3.5, 10));
    flap.lineTo(10.5, 3.5);
    flap.lineTo(17.5, 10);
    flap.closeSubpath();
    p.setPen(QPen(line, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(196, 214, 240));
    p.drawPath(flap);
    // The letter, half pulled out, with two lines of writing.
    p.setBrush(paper);
    p.drawRect(QRectF(6.5, 5.5, 8, 8));
    p.setPen(QPen(QColor(120, 150, 200), 1));
    p.drawLine(QPointF(8, 7.5), QPointF(13, 7.5));
    p.drawLine(QPointF(8, 9.5), QPointF(12, 9.5));
    // The pocket in front, folded in a V.
    QPainterPath pocket(QPointF(3.5, 10));
    pocket.lineTo(10.5, 14.5);
    pocket.lineTo(17.5, 10);
    pocket.lineTo(17.5, 16.5);
    pocket.lineTo(3.5, 16.5);
    pocket.closeSubpath();
    QLinearGradient front(0, 10, 0, 17);
    front.setColorAt(0, QColor(250, 252, 255));
    front.setColorAt(1, QColor(222, 232, 248));
    p.setPen(QPen(line, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(front);
    p.drawPath(pocket);
    p.setPen(QPen(QColor(150, 172, 210), 1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 16), QPointF(9, 13));
    p.drawLine(QPointF(16.5, 16), QPointF(12, 13));
}

} // namespace

QImage drawToolButton(ToolGlyph glyph)
{
    QImage image = blankCanvas(21, 21);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor white(255, 255, 255);
    const QColor shadow(0, 0, 40, 80);
    switch (glyph) {
    case ToolGlyph::Power: {
        paintTile(p, RedTile);
        QPainterPath sign;
        // The ring has radius 5.5 and is centred on (10.5, 11). Qt counts angles anticlockwise
        // from three o'clock, so starting at 120 and sweeping 300 degrees ends at 60. That leaves
        // a gap at the top for the bar.
        const QRectF ring(10.5 - 5.5, 11 - 5.5, 11, 11);
        sign.arcMoveTo(ring, 120);
        sign.arcTo(ring, 120, 300);
        sign.moveTo(10.5, 3.5);
        sign.lineTo(10.5, 10);
        strokeWithShadow(p, sign, 2, white, QColor(60, 0, 0, 90));
        break;
    }
    case ToolGlyph::Minimise: {
        paintTile(p, BlueTile);
        QPainterPath triangle(QPointF(5.5, 8));
        triangle.lineTo(15.5, 8);
        triangle.lineTo(10.5, 13.5);
        triangle.closeSubpath();
        fillWithShadow(p, triangle, white, shadow);
        break;
    }
    case ToolGlyph::Mail:
        paintTile(p, BlueTile);
        paintMail(p);
        break;
    case ToolGlyph::Update: {
        paintTile(p, PaleTile);
        // Fetch a new version: an arrow down into a tray.
        const QColor navy(30, 74, 150);
        QPainterPath arrow(QPointF(10.5, 4));
        arrow.lineTo(10.5, 12);
        arrow.moveTo(7, 9);
        arrow.lineTo(10.5, 12.5);
        arrow.lineTo(14, 9);
        arrow.moveTo(5, 13.5);
        arrow.lineTo(5, 16);
        arrow.lineTo(16, 16);
        arrow.lineTo(16, 13.5);
        // On the pale tile the sign is dark, so its shadow is a translucent white copy one pixel
        // lower.
        strokeWithShadow(p, arrow, 1.8, navy, QColor(255, 255, 255, 140));
        break;
    }
    case ToolGlyph::Help: {
        paintTile(p, BlueTile);
        QPainterPath hook;
        // bow is centred on (10.5, 7.5) with radius 3.5. From 160 degrees the arc turns 230
        // degrees clockwise over the top and ends low on the right, and from there the quad curve
        // carries the hook down to y = 13.
        const QRectF bow(7, 4, 7, 7);
        hook.arcMoveTo(bow, 160);
        hook.arcTo(bow, 160, -230);
        hook.quadTo(10.5, 11.2, 10.5, 13);
        strokeWithShadow(p, hook, 2.1, white, shadow);
        QPainterPath dot;
        dot.addEllipse(QPointF(10.5, 16.3), 0.9, 0.9);
        fillWithShadow(p, dot, white, shadow);
        break;
    }
    }
    // Unlike the other pictures here, tool buttons keep their antialiased alpha and are not
    // flattened.
    return image;
}

QImage drawArrowButton(ArrowDirection direction, int size)
{
    QImage art = blankCanvas(size, size);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc radius is fixed at 11.5 whatever size is asked for; size only sets the canvas and
    // its centre c.
    const double c = size / 2.0;
    const double r = 11.5;

    // The centre and focal point lie up and to the left of the disc's middle, so the light appears
    // to fall from the top left.
    QRadialGradient body(QPointF(c - 3.5, c - 4.5), r * 1.5, QPointF(c - 3.5, c - 5));
    body.setColorAt(0, QColor(142, 226, 120));
    body.setColorAt(0.45, QColor(62, 172, 62));
    body.setColorAt(1, QColor(22, 110, 34));
    p.setPen(QPen(QColor(14, 72, 22), 1));
    p.setBrush(body);
    p.drawEllipse(QPointF(c, c), r - 0.5, r - 0.5);

    // Glossy reflection on the upper half.
    QLinearGradient gloss(0, c - r, 0, c);
    gloss.setColorAt(0, QColor(255, 255, 255, 130));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QPointF(c, c - 4.2), r - 3.5, r - 6.5);

    // The arrow, drawn pointing right and turned into place.
    QPolygonF arrow;
    // The points are in arrow-local units: a shaft 4 wide from x = -6 to 0, then a head from y =
    // -5.5 to 5.5 with its tip at x = 6.5.
    arrow << QPointF(-6, -2) << QPointF(0, -2) << QPointF(0, -5.5) << QPointF(6.5, 0) << QPointF(0, 5.5)
          << QPointF(0, 2) << QPointF(-6, 2);
    // Screen y grows downwards, so turning the right-pointing arrow by 90 degrees makes it point
    // down.
    double angle = 0;
    switch (direction) {
    case ArrowDirection::Right:
        angle = 0;
        break;
    case ArrowDirection::Down:
        angle = 90;
        break;
    case ArrowDirection::Left:
        angle = 180;
        break;
    case ArrowDirection::Up:
        angle = 270;
        break;
    }
    // QTransform applies the last call first, so the arrow is moved a quarter unit back along its
    // own axis, then turned, then placed on the centre.
    const QTransform place = QTransform().translate(c, c).rotate(angle).translate(-0.25, 0);
    p.setBrush(QColor(10, 70, 20, 120));
    // The shadow offset is applied after mapping, in screen units, so it falls down and to the
    // right whichever way the arrow points.
    p.drawPolygon(place.map(arrow).translated(0.5, 1));
    p.setBrush(QColor(250, 255, 248));
    // A thin pen in the fill colour fattens the arrow by 0.3 on each side and rounds its joins.
    p.setPen(QPen(QColor(250, 255, 248), 0.6, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.drawPolygon(place.map(arrow));
    p.end();
    // Pixels with alpha under 48 become the white key; the rest are composed over the window blue.
    return flattenWithKey(art, WindowBlue, KeyWhite, 48);
}

QImage drawBalloonIcon(BalloonIcon icon)
{
    QImage art = blankCanvas(16, 16);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(8, 8);
    const QColor white(255, 255, 255);
    const auto disc = [&](const QColor &light, const QColor &dark) {
        QRadialGradient fill(centre + QPointF(-2, -2.5), 9);
        fill.setColorAt(0, light);
        fill.setColorAt(1, dark);
        p.setPen(QPen(white, 1.2));
        p.setBrush(fill);
        // A radius of 6.9 plus half the 1.2 pen reaches 7.5 from (8, 8), so the white rim ends
        // half a pixel inside the 16-pixel canvas.
        p.drawEllipse(centre, 6.9, 6.9);
    };
    switch (icon) {
    case BalloonIcon::Info:
        disc(QColor(120, 184, 255), QColor(22, 84, 196));
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawEllipse(QPointF(8, 4.9), 1.25, 1.25);
        p.drawRoundedRect(QRectF(6.9, 7, 2.2, 5.6), 0.6, 0.6);
        break;
    case BalloonIcon::Error:
        disc(QColor(255, 128, 110), QColor(180, 26, 18));
        p.setPen(QPen(white, 1.9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.4, 5.4), QPointF(10.6, 10.6));
        p.drawLine(QPointF(10.6, 5.4), QPointF(5.4, 10.6));
        break;
    case BalloonIcon::Warning: {
        QPainterPath sign(QPointF(8, 1.3));
        sign.lineTo(14.8, 14);
        sign.lineTo(1.2, 14);
        sign.closeSubpath();
        QLinearGradient fill(0, 1, 0, 14);
        fill.setColorAt(0, QColor(255, 236, 140));
        fill.setColorAt(1, QColor(240, 176, 0));
        p.setPen(QPen(QColor(96, 66, 0), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(fill);
        p.drawPath(sign);
        p.setPen(QPen(QColor(40, 28, 0), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 5.6), QPointF(8, 9.2));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 28, 0));
        p.drawEllipse(QPointF(8, 11.6), 1.0, 1.0);
        break;
    }
    }
    p.end();
    // Key and background are the same blue and the alpha cut is 1. Every pixel with any coverage
    // is blended over that blue, and only fully clear pixels become the key. An icon pixel that
    // lands exactly on that blue is nudged one level off it.
    return flattenWithKey(art, BalloonBlue, BalloonBlue, 1);
}
