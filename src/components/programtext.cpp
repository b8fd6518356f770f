#include "programtext.h"

#include "components/fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

void drawStrikes(QPainter &painter, const QRect &rect, int flags, const QString &text, bool simulatedBold)
{
    painter.drawText(rect, flags, text);
    if (simulatedBold)
        painter.drawText(rect.translated(1, 0), flags, text);
}

// What the text engine draws for a text at scale 1, kept instead of drawn: each run of
// text at its baseline, and the lines under underlined letters.
struct TextLayout
{
    struct Run
    {
        QPointF baseline; // the left end of the run's baseline
        QString text;
    };
    QList<Run> runs;
    QList<QRectF> underlines;
    bool clipped = false; // the engine kept the text inside its rectangle
};

class LayoutRecorder : public QPaintEngine
{
public:
    explicit LayoutRecorder(TextLayout &layout)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_layout(layout)
    { }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override { }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    Type type() const override { return User; }

    void drawTextItem(const QPointF &position, const QTextItem &item) override
    {
        m_layout.runs.append({ position, item.text() });
        m_layout.clipped = m_layout.clipped || painter()->hasClipping();
    }
    void drawLines(const QLineF *lines, int count) override
    {
        const qreal width = std::max<qreal>(1, painter()->pen().widthF());
        for (int i = 0; i < count; ++i) {
            const QRectF box = QRectF(lines[i].p1(), lines[i].p2()).normalized();
            m_layout.underlines.append(box.adjusted(0, -width / 2, 0, width / 2));
        }
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_layout.underlines.append(rects[i]);
    }

private:
    TextLayout &m_layout;
};

// A surface of scale 1 with the resolution of the one the text is meant for, so that
// the text engine lays the text out as it would draw it there at scale 1.
class LayoutSurface : public QPaintDevice
{
public:
    LayoutSurface(TextLayout &layout, const QPaintDevice *target)
        : m_recorder(layout)
        , m_dpiX(target ? target->logicalDpiX() : 96)
        , m_dpiY(target ? target->logicalDpiY() : 96)
    { }

    QPaintEngine *paintEngine() const override { return &m_recorder; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        constexpr int Extent = 1 << 20; // nothing laid out is cut at the surface's edge
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return Extent;
        case PdmWidthMM:
            return int(Extent * 25.4 / m_dpiX);
        case PdmHeightMM:
            return int(Extent * 25.4 / m_dpiY);
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_dpiY;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable LayoutRecorder m_recorder;
    int m_dpiX;
    int m_dpiY;
};

TextLayout layoutAtScaleOne(const QPainter &painter, const QRect &rect, int flags, const QString &text)
{
    TextLayout layout;
    LayoutSurface surface(layout, painter.device());
    QPainter recording(&surface);
    recording.setFont(painter.font());
    recording.drawText(rect, flags, text);
    return layout;
}

// The bitmap face's outline successor, in the weight asked for, at the size whose letters
// cover as much as the strike's do: the bitmap face is narrow for its height, so its
// successor at the strike's size would crowd the advances the bitmap letters leave. The
// area of a letter grows with the square of the size, its width only with the size.
QRawFont outlineFace(const QFont &bitmap)
{
    QFont outline = bitmap;
    outline.setStyleStrategy(QFont::ForceOutline);
    outline.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const int strike = QFontInfo(bitmap).pixelSize();
    outline.setPixelSize(strike);
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    const qreal bitmapWidth = QFontMetricsF(bitmap).horizontalAdvance(letters);
    const qreal outlineWidth = QFontMetricsF(outline).horizontalAdvance(letters);
    QRawFont face = QRawFont::fromFont(outline);
    if (bitmapWidth > 0 && outlineWidth > 0)
        face.setPixelSize(strike * std::sqrt(bitmapWidth / outlineWidth));
    return face;
}

// Where a character of the outline face is drawn so that its ink falls where the bitmap
// character's does: its middle on the middle of the bitmap character's strokes (a
// simulated bold's extra pixel included), or, for a character without ink, its advance
// centred on the bitmap character's. Relative to the bitmap character's origin.
qreal outlineOffset(const QFontMetricsF &bitmap, bool simulatedBold, const QRawFont &face, const QString &character,
    const QList<quint32> &glyphs, const QList<QPointF> &steps)
{
    QRectF outlineInk;
    qreal pen = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        outlineInk |= face.boundingRect(glyphs.at(i)).translated(pen, 0);
        pen += steps.at(i).x();
    }
    QRectF bitmapInk = bitmap.boundingRect(character);
    if (outlineInk.isEmpty() || bitmapInk.isEmpty())
        return (bitmap.horizontalAdvance(character) - pen) / 2;
    if (simulatedBold)
        bitmapInk.adjust(0, 0, 1, 0);
    return bitmapInk.center().x() - outlineInk.center().x();
}

// The bitmap face's layout drawn in its outline successor, each character where the
// bitmap character stands, on the same baseline.
void drawInOutlines(QPainter &painter, const QRect &rect, int flags, const QString &text)
{
    const QFont bitmap = painter.font();
    const bool simulatedBold = IsSimulatedBold(bitmap);
    const QRawFont face = outlineFace(bitmap);
    if (!face.isValid()) {
        // No outline face to be had: whatever the text engine finds in its place.
        QFont outline = bitmap;
        outline.setStyleStrategy(QFont::ForceOutline);
        outline.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        painter.save();
        painter.setFont(outline);
        painter.drawText(rect, flags, text);
        painter.restore();
        return;
    }
    const QFontMetricsF metrics(bitmap);
    const TextLayout layout = layoutAtScaleOne(painter, rect, flags, text);

    painter.save();
    if (layout.clipped)
        painter.setClipRect(rect, Qt::IntersectClip);
    for (const TextLayout::Run &run : layout.runs) {
        QList<quint32> glyphs;
        QList<QPointF> positions;
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run.text);
        qsizetype start = 0;
        for (qsizetype end = characters.toNextBoundary(); end > 0; start = end, end = characters.toNextBoundary()) {
            const QString character = run.text.mid(start, end - start);
            const QList<quint32> indexes = face.glyphIndexesForString(character);
            const QList<QPointF> steps = face.advancesForGlyphIndexes(indexes);
            qreal x = run.baseline.x() + metrics.horizontalAdvance(run.text.left(start))
                + outlineOffset(metrics, simulatedBold, face, character, indexes, steps);
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                glyphs.append(indexes.at(i));
                positions.append(QPointF(x, run.baseline.y()));
                x += steps.at(i).x();
            }
        }
        QGlyphRun glyphRun;
        glyphRun.setRawFont(face);
        glyphRun.setGlyphIndexes(glyphs);
        glyphRun.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), glyphRun);
    }
    for (const QRectF &line : layout.underlines)
        painter.fillRect(line, painter.pen().color());
    painter.restore();
}

} // namespace

void DrawProgramText(QPainter &painter, const QRect &rect, int flags, const QString &text)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    const QFont font = painter.font();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    if (!IsBitmapFace(font)) {
        painter.drawText(rect, flags, text);
        return;
    }
    if (ratio == 1.0) {
        drawStrikes(painter, rect, flags, text, IsSimulatedBold(font));
        return;
    }
    drawInOutlines(painter, rect, flags, text);
}
