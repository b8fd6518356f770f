#pragma once

#include "balloonlayout.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QWidget>

#include <cstdint>

class QLabel;
class QTimer;

// A speech balloon: a borderless, top-most window of its own that lays itself out
// around its text, shapes itself to a rounded body with an arrow and places itself so
// that the arrow's tip touches a point of the screen.
//
// Protocol: create it without a parent, naming the window it speaks for, and call ShowAt
// once. From then on it lives by itself: it closes and deletes itself when it is clicked
// anywhere (also on its title, text or icon), when its duration runs out, when it is
// closed, or when the window manager minimises it (with its owner's window).
// CloseAllBalloons finds every open balloon. It never takes the focus and has no
// task-bar entry; its X11 window class is "TBalloon".
//
// It belongs to its owner's window. Where the program cannot place its windows (Wayland)
// it is a popup of that window, put where ShowAt asks relative to it; where windows
// cannot be shaped, it is translucent outside its outline. Inside its owner, it is no
// window at all but a part of the owner's, placed in the owner's coordinates: the owner
// then makes room for it and keeps it clear of what else it shows.
class TBalloon : public QWidget
{
    Q_OBJECT

public:
    enum class Seat : std::uint8_t { OwnWindow, InsideOwner };

    explicit TBalloon(QWidget *owner = nullptr, Seat seat = Seat::OwnWindow);
    ~TBalloon() override;
    Q_DISABLE_COPY(TBalloon)

    // x, y: the arrow tip on the screen (inside its owner: in the owner's coordinates);
    // duration in seconds, 0 = until clicked or closed.
    void ShowAt(int x, int y, const QString &title, const QString &text, TBalloonType type, int duration,
        TBalloonPosition position);

    // Whether the balloon was told to close (it is deleted once the event loop runs).
    bool isClosing() const { return m_closing; }

    // The outline, in the balloon's own pixels.
    QRegion shape() const { return m_shape; }

    QLabel *TitleLabel = nullptr;
    QLabel *TextLabel = nullptr;
    QLabel *IconImage = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyShape();
    void showWindow();

    QPointer<QWidget> m_owner;
    Seat m_seat = Seat::OwnWindow;
    QTimer *m_closeTimer = nullptr;
    TBalloonPosition m_position = blnArrowTopLeft;
    QRegion m_shape;
    bool m_closing = false;
};

// The 16 x 16 icon of a balloon type, its bottom-left pixel's colour transparent.
// Values outside the known types give the information icon.
QPixmap BalloonIcon(TBalloonType type);

// Closes every open balloon and returns how many it closed. Runs pending events, so
// the closed balloons are gone when it returns: timers and posted events may run inside
// it, keys, clicks and sockets not (they are handled right after it).
int CloseAllBalloons();

// The balloons on the screen that are not closing, oldest first.
QList<TBalloon *> OpenBalloons();

// The settings of a balloon and the operations that show one. Keeps no reference to
// the balloons it shows.
class TBalloonControl : public QObject
{
    Q_OBJECT

public:
    explicit TBalloonControl(QObject *parent = nullptr);

    QString Title;
    QStringList Text; // one entry per line
    int Duration = 0; // seconds; 0 = until clicked or closed
    int PixelCoordinateX = 0; // the arrow tip on the screen
    int PixelCoordinateY = 0;
    TBalloonPosition Position = blnArrowTopLeft;
    TBalloonType BalloonType = blnInfo;
    QPointer<QWidget> Owner; // the window the balloons speak for; may be null
    // The balloons are drawn inside the owner's window, the coordinates then the owner's.
    bool InsideOwner = false;

    // Opens a new balloon for the current settings and returns it at once. It lives
    // by itself from then on (see TBalloon): hold it only through a QPointer.
    TBalloon *ShowBalloon();
    int CloseAllBalloons();
};
