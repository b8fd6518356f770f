#include "programtext.h"

#include "components/fonts.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

void drawStrikes(QPainter &painter, const QRect &rect, int flags, const QString &text, bool simulatedBold)
{
    painter.drawText(rect, flags, text);
    if (simulatedBold)
        painter.drawText(rect.translated(1, 0), flags, text);
}

} // namespace

QImage EnlargedText(const QImage &image, qreal devicePixelRatio)
{
    const int whole = int(std::ceil(devicePixelRatio - 1e-9));
    if (whole <= 1)
        return image;
    QImage enlarged = image.scaled(image.size() * whole, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (std::abs(devicePixelRatio - whole) < 1e-9)
        return enlarged;
    const QSize target(qRound(image.width() * devicePixelRatio), qRound(image.height() * devicePixelRatio));
    return enlarged.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void DrawProgramText(QPainter &painter, const QRect &rect, int flags, const QString &text)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    const QFont font = painter.font();
    const bool simulatedBold = IsSimulatedBold(font);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    if (ratio == 1.0 || !IsBitmapFace(font)) {
        drawStrikes(painter, rect, flags, text, simulatedBold);
        return;
    }

    QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter scaleOne(&image);
        scaleOne.setFont(font);
        scaleOne.setPen(painter.pen());
        drawStrikes(scaleOne, image.rect(), flags, text, simulatedBold);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(rect), EnlargedText(image, ratio));
    painter.restore();
}
