/*
 * Turns the program's stored colour values into colours and paints banded gradients, and
 * implements TShader, a panel that paints one or two such gradients with a caption over them.
 * ColorFromRef resolves each colour value. GradientBands works out the band rectangles and colours
 * by arithmetic alone, and DrawGradient joins the two to fill those bands on a painter. TShader's
 * setters store a property and schedule a repaint. paintEvent reads all properties together, so
 * the order in which they are set does not matter.
 */
#include "shader.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace {

// With the default 185-pixel width, each band is trunc(185 / 128) + 1 = 2 pixels wide and starts
// at round(i × 1.445), so neighbouring bands overlap by up to one pixel.
constexpr int PanelBands = 128;

struct SystemColour
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The Windows COLOR_* indices, by what each one colours, mapped to the palette role that
// colours the same thing here.
constexpr SystemColour SystemColours[] = {
    { QPalette::Active, QPalette::Button }, // 0 scroll bar
    { QPalette::Active, QPalette::Dark }, // 1 desktop
    { QPalette::Active, QPalette::Highlight }, // 2 active caption
    { QPalette::Inactive, QPalette::Highlight }, // 3 inactive caption
    { QPalette::Active, QPalette::Window }, // 4 menu
    { QPalette::Active, QPalette::Base }, // 5 window (edit fields, lists)
    { QPalette::Active, QPalette::Shadow }, // 6 window frame
    { QPalette::Active, QPalette::WindowText }, // 7 menu text
    { QPalette::Active, QPalette::Text }, // 8 window text
    { QPalette::Active, QPalette::HighlightedText }, // 9 caption text
    { QPalette::Active, QPalette::Window }, // 10 active border
    { QPalette::Inactive, QPalette::Window }, // 11 inactive border
    { QPalette::Active, QPalette::Mid }, // 12 application work space
    { QPalette::Active, QPalette::Highlight }, // 13 highlight
    { QPalette::Active, QPalette::HighlightedText }, // 14 highlighted text
    { QPalette::Active, QPalette::Button }, // 15 button face
    { QPalette::Active, QPalette::Dark }, // 16 button shadow
    { QPalette::Disabled, QPalette::Text }, // 17 grey text
    { QPalette::Active, QPalette::ButtonText }, // 18 button text
    { QPalette::Inactive, QPalette::HighlightedText }, // 19 inactive caption text
    { QPalette::Active, QPalette::Light }, // 20 button highlight
    { QPalette::Active, QPalette::Shadow }, // 21 3D dark shadow
    { QPalette::Active, QPalette::Midlight }, // 22 3D light
    { QPalette::Active, QPalette::ToolTipText }, // 23 info text
    { QPalette::Active, QPalette::ToolTipBase }, // 24 info background
    { QPalette::Active, QPalette::Window }, // 25 unused by Windows
    { QPalette::Active, QPalette::Link }, // 26 hot-tracked item
    { QPalette::Active, QPalette::Highlight }, // 27 active caption gradient
    { QPalette::Inactive, QPalette::Highlight }, // 28 inactive caption gradient
    { QPalette::Active, QPalette::Highlight }, // 29 menu highlight
    { QPalette::Active, QPalette::Window }, // 30 menu bar
};

// The step is multiplied out for each band rather than added up, so rounding errors do not build
// up. From 255 with step -255/128, band 127 gives 255 - 253 = 2, one step short of 0.
int bandChannel(int from, int i, double step)
{
    return from + int(std::nearbyint(i * step));
}

} // namespace

