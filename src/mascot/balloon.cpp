#include "balloon.h"

#include "components/accessibility.h"
#include "components/fonts.h"
#include "core/texttrim.h"
#include "services/platformabilities.h"
#include "services/waits.h"
#include "services/x11windowclass.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

const QColor BalloonColour(0x3A, 0x6E, 0xA5); // 0xA56E3A, a steel blue

QLabel *MakeLabel(QWidget *parent, const QFont &font)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // the text comes from hints and the bird's speech
    label->setFont(font);
    label->setMargin(0);
    label->setIndent(0);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    label->installEventFilter(parent);
    return label;
}

// The size a label takes for its text; an empty text measures as one blank, so an
// empty title still has a line's height and a blank's width.
QSize LabelSize(const QLabel *label)
{
    const QFontMetrics fm(label->font());
    QString text = label->text();
    if (text.isEmpty())
        text = QStringLiteral(" ");
    return fm.size(0, text);
}

} // namespace

QPixmap BalloonIcon(TBalloonType type)
{
    const char *name = "INFO";
    if (type == blnError)
        name = "ERROR";
    else if (type == blnWarning)
        name = "WARNING";
    // Read as PNG outright, so that Qt does not load every image plugin to ask it.
    QImageReader reader(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)), "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(image);
}

namespace {

// A balloon stands where the program puts it: a tool window of its own. Where only the
// compositor places top-level windows, it becomes a popup of its owner's window instead,
// the one kind of window that a client may place, relative to its parent.
Qt::WindowFlags BalloonFlags()
{
    const Qt::WindowType type = CurrentAbilities().ownPositions ? Qt::Tool : Qt::ToolTip;
    return type | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
}

// Every balloon, oldest first: inside an owner a balloon is no top-level widget, so
// the top-level list does not find them all.
QList<TBalloon *> &AllBalloons()
{
    static QList<TBalloon *> balloons;
    return balloons;
}

} // namespace

TBalloon::TBalloon(QWidget *owner, Seat seat)
    : QWidget(
        seat == Seat::InsideOwner ? owner : nullptr, seat == Seat::InsideOwner ? Qt::WindowFlags() : BalloonFlags())
    , m_owner(owner)
    , m_seat(seat)
{
    AllBalloons().append(this);
    // Where a mask only decides where clicks land, the outline is painted on a
    // transparent window instead.
    if (!CurrentAbilities().windowShapes)
        setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    // A balloon never keeps the program running once its windows have closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setFont(ProgramFont(QStringLiteral("Tahoma"), 11));

    TitleLabel = MakeLabel(this, ProgramFont(QStringLiteral("Tahoma"), 11, QFont::Bold));
    TextLabel = MakeLabel(this, font());
    IconImage = new QLabel(this);
    IconImage->installEventFilter(this);
    IconImage->hide();

    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &QWidget::close);
    // Nothing owns a balloon in a window of its own: one still open when the program
    // ends closes with it, so that its deletion runs with the application's last
    // deferred deletions.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QWidget::close);
}

TBalloon::~TBalloon()
{
    AllBalloons().removeOne(this);
}

