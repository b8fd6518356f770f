#include "glassbutton.h"

#include "components/fonts.h"
#include "components/formcontrols.h"
#include "components/shader.h"

#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

TGlassButton::TGlassButton(const QString &caption, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(caption);
    setShortcut(QKeySequence()); // setText grabbed Alt+letter; the window owns the letters
    setFocusPolicy(Qt::TabFocus);
    setFont(ProgramFont(QStringLiteral("Tahoma"), 13, QFont::Bold));
}

void TGlassButton::setShineColor(quint32 colorRef)
{
    if (m_shine == colorRef)
        return;
    m_shine = colorRef;
    update();
}

QSize TGlassButton::sizeHint() const
{
    return { 80, 25 };
}

void TGlassButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    const qreal radius = CornerRadius;
    QPainterPath body;
    body.addRoundedRect(inner, radius - 1, radius - 1);

    // Body: the base colour, a little darker while pressed.
    const QColor base = ColorFromRef(isDown() ? GlowColor : BaseColor);
    painter.fillPath(body, base);

    painter.save();
    painter.setClipPath(body);

    // Glow rising from the bottom edge.
    const QPointF glowCentre(inner.center().x(), inner.bottom());
    QRadialGradient glow(glowCentre, inner.width() * 0.6);
    QColor glowColour = ColorFromRef(GlowColor).lighter(isDown() ? 110 : 150);
    glow.setColorAt(0.0, glowColour);
    glowColour.setAlpha(0);
    glow.setColorAt(1.0, glowColour);
    painter.fillRect(inner, glow);

    // A faint veil of the fore colour over the lower half keeps the glass even.
    QColor fore = ColorFromRef(ForeColor);
    QLinearGradient veil(inner.topLeft(), inner.bottomLeft());
    fore.setAlpha(0);
    veil.setColorAt(0.5, fore);
    fore.setAlpha(40);
    veil.setColorAt(1.0, fore);
    painter.fillRect(inner, veil);

    // Shine over the upper half: strong at the top, fading towards the middle.
    const QRectF shineRect(inner.left(), inner.top(), inner.width(), inner.height() / 2);
    QColor shine = ColorFromRef(m_shine);
    QLinearGradient shineGradient(shineRect.topLeft(), shineRect.bottomLeft());
    shine.setAlpha(isDown() ? 110 : 170);
    shineGradient.setColorAt(0.0, shine);
    shine.setAlpha(isDown() ? 20 : 50);
    shineGradient.setColorAt(1.0, shine);
    QPainterPath shinePath;
    shinePath.addRoundedRect(shineRect, radius - 1, radius - 1);
    painter.fillPath(shinePath, shineGradient);
    painter.restore();

    // Borders: the pale outer ring and the inner ring in the base colour.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ColorFromRef(InnerBorderColor), 1));
    painter.drawRoundedRect(inner, radius - 1, radius - 1);
    painter.setPen(QPen(ColorFromRef(OuterBorderColor), 1));
    painter.drawRoundedRect(outer, radius, radius);

    painter.setPen(ColorFromRef(CaptionColor));
    painter.setFont(font());
    const QRect textRect = isDown() ? rect().translated(1, 1) : rect();
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (ShowsKeyboardFocus(this))
        DrawFocusMark(painter, rect().adjusted(4, 4, -4, -4), ColorFromRef(CaptionColor));
}

void TGlassButton::keyPressEvent(QKeyEvent *event)
{
    PressButtonByKey(this, event);
}