// Only the high byte decides the kind. With 0x80 the low byte indexes SystemColours and the middle
// two bytes are ignored. Any other high byte leaves the low three bytes read as red, green, blue,
// so 0x0000FF is pure red.
QColor ColorFromRef(quint32 colorRef)
{
    if ((colorRef >> 24) == 0x80) {
        const quint32 index = colorRef & 0xFF;
        // Windows gives black for an index it does not know.
        if (index >= std::size(SystemColours))
            return QColor(Qt::black);
        const SystemColour &c = SystemColours[index];
        return QGuiApplication::palette().color(c.group, c.role);
    }
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

std::vector<GradientBand> GradientBands(QRgb c1, QRgb c2, int bands, const QRect &rect, bool horizontal)
{
    // A count of zero or less would divide by zero below, so it becomes one band of colour c1 over
    // the whole rectangle.
    const int n = bands <= 0 ? 1 : bands;
    const double redStep = double(qRed(c2) - qRed(c1)) / n;
    const double greenStep = double(qGreen(c2) - qGreen(c1)) / n;
    const double blueStep = double(qBlue(c2) - qBlue(c1)) / n;
    // Windows rectangles: the far edges are not part of them.
    const int left = rect.x();
    const int top = rect.y();
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    // The size may be under one pixel. A 41-pixel-high panel with 128 bands gives 0.32, so several
    // bands start on the same row and the later one overwrites the earlier. Band 127 starts at
    // round(40.68) = 41, the bottom edge, and gets height 0.
    const double size = double(horizontal ? right - left : bottom - top) / n;
    const int width = int(std::trunc(size)) + 1;

    std::vector<GradientBand> result;
    result.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const QRgb colour = qRgb(bandChannel(qRed(c1), i, redStep), bandChannel(qGreen(c1), i, greenStep),
            bandChannel(qBlue(c1), i, blueStep));
        const int offset = int(quint16(qint64(std::nearbyint(i * size))));
        QRect band;
        if (horizontal) {
            const int x = left + offset;
            // Clipped to the far edge: with 185 pixels and 128 bands, band 127 starts at 184 and
            // keeps only 1 of its 2 pixels.
            band = QRect(x, top, qMin(x + width, right) - x, bottom - top);
        } else {
            const int y = top + offset;
            band = QRect(left, y, right - left, qMin(y + width, bottom) - y);
        }
        result.push_back({ band, colour });
    }
    return result;
}

void DrawGradient(QPainter &painter, quint32 c1, quint32 c2, int bands, const QRect &rect, bool horizontal)
{
    const QRgb from = ColorFromRef(c1).rgb();
    const QRgb to = ColorFromRef(c2).rgb();
    // Where bands overlap the later colour wins; bands clipped to nothing are skipped.
    for (const GradientBand &band : GradientBands(from, to, bands, rect, horizontal))
        if (band.rect.width() > 0 && band.rect.height() > 0)
            painter.fillRect(band.rect, QColor(band.colour));
}

TShader::TShader(QWidget *parent)
    : QWidget(parent)
{
    // With no start colour the panel shows its ordinary background under the caption.
    setAutoFillBackground(true);
}

// Each setter returns without a repaint when the value is unchanged.
void TShader::setFromColor(quint32 c)
{
    if (c == m_from)
        return;
    m_from = c;
    update();
}

void TShader::setToColor(quint32 c)
{
    if (c == m_to)
        return;
    m_to = c;
    update();
}

void TShader::setFromColorMirror(quint32 c)
{
    if (c == m_fromMirror)
        return;
    m_fromMirror = c;
    update();
}

void TShader::setToColorMirror(quint32 c)
{
    if (c == m_toMirror)
        return;
    m_toMirror = c;
    update();
}

void TShader::setSteps(quint16 steps)
{
    if (steps == m_steps)
        return;
    m_steps = steps;
    update();
}

void TShader::setDirection(bool leftToRight)
{
    if (leftToRight == m_direction)
        return;
    m_direction = leftToRight;
    update();
}

void TShader::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void TShader::setCaptionAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

QString TShader::Version() const
{
    const quint32 v = VersionNumber();
    // Each byte is one dotted part, most significant first: 0x01040100 gives 1.4.1.0.
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

quint32 TShader::VersionNumber()
{
    return 0x01040100;
}

QSize TShader::sizeHint() const
{
    return QSize(185, 41);
}

void TShader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    // clNone as the start colour turns off both gradients, whatever the other three colours are.
    if (m_from != clNone) {
        if (m_fromMirror == clNone) {
            DrawGradient(painter, m_from, m_to, PanelBands, area, m_direction);
        } else {
            // The area is split along the gradient's direction, and the second part takes the odd
            // pixel, so a width of 185 gives 92 and 93.
            QRect first = area;
            QRect second = area;
            if (m_direction) {
                const int half = area.width() / 2;
                first.setWidth(half);
                second.setLeft(area.x() + half);
            } else {
                const int half = area.height() / 2;
                first.setHeight(half);
                second.setTop(area.y() + half);
            }
            DrawGradient(painter, m_from, m_to, PanelBands, first, m_direction);
            DrawGradient(painter, m_fromMirror, m_toMirror, PanelBands, second, m_direction);
        }
    }
    if (!m_caption.isEmpty()) {
        // Only the horizontal part of the alignment is kept; the caption is always centred
        // vertically and never wraps.
        const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), m_caption);
    }
}
