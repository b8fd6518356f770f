#include "vogel.h"

#include "components/accessibility.h"
#include "components/formcontrols.h"
#include "dialogs/dialogcalls.h"
#include "dialogs/messagewindow.h"
#include "mascot/augen.h"
#include "mascot/balloon.h"
#include "services/foreground.h"
#include "services/platformabilities.h"
#include "services/sound.h"
#include "services/utility.h"
#include "services/waits.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <QPalette>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace {

// The opaque pixels of one frame, row by row as runs.
QRegion OpaquePart(const QImage &frame)
{
    if (!frame.hasAlphaChannel())
        return QRect(QPoint(0, 0), frame.size());
    const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
    QRegion part;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        int x = 0;
        while (x < argb.width()) {
            while (x < argb.width() && qAlpha(row[x]) == 0)
                ++x;
            const int start = x;
            while (x < argb.width() && qAlpha(row[x]) != 0)
                ++x;
            if (x > start)
                part += QRect(start, y, x - start, 1);
        }
    }
    return part;
}

} // namespace

QList<QRegion> BirdShapes(const QString &fileName, QSize controlSize)
{
    QList<QRegion> shapes;
    QImageReader reader(fileName);
    QImage frame;
    while (reader.read(&frame)) {
        // The same placement as the picture control's drawing: centred, with C++ division.
        const QPoint offset((controlSize.width() - frame.width()) / 2, (controlSize.height() - frame.height()) / 2);
        shapes.append(OpaquePart(frame).translated(offset) & QRect(QPoint(0, 0), controlSize));
        if (reader.imageCount() <= 1)
            break; // a still picture would be read again and again
    }
    return shapes;
}

TForm_Vogel::TForm_Vogel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Form_Vogel"));
    // The mascot, to a screen reader, is no second window of the program but a group by
    // the program's name, never announced itself; what the bird says comes in
    // notifications inside it.
    SetAccessibleRole(this, QAccessible::Grouping);
    setAccessibleName(ProgramName());
    setFixedSize(FormWidth, FormHeight);
    if (CurrentAbilities().windowShapes) {
        // The colour key. The window's shape keeps it off the screen.
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0xFF, 0x00, 0xFF));
        setPalette(pal);
        setAutoFillBackground(true);
    } else {
        // Where a shape only decides where clicks land (Wayland), the key colour would
        // show as a box around the bird: the window is transparent there instead, and
        // the picture's own transparency lets the desktop through.
        setAttribute(Qt::WA_TranslucentBackground);
    }

    Vogel = new TPicture(this, rect());
    startAnimation();

    Augen = new TAugen(this);
    Augen->setGeometry(QRect(EyesPos, EyesSize));
    Augen->setPupilColor(PupilColor);
    Augen->setEyeColor(0xFFFFFF);
    Augen->setActive(true);
    Augen->setCursor(Qt::PointingHandCursor);

    bh_1 = new TBalloonControl(this);
    bh_1->Owner = this;
    bh_1->Text = QStringList { tr("Hallo!") };
    bh_1->Duration = 0;
    bh_1->Position = blnArrowTopLeft;
    bh_1->PixelCoordinateX = 0;
    bh_1->PixelCoordinateY = 0;
    bh_1->BalloonType = blnInfo;
    m_speaksInOwnWindow = !CurrentAbilities().ownPositions;

    const QRect screen = screenGeometry();
    move(screen.left() + screen.width() / 2, screen.top() + screen.height() / 2);
}

TForm_Vogel::~TForm_Vogel()
{
    // A balloon belongs to no window; without this it would stay on the screen.
    CloseAllBalloons();
    // One inside the window that was already closing goes with the window, when this
    // object is no bird any more.
    for (TBalloon *balloon : findChildren<TBalloon *>(Qt::FindDirectChildrenOnly))
        disconnect(balloon, nullptr, this, nullptr);
}

