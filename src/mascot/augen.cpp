#include "mascot/augen.h"

#include "components/shader.h"

#include <QCursor>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int PollIntervalMs = 100;
constexpr QSize NewControlSize(100, 100);
constexpr quint32 OutlineGrey = 0x808080;

int sign(double v)
{
    return (v > 0) - (v < 0);
}

// The ellipse Qt draws without antialiasing for an outline 1 logical pixel wide that
// should cover exactly the pixels of the half-open box. At ratio 1 Qt's aliased integer
// rectangle does (it strokes to the right of and below the path); on a scaled device the
// path must run through the middle of the border pixels instead, or the outline spills
// one device pixel out at the bottom and right and leaves one uncovered at the top.
QRectF outlinePath(const QRect &box, qreal ratio)
{
    if (ratio == 1.0)
        return QRectF(box.x(), box.y(), box.width() - 1, box.height() - 1);
    return QRectF(box.x() + 0.5, box.y() + 0.5, box.width() - 1, box.height() - 1);
}

QPoint defaultCursorPos()
{
    return QCursor::pos();
}

} // namespace

EyeGeometry EyeGeometryFor(QSize size)
{
    const int w = size.width();
    const int h = size.height();
    EyeGeometry g;
    g.leftEyeRight = w / 2 - 1;
    g.rightEyeLeft = w / 2 + 1;
    g.leftEye = QRect(0, 0, g.leftEyeRight, h);
    g.rightEye = QRect(g.rightEyeLeft, 0, w - g.rightEyeLeft, h);
    g.centreX = { w / 4, g.rightEyeLeft + w / 4 };
    g.centreY = h / 2.0;
    g.pupilRadius = (w > 10 && h > 10) ? (w + h) / 20 : 1;
    g.pupilMargin = int(g.pupilRadius * 1.175);
    g.rangeA = std::max(0.0, g.leftEyeRight / 2.0 - g.pupilMargin);
    g.rangeB = std::max(0.0, h / 2.0 - g.pupilMargin);
    return g;
}

QPoint PupilPosition(const EyeGeometry &geometry, QPoint clientOrigin, int eye, QPoint cursor)
{
    const double a = geometry.rangeA;
    const double b = geometry.rangeB;
    const double mx = cursor.x();
    const double my = cursor.y();
    const double ex = double(clientOrigin.x()) + geometry.centreX[eye == 0 ? 0 : 1];
    const double ey = double(clientOrigin.y()) + geometry.centreY;
    const double dx = mx - ex;
    const double dy = my - ey;

    double x;
    double y;
    if (dx != 0 && dy != 0) {
        // The direction towards the pointer as a unit vector: its cosine and sine.
        const double distance = std::sqrt(dx * dx + dy * dy);
        const double c = dx / distance;
        const double s = dy / distance;
        // The range's radius in that direction; a range squeezed to a point has none.
        const double across = std::sqrt((b * c) * (b * c) + (a * s) * (a * s));
        const double r = across > 0 ? a * b / across : 0.0;
        if (distance > r) {
            x = ex + r * c;
            y = ey + r * s;
        } else {
            x = mx;
            y = my;
        }
    } else {
        x = std::abs(dx) < a ? mx : ex + sign(dx) * a;
        y = std::abs(dy) < b ? my : ey + sign(dy) * b;
    }
    // The conversion truncates towards zero, also left of and above the primary screen.
    return QPoint(int(x), int(y));
}

TCustomAugen::TCustomAugen(QWidget *parent)
    : QWidget(parent)
    , m_cursorSource(defaultCursorPos)
{
    resize(NewControlSize);
    m_geometry = EyeGeometryFor(size());
}

void TCustomAugen::setCursorSource(CursorSource source)
{
    m_cursorSource = source ? std::move(source) : CursorSource(defaultCursorPos);
}

QSize TCustomAugen::sizeHint() const
{
    return NewControlSize;
}

void TCustomAugen::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    updatePolling();
    invalidateEyes();
}

void TCustomAugen::updatePolling()
{
    const bool poll = m_active && m_shown;
    if (poll == m_pollTimer.isActive())
        return;
    if (poll)
        m_pollTimer.start(PollIntervalMs, this);
    else
        m_pollTimer.stop();
}

void TCustomAugen::setEyeColor(quint32 color)
{
    if (color == m_eyeColor)
        return;
    m_eyeColor = color;
    invalidateEyes();
}

void TCustomAugen::setPupilColor(quint32 color)
{
    if (color == m_pupilColor)
        return;
    m_pupilColor = color;
    invalidateEyes();
}

void TCustomAugen::invalidateEyes()
{
    m_lastPupils.reset();
    m_geometry = EyeGeometryFor(size());
    update();
}

void TCustomAugen::Tick()
{
    // Nothing of the eyes can be seen; showing them takes the pupils away anyway.
    if (!isVisible())
        return;
    const QPoint cursor = m_cursorSource();
    // The pupils aim from the eyes' place on the screen, so a moved window counts too.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    if (m_lastPupils && cursor == m_lastCursorPos && origin == m_lastOrigin)
        return;
    const QPoint left = PupilPosition(m_geometry, origin, 0, cursor) - origin;
    const QPoint right = PupilPosition(m_geometry, origin, 1, cursor) - origin;
    m_lastPupils = std::array<QPoint, 2> { left, right };
    m_lastCursorPos = cursor;
    m_lastOrigin = origin;
    update();
}

void TCustomAugen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();

    painter.setPen(QPen(ColorFromRef(OutlineGrey), 1));
    painter.setBrush(ColorFromRef(m_eyeColor));
    for (const QRect &eye : { m_geometry.leftEye, m_geometry.rightEye })
        if (!eye.isEmpty())
            painter.drawEllipse(outlinePath(eye, ratio));

    if (m_lastPupils) {
        const QColor pupil = ColorFromRef(m_pupilColor);
        const int radius = m_geometry.pupilRadius;
        painter.setPen(QPen(pupil, 1));
        painter.setBrush(pupil);
        for (const QPoint &centre : *m_lastPupils)
            painter.drawEllipse(
                outlinePath(QRect(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), ratio));
    }
}

void TCustomAugen::resizeEvent(QResizeEvent *event)
{
    // While hidden this resize only notes the size and sends no event of its own, so the
    // geometry below is taken from the cut size in either case.
    if (height() > width())
        resize(width(), width());
    QWidget::resizeEvent(event);
    invalidateEyes();
}

void TCustomAugen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_lastPupils.reset();
    m_shown = true;
    updatePolling();
}

void TCustomAugen::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_shown = false;
    updatePolling();
}

void TCustomAugen::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_pollTimer.timerId())
        Tick();
    else
        QWidget::timerEvent(event);
}