void TBalloon::ShowAt(
    int x, int y, const QString &title, const QString &text, TBalloonType type, int duration, TBalloonPosition position)
{
    TitleLabel->setText(title);
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    TextLabel->setText(lines);
    // To a screen reader a tool tip, named by what it says; its labels read it too.
    SetAccessibleRole(this, QAccessible::ToolTip);
    setAccessibleName(title.isEmpty() ? lines : title);

    // On the screen of the tip, clear of panels: turned round or moved where the way
    // asked for would leave part of it off the screen. Where the compositor places the
    // windows, the program does not know where on the screen the tip is (Qt counts from
    // each window's own corner): the balloon keeps the way asked for beside its owner,
    // and keeping it on the screen is the compositor's part.
    const QScreen *screen = QGuiApplication::screenAt(QPoint(x, y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const bool onScreen = m_seat == Seat::OwnWindow && CurrentAbilities().ownPositions;
    const QRect area = screen && onScreen ? screen->availableGeometry() : QRect();
    const bool titleBlank = TrimmedText(title).isEmpty();
    const BalloonPlacement placement
        = PlaceBalloon(QPoint(x, y), LabelSize(TitleLabel), LabelSize(TextLabel), titleBlank, position, area);
    m_position = placement.position;
    const BalloonLayout &layout = placement.layout;
    TitleLabel->setGeometry(QRect(layout.titlePos, LabelSize(TitleLabel)));
    TextLabel->setGeometry(QRect(layout.textPos, LabelSize(TextLabel)));
    IconImage->setGeometry(layout.iconPos.x(), layout.iconPos.y(), 16, 16);
    if (layout.showIcon)
        IconImage->setPixmap(BalloonIcon(type));
    IconImage->setVisible(layout.showIcon);

    setGeometry(QRect(placement.topLeft, layout.size));
    applyShape();

    if (m_seat == Seat::InsideOwner) {
        show();
        raise();
    } else {
        showWindow();
    }

    if (duration > 0) {
        m_closeTimer->setInterval(duration * 1000);
        m_closeTimer->start();
    }
}

void TBalloon::showWindow()
{
    // The window class and the owner must be on the window before the window manager
    // sees it mapped.
    winId();
    SetX11WindowClass(this, "TBalloon");
    SetOwnerWindow(this, m_owner);
    hide();
    show();
    repaint();
}

void TBalloon::applyShape()
{
    m_shape = BalloonShape(size(), m_position);
    setMask(m_shape);
}

void TBalloon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Outside the outline the window stays clear where the mask does not cut it off.
    painter.setClipRegion(m_shape);
    painter.fillRect(rect(), BalloonColour);
    for (const QRect &r : BalloonOutline(m_shape))
        painter.fillRect(r, Qt::white);
}

void TBalloon::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyShape();
}

void TBalloon::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}

bool TBalloon::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the title, the text or the icon closes the balloon as well.
    if (event->type() == QEvent::MouseButtonPress && watched->parent() == this) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TBalloon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    raise();
}

void TBalloon::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        raise(); // back on top of the other top-most windows
    // The window manager minimises a balloon together with the window it belongs to. It
    // closes then: what it said is over, and bringing it back would bring back its owner
    // with it, against the player's click on the owner's minimise button. (Inside its
    // owner a balloon is no window and is never minimised itself.)
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !m_closing)
        close();
}

void TBalloon::closeEvent(QCloseEvent *event)
{
    m_closing = true;
    m_closeTimer->stop();
    QWidget::closeEvent(event);
}

QList<TBalloon *> OpenBalloons()
{
    QList<TBalloon *> balloons = AllBalloons();
    balloons.removeIf([](const TBalloon *balloon) { return balloon->isClosing(); });
    return balloons;
}

int CloseAllBalloons()
{
    int count = 0;
    for (QList<TBalloon *> open = OpenBalloons(); !open.isEmpty(); open = OpenBalloons()) {
        TBalloon *balloon = open.first();
        QPointer<TBalloon> guard(balloon);
        balloon->close();
        // Only what the window system and the balloon itself have posted: no key or
        // click of the player is handled inside this call.
        ProcessMessagesWithoutInput();
        // Its deletion was posted from this level of the event loop: run it now, so
        // that the balloon is gone when this returns.
        if (guard)
            QCoreApplication::sendPostedEvents(guard, QEvent::DeferredDelete);
        ++count;
    }
    return count;
}

TBalloonControl::TBalloonControl(QObject *parent)
    : QObject(parent)
{ }

TBalloon *TBalloonControl::ShowBalloon()
{
    QString joined;
    for (const QString &line : Text)
        joined += line + QStringLiteral("\r\n");
    auto *balloon = new TBalloon(Owner, InsideOwner && Owner ? TBalloon::Seat::InsideOwner : TBalloon::Seat::OwnWindow);
    balloon->ShowAt(PixelCoordinateX, PixelCoordinateY, Title, TrimmedText(joined), BalloonType, Duration, Position);
    return balloon;
}

int TBalloonControl::CloseAllBalloons()
{
    return ::CloseAllBalloons();
}
