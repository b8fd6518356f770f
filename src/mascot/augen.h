#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

// Where a pair of eyes sits in a control of a given size, in the control's pixels.
// Boxes are half-open like the window system's: the right and bottom edges lie just
// outside (a QRect's width is right minus left).
struct EyeGeometry
{
    int leftEyeRight = 0; // W div 2 - 1
    int rightEyeLeft = 0; // W div 2 + 1
    QRect leftEye; // the left eye's ellipse is inscribed in this box
    QRect rightEye;
    std::array<int, 2> centreX {}; // of the left (0) and the right (1) eye
    double centreY = 0; // H / 2, shared by both eyes
    int pupilRadius = 1;
    int pupilMargin = 1; // how far a pupil's centre stays inside the eye's outline
    // Semi-axes of the ellipse a pupil's centre moves in, around its eye's centre. A
    // control too small for the margin gets 0 here, and its pupils stay at the centre.
    double rangeA = 0;
    double rangeB = 0;
};

EyeGeometry EyeGeometryFor(QSize size);

// The screen position of one pupil's centre (eye 0 left, 1 right) when the control's
// client origin is at clientOrigin on the screen and the pointer at cursor. Inside the
// range the pupil sits under the pointer; further out it rests on the range's edge on the
// line from the eye's centre towards the pointer. With the pointer exactly level with or
// exactly above or below the centre each axis is clamped on its own. Both coordinates
// are truncated towards zero.
QPoint PupilPosition(const EyeGeometry &geometry, QPoint clientOrigin, int eye, QPoint cursor);

// A pair of cartoon eyes whose pupils follow the mouse pointer anywhere on the screen.
// The control fills no background: between and around the eyes its parent shows through.
//
// While active, a 100 ms timer reads the pointer's screen position (from the cursor
// source, QCursor::pos unless replaced). When pointer and control stand where they stood
// for the last pupils drawn, the tick does nothing; otherwise it aims both pupils anew
// and repaints. A change of size or setting (and showing the control) takes the pupils
// away and repaints; the next tick brings them back, pointer moved or not. Inactive,
// nothing is polled and the eyes show no pupils. Nor is anything polled while the eyes
// cannot be seen: before they are first shown, while they or their window are hidden,
// and while the window is minimised; showing them again starts the poll anew.
//
// The control is never taller than wide: a height above the width is cut to the width
// when the control takes on its new size (at once when shown, else when shown).
class TCustomAugen : public QWidget
{
    Q_OBJECT

public:
    using CursorSource = std::function<QPoint()>;

    explicit TCustomAugen(QWidget *parent = nullptr);

    // Where the pointer is read from, in screen coordinates; an empty source restores
    // QCursor::pos. Tests put a fake pointer here.
    void setCursorSource(CursorSource source);

    // The client positions of the left and right pupil as last drawn; none while the
    // pupils are away.
    const std::optional<std::array<QPoint, 2>> &LastPupils() const { return m_lastPupils; }
    const EyeGeometry &geometryOfEyes() const { return m_geometry; }

    QSize sizeHint() const override;

protected:
    // Whether the pointer is followed (the poll runs while the eyes can be seen).
    bool active() const { return m_active; }
    void setActive(bool active);
    // Colour values, 0x00BBGGRR as everywhere in the program.
    quint32 eyeColor() const { return m_eyeColor; }
    void setEyeColor(quint32 color);
    quint32 pupilColor() const { return m_pupilColor; }
    void setPupilColor(quint32 color);

    // One poll: read the pointer, aim and repaint when something moved.
    virtual void Tick();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // Runs the poll exactly while the eyes are active and can be seen.
    void updatePolling();

    // Takes the pupils away, takes the geometry from the current size and repaints.
    void invalidateEyes();

    QBasicTimer m_pollTimer;
    bool m_active = true;
    // Between a show event and the next hide event, spontaneous ones included: Qt sends
    // those to every shown child when the window is minimised and restored.
    bool m_shown = false;
    CursorSource m_cursorSource;
    quint32 m_eyeColor = 0xFFFFFF;
    quint32 m_pupilColor = 0;
    EyeGeometry m_geometry;
    // Pointer and client origin, both on the screen, for which the pupils were drawn.
    QPoint m_lastCursorPos;
    QPoint m_lastOrigin;
    std::optional<std::array<QPoint, 2>> m_lastPupils;
};

// The eyes control with its settings public.
class TAugen : public TCustomAugen
{
    Q_OBJECT

public:
    using TCustomAugen::TCustomAugen;

    using TCustomAugen::active;
    using TCustomAugen::eyeColor;
    using TCustomAugen::pupilColor;
    using TCustomAugen::setActive;
    using TCustomAugen::setEyeColor;
    using TCustomAugen::setPupilColor;
};
