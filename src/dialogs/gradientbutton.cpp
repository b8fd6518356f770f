/*
 * Paints TGradientButton from its down and hover state: look() picks one of three looks,
 * GradientButtonColors turns it into two end colours, and paintEvent fills a top-to-bottom
 * gradient with them, then draws a one-pixel frame, the caption and, with focus, a focus
 * rectangle.
 */
#include "gradientbutton.h"

#include "components/devicepixels.h"
#include "components/fonts.h"
#include "components/programtext.h"
#include "components/shader.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

GradientColors GradientButtonColors(TGradientButton::Look look)
{
    // Resting breaks out to the final return, so any value outside the three looks also gets the
    // resting gradient.
    switch (look) {
    case TGradientButton::Look::Hover:
        return { TGradientButton::HoverFromColor, TGradientButton::HoverToColor };
    // Both ends get the same colour, so the pressed button shows a plain fill.
    case TGradientButton::Look::Pressed:
        return { TGradientButton::DownColor, TGradientButton::DownColor };
    case TGradientButton::Look::Resting:
        break;
    }
    return { TGradientButton::RestFromColor, TGradientButton::RestToColor };
}

TGradientButton::TGradientButton(const QString &caption, QWidget *parent)
    : THoverButton(parent)
{
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(ProgramFont(QStringLiteral("MS Sans Serif"), 11));
}

TGradientButton::Look TGradientButton::look() const
{
    // Pressed wins over hover: a button held down under the mouse shows Look::Pressed.
    if (isDown())
        return Look::Pressed;
    return hovered() ? Look::Hover : Look::Resting;
}

QSize TGradientButton::sizeHint() const
{
    return { 75, 25 };
}

void TGradientButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    const QRect area = rect();
    const GradientColors colors = GradientButtonColors(look());
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0.0, ColorFromRef(colors.from));
    gradient.setColorAt(1.0, ColorFromRef(colors.to));
    painter.fillRect(area, gradient);

    DrawPixelFrame(painter, area, ColorFromRef(BorderColor), 1, PixelFit::Flush);

    painter.setPen(hovered() ? ColorFromRef(HotTrackColor) : palette().color(QPalette::ButtonText));
    // While down, the caption moves one pixel right and down, so it seems pushed in.
    const QRect textRect = isDown() ? area.translated(1, 1) : area;
    DrawProgramText(painter, textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Three pixels inside the edge keeps the focus rectangle clear of the one-pixel frame.
        focus.rect = area.adjusted(3, 3, -3, -3);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
