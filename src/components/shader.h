#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <vector>

class QPainter;

// Colour values as the program stores them: 0x00BBGGRR, red in the low byte; high byte
// 0x80 names a system colour (a Windows COLOR_* index in the low byte, resolved from the
// application's palette); 0x1FFFFFFF is no colour. Only the low three bytes of any other
// value count, so no colour resolves to white.
inline constexpr quint32 clNone = 0x1FFFFFFF;
QColor ColorFromRef(quint32 colorRef);

// One band of a gradient: the pixels it covers and its colour.
struct GradientBand
{
    QRect rect;
    QRgb colour;
};

// The bands of a gradient of n bands (0 counts as 1) from c1 towards c2 over rect, left to
// right when horizontal, else top to bottom, in drawing order. Each band is trunc(s) + 1
// pixels wide for the band size s = extent / n and starts at round(i * s); later bands
// overlap earlier ones. Halves round to even. The last band stops one step short of c2.
std::vector<GradientBand> GradientBands(QRgb c1, QRgb c2, int bands, const QRect &rect, bool horizontal);

// Fills the rectangle with the bands of GradientBands, after resolving the colours.
void DrawGradient(QPainter &painter, quint32 c1, quint32 c2, int bands, const QRect &rect, bool horizontal);

// A panel whose background is a colour gradient, used by the dialogs. The gradient
// always has 128 bands; Steps is only kept. With a mirror start colour the panel holds
// two gradients, the second one over the second half. The caption is drawn on one line,
// vertically centred, over the gradient.
class TShader : public QWidget
{
    Q_OBJECT

public:
    explicit TShader(QWidget *parent = nullptr);

    quint32 fromColor() const { return m_from; }
    void setFromColor(quint32 c);
    quint32 toColor() const { return m_to; }
    void setToColor(quint32 c);
    quint32 fromColorMirror() const { return m_fromMirror; }
    void setFromColorMirror(quint32 c);
    quint32 toColorMirror() const { return m_toMirror; }
    void setToColorMirror(quint32 c);
    quint16 steps() const { return m_steps; }
    void setSteps(quint16 steps);
    bool direction() const { return m_direction; }
    void setDirection(bool leftToRight);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    void setCaptionAlignment(Qt::Alignment alignment);

    QString Version() const;
    void setVersion(const QString &) { } // read-only; assigning has no effect
    static quint32 VersionNumber();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint32 m_from = 0xFF0000;
    quint32 m_to = 0;
    quint32 m_fromMirror = clNone;
    quint32 m_toMirror = clNone;
    quint16 m_steps = 20;
    bool m_direction = false;
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
};
