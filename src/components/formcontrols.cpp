/*
 * Builds the main window's small controls and the helpers they share for focus, keys and edges.
 * Each constructor places its control through configure, which also takes the focus away; buttons,
 * and controls made reachable, then raise it to Tab only. Key presses pass through IsPressKey,
 * which PressButtonByKey and TClickableControl both use, so a press key clicks and every other key
 * is ignored and goes on to the window. Painting draws the content first and then, when
 * ShowsKeyboardFocus holds, the dotted frame from DrawFocusMark on top. TPicture watches its
 * top-level window's exposure through an event filter to pause and resume its movie.
 */
#include "formcontrols.h"

#include "components/devicepixels.h"
#include "components/programtext.h"

#include <QAccessible>
#include <QBitmap>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <climits>

namespace {

// Called first in each constructor, so any focus policy set after it takes precedence over the
// NoFocus set here.
void configure(QWidget *w, const QRect &geometry)
{
    w->setGeometry(geometry);
    w->setFocusPolicy(Qt::NoFocus);
}

// Classic 3-D tones for edges on a blue window.
const QColor EdgeHighlight(255, 255, 255);
const QColor EdgeLight(227, 227, 227);
const QColor EdgeShadow(160, 160, 160);
const QColor EdgeDarkShadow(105, 105, 105);

const QColor FrameColour(0xD1, 0xE1, 0xFA); // 0xFAE1D1, pale blue

// The focus frame on the blue window: white, like the captions.
const QColor FocusColour(Qt::white);

// Shift is allowed with a press key; Ctrl, Alt or Meta held with it makes the key pass to the
// window instead.
bool IsPressKey(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    default:
        return false;
    }
}

} // namespace

// Qt sets WA_KeyboardFocusChange on the window when the focus moves by key and clears it when it
// moves by mouse, so a control focused by a click shows no frame.
bool ShowsKeyboardFocus(const QWidget *widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void DrawFocusMark(QPainter &painter, const QRect &rect, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour, 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen on a QRect covers one pixel more to the right and below; shrinking by one
    // keeps the frame inside. For a 25×25 rect, the frame runs from pixel 0 to pixel 24.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

bool PressButtonByKey(QAbstractButton *button, QKeyEvent *event)
{
    if (!IsPressKey(event)) {
        // Arrows would move the focus between buttons; here they are the game's.
        event->ignore();
        return false;
    }
    // An auto-repeated press key is still accepted but does not click again, so holding Space
    // clicks only once.
    if (!event->isAutoRepeat() && button->isEnabled())
        button->click();
    // Accepting keeps the key from reaching the window.
    event->accept();
    return true;
}

void DrawBumpEdge(QPainter &painter, const QRect &rect)
{
    DrawPixelEdge(painter, rect, 0, EdgeHighlight, EdgeDarkShadow); // raised outer line
    DrawPixelEdge(painter, rect, 1, EdgeShadow, EdgeLight); // sunken inner line
}

// --- TFrameShape ---

TFrameShape::TFrameShape(QWidget *parent, const QRect &geometry, int penWidth)
    : QWidget(parent)
    , m_penWidth(penWidth)
{
    configure(this, geometry);
}

void TFrameShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DrawPixelFrame(p, rect(), FrameColour, m_penWidth);
}

void TFrameShape::mousePressEvent(QMouseEvent *event)
{
    // The position is global so the receiver can use it whatever widget it belongs to.
    emit mousePressed(event->button(), event->globalPosition().toPoint());
    // Accepting keeps the press from going on to the widget underneath.
    event->accept();
}

// --- TClickableControl ---

TClickableControl::TClickableControl(QWidget *parent, const QRect &geometry)
    : QWidget(parent)
{
    configure(this, geometry);
}

void TClickableControl::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes Qt deliver the matching release here, which mouseReleaseEvent
    // needs.
    event->accept();
}

void TClickableControl::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs the left button released inside the control; dragging out before releasing
    // cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TClickableControl::setKeyboardReachable(bool reachable)
{
    setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
}

void TClickableControl::keyPressEvent(QKeyEvent *event)
{
    if (!IsPressKey(event)) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat())
        emit clicked();
    event->accept();
}

void TClickableControl::paintFocusMark()
{
    if (!ShowsKeyboardFocus(this))
        return;
    QPainter p(this);
    DrawFocusMark(p, rect(), FocusColour);
}

// --- TTextLabel ---

TTextLabel::TTextLabel(QWidget *parent, const QRect &geometry, const QFont &font, const QColor &colour, Sizing sizing,
    Qt::Alignment alignment)
    : TClickableControl(parent, geometry)
    , m_colour(colour)
    , m_sizing(sizing)
    , m_alignment(alignment)
{
    setFont(font);
}

QStringList TTextLabel::lines() const
{
    // Each "\r\n" becomes "\n" before splitting, so a lone "\n" also breaks a line; empty text
    // still yields one empty line.
    QString t = m_text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t.split(QLatin1Char('\n'));
}

