#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <functional>

class TAugen;
class TBalloon;
class TBalloonControl;
class TPicture;

// The resource path of the bird's animation: rest 50 ms, grin 100 ms, rest 50 ms, on a
// transparent background. The animation plays once and stays on its last frame.
inline const QString BirdPicturePath = QStringLiteral(":/bird/vogel.gif");

// For each frame of a picture, the part of a picture control of the given size that
// the frame covers: its opaque pixels, with the frame centred in the control as the
// control draws it (a wider frame loses its sides). A still picture has one frame.
QList<QRegion> BirdShapes(const QString &fileName, QSize controlSize);

// The mascot: a blue cartoon bird standing free on the desktop. The window has no frame
// and no task-bar entry, stays above normal windows and is shaped to the bird (where
// shapes only take clicks, it is transparent around the bird), so that the desktop
// shows, and mouse clicks pass, everywhere around it. Its eyes follow the
// pointer; it speaks through a speech balloon that points at its head.
//
// Where the compositor places the windows (Wayland), the program learns neither where
// the bird went nor where the compositor moved a balloon of its own, and one may end
// up over the other: there the bird speaks inside its own window instead, the window
// growing to the right and down to hold the balloon beside the bird's head, so that
// the bird itself stays where it stands.
//
// Protocol: create it (it is not shown yet; its top-left corner sits at the centre of
// the screen), Show it (the first showing centres it on the screen, or over the main
// window when one is shown), then SayText as often as wanted. Destroying it takes its
// balloon off the screen. Everything here runs on the user-interface thread, and
// SayText, RefreshBird, DelayMs and showing handle pending events, so other parts of the
// program may run inside them.
class TForm_Vogel : public QWidget
{
    Q_OBJECT

public:
    using ScreenSource = std::function<QRect()>;

    static constexpr int FormWidth = 55;
    static constexpr int FormHeight = 85;
    static constexpr quint32 BackgroundColor = 0xFF00FF; // the colour key, 0x00BBGGRR
    static constexpr QPoint EyesPos { 16, 2 };
    static constexpr QSize EyesSize { 25, 17 };
    static constexpr quint32 PupilColor = 0xA56E3A;

    explicit TForm_Vogel(QWidget *parent = nullptr);
    ~TForm_Vogel() override;
    Q_DISABLE_COPY(TForm_Vogel)

    // Where the screen the bird stands on lies, in global coordinates; an empty source
    // restores the geometry of the bird's own screen. Tests put a fake screen here.
    void setScreenSource(ScreenSource source);

    // Shows text (lines separated by "\r\n") in the bird's balloon and returns once the
    // balloon is up; with withSound, only after the greeting has played as well. A blank
    // text only takes the balloon away. A text that starts with "Tipp" gets the title
    // "Info". The balloon opens above the bird towards the wider side of the screen. A
    // hidden or disabled bird ignores the call.
    void SayText(const QString &text, bool withSound);

    // Makes the bird grin twice, as if speaking, and brings it to the front.
    void RefreshBird();

    // Whether the balloon is drawn inside the bird's window; by default where the
    // program cannot place its windows. Takes effect with the next text.
    void setSpeaksInOwnWindow(bool inside);

    // Plays the greeting when the system has a sound output.
    void PlayGreeting();

    // Plays a WAVE resource of the program (":/sound/<name>.wav") and returns when it
    // has ended. A sound that cannot be played gets the notice "Ressourcenfehler!".
    void PlayResourceSound(const QString &name);

    // Paints everything that waits to be painted, now.
    void Update();

    // Handles pending events for at least |ms| milliseconds, at least once also for 0,
    // sleeping while none arrive.
    static void DelayMs(int ms);

    TPicture *Vogel = nullptr;
    TAugen *Augen = nullptr;
    TBalloonControl *bh_1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Assigns the bird picture to the picture control anew: the animation starts from
    // its first frame, and the window's shape follows its frames.
    void startAnimation();
    void applyShape(int frame);
    void applyShape();
    TBalloon *innerBalloon() const;
    // Fits the window to the bird and the balloon inside it, if there is one.
    void fitToContents();
    void sayInOwnWindow();
    void sayInBalloonWindow();
    // Hands the words to a screen reader, while one listens.
    void sayToScreenReader(const QString &text);
    QRect screenGeometry() const;
    // The first showing puts the bird over the main window or in the middle of the screen.
    void centreOnFirstShow();

    QList<QRegion> m_frameShapes; // in the picture control's pixels
    QRegion m_shape; // of the frame on the screen, in the window's pixels
    ScreenSource m_screenSource;
    // Held as a plain QObject: the balloon tells it is destroyed when it is one no more.
    QPointer<QObject> m_innerBalloon;
    bool m_speaksInOwnWindow = false;
    bool m_shownBefore = false;
};
