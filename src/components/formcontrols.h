#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QMovie>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

class QKeyEvent;
class QPainter;

// The small controls the main window is built from. Each takes the mouse presses inside
// its bounds, so a press goes to the topmost control under the pointer.
//
// Keyboard. Buttons, and the clicked controls and surfaces made reachable
// (setKeyboardReachable), take the focus from Tab and Shift+Tab only, never from a
// click, and show it with a dotted frame while it came from the keyboard. A focused one
// is pressed by Space or Return and lets every other key pass to its window, so that the
// window's keys (arrows and letters too) work wherever the focus stands.

// Whether a control shows the keyboard focus: it has the focus, and the focus last
// moved in its window by a key (Qt's own rule for focus frames).
bool ShowsKeyboardFocus(const QWidget *widget);
// The dotted focus frame just inside the given rectangle.
void DrawFocusMark(QPainter &painter, const QRect &rect, const QColor &colour);
// For a focused button: Space and Return press it, any other key is left to the window.
// True when the key was taken.
bool PressButtonByKey(QAbstractButton *button, QKeyEvent *event);

// An outline rectangle without fill; pressing it reports the press.
class TFrameShape : public QWidget
{
    Q_OBJECT

public:
    TFrameShape(QWidget *parent, const QRect &geometry, int penWidth = 1);

signals:
    void mousePressed(Qt::MouseButton button, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_penWidth;
};

// A control that takes every press inside it and reports a left click released inside.
class TClickableControl : public QWidget
{
    Q_OBJECT

public:
    TClickableControl(QWidget *parent, const QRect &geometry);

    // Lets Tab reach the control; Space and Return then click it.
    void setKeyboardReachable(bool reachable);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Draws the focus frame over what the control has painted.
    void paintFocusMark();
};

// A text label drawn without background. Lines are separated by "\r\n". Unless its box
// is fixed it sizes itself to its text, keeping its left edge, or its right edge when
// right-aligned, and up to its width limit; a new font (the fit to the monitor) sizes it
// again. A line wider than the box is cut short with
// an ellipsis; text() stays whole. Text is always plain: names typed by players are
// never markup.
// Its text is drawn through DrawProgramText, so a bold bitmap face shows bold and keeps
// its size on a scaled screen.
class TTextLabel : public TClickableControl
{
    Q_OBJECT

public:
    enum class Sizing { Auto, Fixed };
    TTextLabel(QWidget *parent, const QRect &geometry, const QFont &font, const QColor &colour,
        Sizing sizing = Sizing::Auto, Qt::Alignment alignment = Qt::AlignLeft);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // A label that shows a number (a score, a count) presents it to screen readers as a
    // value named by the label's accessible name, and announces each change.
    void setPresentsValue(bool presents) { m_presentsValue = presents; }
    bool presentsValue() const { return m_presentsValue; }
    // The widest a self-sizing label grows, in pixels; -1 for no limit.
    void setWidthLimit(int width);
    // The widest each line is drawn, in pixels, line by line from the first; lines
    // beyond the list have only the label's limit. A line wider is cut short.
    void setLineWidthLimits(const QList<int> &widths);
    // The lines as they are drawn: each cut short with an ellipsis where it does not fit.
    QStringList shownLines() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QStringList lines() const;
    void fitToText();

    int lineLimit(qsizetype line, int width) const;

    QString m_text;
    int m_widthLimit = -1;
    QList<int> m_lineWidthLimits;
    QColor m_colour;
    Sizing m_sizing;
    Qt::Alignment m_alignment;
    bool m_presentsValue = false;
};

// A surface painted by its owner.
class TPaintBox : public QWidget
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter &painter, const QSize &size)>;
    TPaintBox(QWidget *parent, const QRect &geometry, Painter painter);

    // Lets Tab reach the surface (it takes no key of its own).
    void setKeyboardReachable(bool reachable);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Painter m_painter;
};

// A picture centred in its box, still or animated; one colour of a still picture can be
// made transparent. Clicks are reported.
//
// An animation plays only while somebody can see it: it pauses while the picture is
// hidden, while its window is minimised or otherwise not exposed, and while the window
// is reported covered (setWindowCovered), and goes on from the frame it showed when it
// can be seen again.
class TPicture : public TClickableControl
{
    Q_OBJECT

public:
    TPicture(QWidget *parent, const QRect &geometry);

    void setPicture(const QPixmap &picture, std::optional<QColor> transparent = std::nullopt);
    void setAnimation(const QString &fileName);
    QMovie *animation() const { return m_movie.get(); }
    // The window system's word that the whole window lies under other windows.
    void setWindowCovered(bool covered);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateAnimation();

    QPixmap m_picture;
    std::unique_ptr<QMovie> m_movie;
    QPointer<QWindow> m_watchedWindow; // the top-level window whose exposure is followed
    bool m_windowCovered = false;
};

// A raised square button showing a picture and no caption.
class TGlyphButton : public QAbstractButton
{
    Q_OBJECT

public:
    TGlyphButton(QWidget *parent, const QRect &geometry, const QPixmap &glyph);
    QSize sizeHint() const override { return { 25, 25 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap m_glyph;
};

// A button that paints itself otherwise while the mouse is over it: it knows whether the
// mouse is there and repaints when the mouse comes or goes.
class THoverButton : public QAbstractButton
{
    Q_OBJECT

public:
    using QAbstractButton::QAbstractButton;

    bool hovered() const { return m_hover; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hover = false;
};

// A flat button with a caption whose '&' underlines the next character; it shows a
// border only while the mouse is over it. The caption is drawn, not registered as a
// shortcut: the window handles every key itself.
class TFlatTextButton : public THoverButton
{
    Q_OBJECT

public:
    TFlatTextButton(QWidget *parent, const QRect &geometry, const QFont &font);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_caption;
};

// Draws the raised-outside, sunken-inside two-pixel edge around a cell.
void DrawBumpEdge(QPainter &painter, const QRect &rect);