QSize TTextLabel::sizeHint() const
{
    const QFontMetrics fm(font());
    int width = 0;
    const QStringList all = lines();
    for (const QString &line : all)
        width = std::max(width, fm.horizontalAdvance(line));
    // Height is one font line per text line, so two lines at a font height of 16 give 32.
    return { width, fm.height() * int(all.size()) };
}

void TTextLabel::setText(const QString &text)
{
    // Unchanged text returns early, so it causes no refit, repaint or screen-reader announcement.
    if (text == m_text)
        return;
    m_text = text;
    fitToText();
    update();
    if (m_presentsValue && QAccessible::isActive()) {
        // toInt() yields 0 for text that is not a number.
        QAccessibleValueChangeEvent event(this, m_text.toInt());
        QAccessible::updateAccessibility(&event);
    }
}

void TTextLabel::setWidthLimit(int width)
{
    if (width == m_widthLimit)
        return;
    m_widthLimit = width;
    fitToText();
    update();
}

void TTextLabel::setLineWidthLimits(const QList<int> &widths)
{
    if (widths == m_lineWidthLimits)
        return;
    m_lineWidthLimits = widths;
    fitToText();
    update();
}

int TTextLabel::lineLimit(qsizetype line, int width) const
{
    // Lines past the end of the list keep the width given by the caller.
    return line < m_lineWidthLimits.size() ? std::min(width, m_lineWidthLimits.at(line)) : width;
}

QStringList TTextLabel::shownLines() const
{
    const QFontMetrics fm(font());
    QStringList shown = lines();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The room is the label's current width, capped by the line's own limit.
        const int room = lineLimit(i, width());
        if (fm.horizontalAdvance(shown.at(i)) > room)
            shown[i] = fm.elidedText(shown.at(i), Qt::ElideRight, room);
    }
    return shown;
}

void TTextLabel::fitToText()
{
    // A fixed label keeps its box; shownLines then shortens whatever does not fit.
    if (m_sizing != Sizing::Auto)
        return;
    const QRect old = geometry();
    QSize size = sizeHint();
    if (!m_lineWidthLimits.isEmpty()) {
        // As wide as the widest line in the room of its own.
        const QFontMetrics fm(font());
        const QStringList all = lines();
        int width = 0;
        for (qsizetype i = 0; i < all.size(); ++i)
            width = std::max(width, std::min(fm.horizontalAdvance(all.at(i)), lineLimit(i, INT_MAX)));
        size.setWidth(width);
    }
    // The overall width limit is applied after the per-line widths, so it caps them too.
    if (m_widthLimit >= 0)
        size.setWidth(std::min(size.width(), m_widthLimit));
    if (m_alignment & Qt::AlignRight)
        setGeometry(old.right() + 1 - size.width(), old.top(), size.width(), size.height());
    else
        setGeometry(old.left(), old.top(), size.width(), size.height());
}

void TTextLabel::changeEvent(QEvent *event)
{
    // The refit comes before the base handler so the new font's metrics take effect in the box at
    // once.
    if (event->type() == QEvent::FontChange)
        fitToText();
    TClickableControl::changeEvent(event);
}

void TTextLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_colour);
    const QFontMetrics fm(font());
    int y = 0;
    for (const QString &shown : shownLines()) {
        DrawProgramText(
            p, QRect(0, y, width(), fm.height()), int(m_alignment | Qt::AlignTop | Qt::TextSingleLine), shown);
        y += fm.height();
    }
    // The painter is ended because paintFocusMark opens a second painter on this widget, and only
    // one can be active at a time.
    p.end();
    paintFocusMark();
}

// --- TPaintBox ---