void TForm_Vogel::setScreenSource(ScreenSource source)
{
    m_screenSource = std::move(source);
}

QRect TForm_Vogel::screenGeometry() const
{
    if (m_screenSource)
        return m_screenSource();
    const QScreen *on = screen();
    if (!on)
        on = QGuiApplication::primaryScreen();
    return on ? on->geometry() : QRect();
}

void TForm_Vogel::resizeEvent(QResizeEvent *event)
{
    if (Vogel) {
        if (m_frameShapes.isEmpty())
            m_frameShapes = BirdShapes(BirdPicturePath, Vogel->size());
        applyShape();
    }
    QWidget::resizeEvent(event);
}

void TForm_Vogel::setSpeaksInOwnWindow(bool inside)
{
    m_speaksInOwnWindow = inside;
}

void TForm_Vogel::startAnimation()
{
    Vogel->setAnimation(BirdPicturePath);
    connect(Vogel->animation(), &QMovie::frameChanged, this, qOverload<int>(&TForm_Vogel::applyShape));
    applyShape(0);
}

void TForm_Vogel::applyShape(int frame)
{
    // Outside the bird the window is not there at all: the desktop shows and clicks go
    // through, with or without a compositor (on Wayland the shape is only where clicks
    // land; the transparent background does the rest). The frames differ (the wings
    // move), so the shape follows the frame on the screen.
    // The shape is the window's, not the widget's: a widget mask would also clip every
    // paint to the bird's outline, hundreds of rectangles, which the raster engine hands
    // to a pool of threads it starts for the purpose. The window system's shape alone
    // keeps the key colour off the screen.
    if (m_frameShapes.isEmpty())
        return;
    m_shape = m_frameShapes.value(frame, m_frameShapes.constFirst()).translated(Vogel->pos());
    // A balloon inside the window takes clicks (they close it) like the bird.
    if (const TBalloon *balloon = innerBalloon())
        m_shape += balloon->shape().translated(balloon->pos());
    if (QWindow *handle = windowHandle())
        handle->setMask(m_shape);
}

void TForm_Vogel::applyShape()
{
    applyShape(Vogel->animation() ? Vogel->animation()->currentFrameNumber() : 0);
}

TBalloon *TForm_Vogel::innerBalloon() const
{
    return qobject_cast<TBalloon *>(m_innerBalloon.data());
}

void TForm_Vogel::fitToContents()
{
    QRect contents = Vogel->geometry();
    if (const TBalloon *balloon = innerBalloon())
        contents |= balloon->geometry();
    // The bird stands at the window's top left, so a window that grows or shrinks at
    // its right and bottom edges keeps the bird in place.
    setFixedSize(contents.size());
    applyShape();
}

void TForm_Vogel::showEvent(QShowEvent *event)
{
    // The window exists from here on, and is not yet on the screen.
    if (QWindow *handle = windowHandle(); handle && handle->mask() != m_shape)
        handle->setMask(m_shape);
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_shownBefore) {
        m_shownBefore = true;
        centreOnFirstShow();
    }
    ForceForegroundWindow(this);
    DelayMs(0);
}

void TForm_Vogel::centreOnFirstShow()
{
    QRect over = screenGeometry();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w != this && w->isVisible() && w->windowType() == Qt::Window) {
            over = w->frameGeometry();
            break;
        }
    }
    const QRect desktop = screenGeometry();
    move(std::max(over.left() + (over.width() - width()) / 2, desktop.left()),
        std::max(over.top() + (over.height() - height()) / 2, desktop.top()));
}

