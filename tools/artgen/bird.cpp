#include "bird.h"

#include "canvas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

namespace {

const QColor Outline(16, 38, 84);
const QColor WindowBlue(51, 94, 168);

// Paints the bird in its own 57 x 80 coordinate system. `pen` is the outline width
// in those units, so the small logo can ask for a thicker line that survives scaling.
void paintBird(QPainter &p, const BirdPose &pose, double pen, bool detailed)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(Outline, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Feet first: the body overlaps the tops of the legs.
    const auto foot = [&](double x) {
        QPainterPath toes(QPointF(x, 66));
        toes.lineTo(x, 74);
        toes.moveTo(x, 74);
        toes.lineTo(x - 5, 78);
        toes.moveTo(x, 74);
        toes.lineTo(x, 78.5);
        toes.moveTo(x, 74);
        toes.lineTo(x + 5, 78);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Outline, 2.2 + pen * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(toes);
        p.setPen(QPen(QColor(250, 160, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(toes);
    };
    foot(22.5);
    foot(36.5);

    // Tail feathers peeping out behind the body, lower right.
    const auto feather = [&](QPointF at, double angle) {
        p.save();
        p.translate(at);
        p.rotate(angle);
        QLinearGradient shade(0, -3, 0, 3);
        shade.setColorAt(0, QColor(70, 144, 230));
        shade.setColorAt(1, QColor(30, 82, 170));
        p.setPen(outline);
        p.setBrush(shade);
        p.drawEllipse(QPointF(0, 0), 8, 3.2);
        p.restore();
    };
    feather(QPointF(45, 64), 28);
    feather(QPointF(44, 67.5), 52);

    // Head and body as one round silhouette.
    QPainterPath head;
    head.addEllipse(QPointF(29.5, 21), 16, 14);
    QPainterPath body;
    body.addEllipse(QPointF(29.5, 49), 18.5, 21);
    const QPainterPath figure = head.united(body);
    QRadialGradient plumage(QPointF(22, 22), 52, QPointF(20, 18));
    plumage.setColorAt(0, QColor(146, 208, 255));
    plumage.setColorAt(0.5, QColor(72, 156, 238));
    plumage.setColorAt(1, QColor(34, 96, 190));
    p.setPen(outline);
    p.setBrush(plumage);
    p.drawPath(figure);

    // Pale belly.
    QLinearGradient bellyLight(0, 36, 0, 70);
    bellyLight.setColorAt(0, QColor(228, 242, 255));
    bellyLight.setColorAt(1, QColor(176, 208, 244));
    p.setPen(Qt::NoPen);
    p.setBrush(bellyLight);
    p.drawEllipse(QPointF(29.5, 53), 12, 14.5);

    // Wings hang at the sides and lift around the shoulder.
    const auto wing = [&](double side) {
        const QPointF shoulder(29.5 + side * 15.5, 38);
        // Outer edge down to the tip, then back up the inner edge in two feather scallops.
        QPainterPath shape(QPointF(0, 0));
        shape.cubicTo(QPointF(side * 7, 2), QPointF(side * 8, 14), QPointF(side * 4, 22));
        shape.quadTo(QPointF(side * 3.2, 18.5), QPointF(side * 1.2, 18.5));
        shape.quadTo(QPointF(side * 0.8, 14.5), QPointF(-side * 1.4, 13.5));
        shape.cubicTo(QPointF(-side * 3, 9), QPointF(-side * 2, 4), QPointF(0, 0));
        const QTransform turn = QTransform().translate(shoulder.x(), shoulder.y()).rotate(-side * pose.wingLift);
        QLinearGradient plumes(shoulder, shoulder + QPointF(0, 22));
        plumes.setColorAt(0, QColor(74, 150, 236));
        plumes.setColorAt(1, QColor(32, 88, 176));
        p.setPen(outline);
        p.setBrush(plumes);
        p.drawPath(turn.map(shape));
    };
    wing(-1);
    wing(1);

    if (detailed) {
        // Rosy cheeks.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 130, 160, pose.grin ? 150 : 110));
        p.drawEllipse(QPointF(18.5, 25), 3.2, 2.1);
        p.drawEllipse(QPointF(40.5, 25), 3.2, 2.1);
    }

    // Beak: closed it is a rounded wedge; grinning, it opens into a wide smile.
    QLinearGradient beakLight(0, 18, 0, 30);
    beakLight.setColorAt(0, QColor(255, 204, 80));
    beakLight.setColorAt(1, QColor(236, 126, 20));
    if (pose.grin) {
        QPainterPath mouth(QPointF(22.5, 21.5));
        mouth.cubicTo(QPointF(24, 32), QPointF(35, 32), QPointF(36.5, 21.5));
        mouth.closeSubpath();
        p.setPen(outline);
        p.setBrush(beakLight);
        p.drawPath(mouth);
        QPainterPath inside(QPointF(24.5, 22.5));
        inside.cubicTo(QPointF(26, 29.5), QPointF(33, 29.5), QPointF(34.5, 22.5));
        inside.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 28, 44));
        p.drawPath(inside);
        if (detailed) {
            p.setBrush(QColor(240, 110, 120));
            p.drawEllipse(QPointF(29.5, 27.2), 3.2, 1.6);
        }
        QPainterPath upper(QPointF(23, 20.5));
        upper.quadTo(QPointF(29.5, 17.5), QPointF(36, 20.5));
        upper.quadTo(QPointF(29.5, 25.5), QPointF(23, 20.5));
        p.setPen(outline);
        p.setBrush(beakLight);
        p.drawPath(upper);
    } else {
        QPainterPath beak(QPointF(24, 20.5));
        beak.quadTo(QPointF(29.5, 17.5), QPointF(35, 20.5));
        beak.quadTo(QPointF(33, 25), QPointF(29.5, 27.5));
        beak.quadTo(QPointF(26, 25), QPointF(24, 20.5));
        p.setPen(outline);
        p.setBrush(beakLight);
        p.drawPath(beak);
        p.setPen(QPen(QColor(170, 80, 10), pen * 0.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26.5, 22.5), QPointF(32.5, 22.5));
    }

    // The eyes on top of the head, just larger than the live eyes laid over them.
    // The logo has no live eyes, so its painted pupils must carry the look.
    const double pupilRadius = detailed ? 2.4 : 3.6;
    const auto eye = [&](const QRectF &white, QPointF pupil) {
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawEllipse(white);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 44, 80));
        p.drawEllipse(pupil, pupilRadius, pupilRadius);
        p.setBrush(Qt::white);
        p.drawEllipse(pupil + QPointF(-0.8, -0.9), 0.8, 0.8);
    };
    eye(QRectF(16.2, 0.4, 12.6, 17.8), QPointF(23.5, 10.5));
    eye(QRectF(29.4, 0.4, 12.8, 17.8), QPointF(35.5, 10.5));
}

} // namespace

QImage drawGreetingBird(const BirdPose &pose)
{
    QImage art = blankCanvas(57, 80);
    QPainter p(&art);
    paintBird(p, pose, 1.3, true);
    p.end();
    return hardenAlpha(art, Outline, 110);
}

QImage drawLogoBird(const BirdPose &pose)
{
    QImage art = blankCanvas(23, 32);
    QPainter p(&art);
    p.translate(-0.05, 0);
    p.scale(0.4, 0.4);
    paintBird(p, pose, 2.6, false);
    p.end();
    return hardenAlpha(art, WindowBlue, 40);
}