TPaintBox::TPaintBox(QWidget *parent, const QRect &geometry, Painter painter)
    : QWidget(parent)
    , m_painter(std::move(painter))
{
    configure(this, geometry);
    // Qt does not clear the background before painting, so the painter function has to cover the
    // whole size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::setKeyboardReachable(bool reachable)
{
    setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_painter(p, size());
    // The frame is drawn after the owner's painting so it stays on top.
    if (ShowsKeyboardFocus(this))
        DrawFocusMark(p, rect(), FocusColour);
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps the press from reaching the widget underneath; the surface reports no click.
    event->accept();
}

// --- TPicture ---

TPicture::TPicture(QWidget *parent, const QRect &geometry)
    : TClickableControl(parent, geometry)
{
    setCursor(Qt::PointingHandCursor);
}

void TPicture::setPicture(const QPixmap &picture, std::optional<QColor> transparent)
{
    m_picture = picture;
    // A null pixmap gets no mask; pixels matching the transparent colour become see-through.
    if (transparent && !m_picture.isNull())
        m_picture.setMask(m_picture.createMaskFromColor(*transparent, Qt::MaskInColor));
    update();
}

void TPicture::setAnimation(const QString &fileName)
{
    // Replacing the movie destroys the previous one along with its connection.
    m_movie = std::make_unique<QMovie>(fileName);
    m_movie->setCacheMode(QMovie::CacheAll); // decode the frames once, not on every loop
    connect(m_movie.get(), &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
    updateAnimation(); // starts at once when the picture is already on screen
}

void TPicture::setWindowCovered(bool covered)
{
    m_windowCovered = covered;
    updateAnimation();
}

void TPicture::showEvent(QShowEvent *event)
{
    // The top-level window exists from its first showing on; its exposure tells whether
    // it is minimised or unmapped.
    QWindow *handle = window()->windowHandle();
    // The handle may differ from the last showing, so the filter moves to the current window; the
    // QPointer becomes null if that window is destroyed.
    if (handle != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = handle;
        if (handle)
            handle->installEventFilter(this);
    }
    updateAnimation();
    TClickableControl::showEvent(event);
}

void TPicture::hideEvent(QHideEvent *event)
{
    updateAnimation();
    TClickableControl::hideEvent(event);
}

bool TPicture::eventFilter(QObject *watched, QEvent *event)
{
    // Expose events come whenever the window is mapped, unmapped or minimised, so each one
    // re-checks visibility.
    if (watched == m_watchedWindow && event->type() == QEvent::Expose)
        updateAnimation();
    // The base result is returned so the expose event still reaches the window.
    return TClickableControl::eventFilter(watched, event);
}

void TPicture::updateAnimation()
{
    if (!m_movie)
        return;
    // A window system without a window manager leaves a minimised window on screen but
    // exposed; the window's own state still says nobody is meant to see it.
    const bool seen = isVisible() && !window()->isMinimized() && m_watchedWindow && m_watchedWindow->isExposed()
        && !m_windowCovered;
    // A paused movie resumes from its current frame, while one that is not running starts again
    // from the start; a seen, running movie and an unseen, stopped one are left as they are.
    if (seen && m_movie->state() == QMovie::Paused)
        m_movie->setPaused(false);
    else if (seen && m_movie->state() == QMovie::NotRunning)
        m_movie->start();
    else if (!seen && m_movie->state() == QMovie::Running)
        m_movie->setPaused(true);
}

void TPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // When an animation is set it is always shown, and the still picture is ignored.
    const QPixmap frame = m_movie ? m_movie->currentPixmap() : m_picture;
    if (!frame.isNull())
        p.drawPixmap((width() - frame.width()) / 2, (height() - frame.height()) / 2, frame);
    p.end();
    paintFocusMark();
}

// --- TGlyphButton ---

TGlyphButton::TGlyphButton(QWidget *parent, const QRect &geometry, const QPixmap &glyph)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    configure(this, geometry);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void TGlyphButton::keyPressEvent(QKeyEvent *event)
{
    PressButtonByKey(this, event);
}

void TGlyphButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool down = isDown();
    p.fillRect(rect(), QColor(212, 208, 200));
    // When the button is down the edge colours swap, so the raised edge looks sunken.
    if (down) {
        DrawPixelEdge(p, rect(), 0, EdgeDarkShadow, EdgeHighlight, PixelFit::Flush);
        DrawPixelEdge(p, rect(), 1, EdgeShadow, EdgeLight, PixelFit::Flush);
    } else {
        DrawPixelEdge(p, rect(), 0, EdgeHighlight, EdgeDarkShadow, PixelFit::Flush);
        DrawPixelEdge(p, rect(), 1, EdgeLight, EdgeShadow, PixelFit::Flush);
    }
    // The glyph moves one pixel down and right while pressed, so it looks pushed in.
    const int offset = down ? 1 : 0;
    p.drawPixmap((width() - m_glyph.width()) / 2 + offset, (height() - m_glyph.height()) / 2 + offset, m_glyph);
    if (ShowsKeyboardFocus(this))
        DrawFocusMark(p, rect().adjusted(3, 3, -3, -3), Qt::black);
}

// --- TFlatTextButton ---

TFlatTextButton::TFlatTextButton(QWidget *parent, const QRect &geometry, const QFont &font)
    : THoverButton(parent)
{
    configure(this, geometry);
    setFocusPolicy(Qt::TabFocus);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
}

void TFlatTextButton::keyPressEvent(QKeyEvent *event)
{
    PressButtonByKey(this, event);
}

void TFlatTextButton::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

QSize TFlatTextButton::sizeHint() const
{
    // The caption's size, measured with the mnemonic '&' removed, plus padding of 8 by 4.
    return QFontMetrics(font()).size(Qt::TextShowMnemonic, m_caption) + QSize(8, 4);
}

void TFlatTextButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The border appears only while hovered, raised or sunken depending on whether the button is
    // down.
    if (hovered()) {
        if (isDown())
            DrawPixelEdge(p, rect(), 0, EdgeShadow, EdgeHighlight, PixelFit::Flush);
        else
            DrawPixelEdge(p, rect(), 0, EdgeHighlight, EdgeShadow, PixelFit::Flush);
    }
    p.setPen(Qt::white);
    const int offset = isDown() ? 1 : 0;
    p.drawText(rect().translated(offset, offset), int(Qt::AlignCenter | Qt::TextShowMnemonic), m_caption);
    if (ShowsKeyboardFocus(this))
        DrawFocusMark(p, rect(), FocusColour);
}

// --- THoverButton ---

void THoverButton::enterEvent(QEnterEvent *event)
{
    // update() repaints so paintEvent picks up the new hovered().
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void THoverButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}