void TForm_Vogel::SayText(const QString &text, bool withSound)
{
    if (!windowHandle() || !isVisible() || !isEnabled())
        return;
    if (text.trimmed().isEmpty()) {
        bh_1->CloseAllBalloons();
        return;
    }
    bh_1->CloseAllBalloons();
    bh_1->Title = text.startsWith(QLatin1String("Tipp")) ? QStringLiteral("Info") : QString();
    if (bh_1->Text.isEmpty())
        bh_1->Text.append(text);
    else
        bh_1->Text[0] = text;
    if (m_speaksInOwnWindow)
        sayInOwnWindow();
    else
        sayInBalloonWindow();
    RefreshBird();
    sayToScreenReader(text);
    if (withSound)
        PlayGreeting();
}

void TForm_Vogel::sayToScreenReader(const QString &text)
{
    if (!QAccessible::isActive())
        return;
    // Each text in a notification of its own, which keeps it: a screen reader reads a
    // notification when it comes to it, which may be after the bird has said the next.
    auto *words = new TSpokenText(this);
    words->say(SplitMessageLines(text).join(QLatin1Char('\n')));
}

void TForm_Vogel::sayInOwnWindow()
{
    // Beside the head, a few pixels clear of the bird's box, its top level with the
    // window's: the arrow on its top edge points up beside the head.
    constexpr int Gap = 4;
    bh_1->InsideOwner = true;
    bh_1->Position = blnArrowBottomRight;
    const QPoint offset = LayOutBalloon(QSize(), QSize(), true, bh_1->Position).offset;
    bh_1->PixelCoordinateX = Vogel->geometry().right() + 1 + Gap - offset.x();
    bh_1->PixelCoordinateY = Vogel->y() - offset.y();
    TBalloon *balloon = bh_1->ShowBalloon();
    m_innerBalloon = balloon;
    // Once it has gone (clicked, replaced, timed out), the window shrinks back to the
    // bird. A widget says it is destroyed before its guards let go of it, and is no
    // balloon any more by then.
    connect(balloon, &QObject::destroyed, this, [this](QObject *gone) {
        if (m_innerBalloon.data() == gone)
            m_innerBalloon = nullptr;
        fitToContents();
    });
    fitToContents();
}

void TForm_Vogel::sayInBalloonWindow()
{
    bh_1->InsideOwner = false;
    bh_1->PixelCoordinateY = y();
    // The balloon opens above the bird towards the wider side of the screen, its arrow
    // tip on the bird's top edge just beside the middle.
    const QRect screen = screenGeometry();
    const int half = screen.left() + screen.width() / 2;
    if (half > x()) {
        bh_1->Position = blnArrowTopRight;
        bh_1->PixelCoordinateX = x() + Vogel->width() / 2 + 10;
    } else {
        bh_1->Position = blnArrowTopLeft;
        bh_1->PixelCoordinateX = x() + Vogel->width() / 2 - 10;
    }
    bh_1->ShowBalloon();
}

void TForm_Vogel::RefreshBird()
{
    DelayMs(1);
    raise();
    // Starting the animation anew makes the bird grin, as if it were speaking.
    for (int i = 0; i < 2; ++i) {
        startAnimation();
        DelayMs(100);
    }
    DelayMs(0);
}

void TForm_Vogel::PlayGreeting()
{
    if (SoundDeviceAvailable())
        PlayResourceSound(QStringLiteral("HALLO"));
}

void TForm_Vogel::PlayResourceSound(const QString &name)
{
    // Nothing about a sound may stop the bird from speaking: whatever goes wrong ends
    // here.
    try {
        QFile resource(QStringLiteral(":/sound/%1.wav").arg(name));
        const bool played = resource.open(QIODevice::ReadOnly) && PlayWaveImage(resource.readAll());
        if (!played)
            InfoMessage(tr("Ressourcenfehler!"), QString(), true);
    } catch (...) { }
}

void TForm_Vogel::Update()
{
    repaint();
}

void TForm_Vogel::DelayMs(int ms)
{
    const qint64 wanted = std::abs(qint64(ms));
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::processEvents();
    const qint64 elapsed = clock.elapsed();
    if (elapsed < wanted)
        WaitMs(quint32(wanted - elapsed));
}
