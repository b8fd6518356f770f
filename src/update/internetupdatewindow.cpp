// The update window itself: its controls, its keys and mouse, and its cancel.

#include "internetupdate.h"
#include "internetupdate_p.h"

#include "components/fonts.h"
#include "components/shader.h"
#include "components/statictext.h"
#include "components/windowdrag.h"
#include "dialogs/dialogplacement.h"
#include "services/platformabilities.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace {

// Colours as 0x00BBGGRR values.
constexpr quint32 WindowColor = 0xA85F33;
// These go through ColorFromRef in the BBGGRR layout noted above; the panel's gradient ends in the
// same value as the window colour.
constexpr quint32 PanelFromColor = 0xFAE1D1;
constexpr quint32 PanelToColor = 0xA85F33;
constexpr quint32 LabelColor = 0xA85F33;

// The gradient panel with a single line around it.
class BorderedShader : public TShader
{
public:
    using TShader::TShader;

protected:
    // Paints the gradient first, then a one-pixel frame in the palette's WindowText colour. The
    // rect is shrunk by one on the right and bottom because a one-pixel pen makes drawRect cover
    // one pixel past the width and height.
    void paintEvent(QPaintEvent *event) override
    {
        TShader::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

// All children are built in the initializer, so each exists before the set-up below and FormCreate
// use them. The window is frameless and kept on top, and its panel's presses drag it.
TForm_InternetUpdate::TForm_InternetUpdate(QWidget *mainWindow, UpdateSettings settings)
    : QWidget(mainWindow, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_settings(std::move(settings))
    , PanUpdate(new BorderedShader(this))
    , lb_update(new TStaticText(PanUpdate))
    , ProgressBar(new QProgressBar(PanUpdate))
    , btn_cancel(new QPushButton(tr("Abbrechen (ESC)"), PanUpdate))
    , StatusBar1(new QStatusBar(this))
    , m_drag(new WindowDrag(this))
{
    setObjectName(QStringLiteral("Form_InternetUpdate"));
    setWindowTitle(tr("Internetupdate"));
    setFixedSize(ClientWidth, ClientHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, ColorFromRef(WindowColor));
    setPalette(windowPalette);

    PanUpdate->setObjectName(QStringLiteral("PanUpdate"));
    PanUpdate->setGeometry(0, 0, ClientWidth, ClientHeight);
    PanUpdate->setFromColor(PanelFromColor);
    PanUpdate->setToColor(PanelToColor);
    PanUpdate->setSteps(100);
    PanUpdate->setDirection(true);
    // The window sees the panel's mouse presses first and turns them into a drag; see eventFilter.
    PanUpdate->installEventFilter(this);

    lb_update->setObjectName(QStringLiteral("lb_update"));
    lb_update->setText(tr("Internetupdate"));
    lb_update->setGeometry(5, 35, 281, 57);
    // Lines from the top: the second status line sits above the bar, not under it.
    lb_update->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lb_update->setWordWrap(true);
    lb_update->setTextFormat(Qt::PlainText); // carries the server's version text
    lb_update->setFont(ProgramFont(QStringLiteral("MS Sans Serif"), 11, QFont::Bold));
    // Clicks pass through the label to the panel, so pressing on the text also drags the window.
    lb_update->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette labelPalette = lb_update->palette();
    labelPalette.setColor(QPalette::WindowText, ColorFromRef(LabelColor));
    lb_update->setPalette(labelPalette);
    // m_statusText starts equal to the label's text, so statusText() holds a value before the
    // first setStatusText().
    m_statusText = lb_update->text();

    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // This designer bar is hidden in FormCreate; CheckAndDownload lays its own run-time bar over
    // nearly the same place.
    ProgressBar->setGeometry(5, 68, 280, 18);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_cancel->setGeometry(93, 91, 113, 25);
    // Hidden from the start, so cancelling is done by Escape or by closing; the click handler
    // stays connected.
    btn_cancel->hide();
    connect(btn_cancel, &QPushButton::clicked, this, &TForm_InternetUpdate::btn_cancelClick);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, ClientHeight - 19, ClientWidth, 19);
    auto *speed = new QLabel(tr("Speed:"), StatusBar1);
    speed->setFixedWidth(50);
    StatusBar1->addWidget(speed);

    FormCreate(mainWindow);
}

TForm_InternetUpdate::~TForm_InternetUpdate() = default;

// Resets the result fields and centres the window on the main window's frame when that window is
// active. Otherwise it centres on the primary screen, and leaves the position alone when there is
// neither.
void TForm_InternetUpdate::FormCreate(QWidget *mainWindow)
{
    // An Opacity of 240 out of 255 gives about 0.941.
    SetWindowOpacityWherePossible(this, Opacity / 255.0);
    UpdateMessage.clear();
    DownloadedFile.clear();
    DownloadSucceeded = false;
    NewVersionText.clear();
    ProgressBar->hide();
    StatusBar1->hide();
    if (mainWindow && mainWindow->isActiveWindow()) {
        move(CentredPos(mainWindow->frameGeometry(), size(), false));
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        move(CentredPos(screen->geometry(), size(), false));
    }
}

// Runs once, on the first activation. It lets pending events run, remembers the shape of any
// override cursor (or the arrow), and repaints so the label shows its colour at once.
void TForm_InternetUpdate::FormActivate()
{
    QCoreApplication::processEvents();
    SavedCursor = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    QPalette labelPalette = lb_update->palette();
    labelPalette.setColor(QPalette::WindowText, ColorFromRef(LabelColor));
    lb_update->setPalette(labelPalette);
    repaint();
}

void TForm_InternetUpdate::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // m_activated makes FormActivate run only on the first activation, not each time the window
    // becomes active again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TForm_InternetUpdate::keyPressEvent(QKeyEvent *event)
{
    // The main window's key to end the game still works: it asks there, and a "Ja"
    // closes the main window, which ends the update first.
    if (event->key() == Qt::Key_F10 && parentWidget() && StatusCallback) {
        // Posted as a press and release pair, so the main window handles them after this handler
        // returns. The F10 then also falls through below and takes back a pending Escape, like any
        // other key.
        QCoreApplication::postEvent(parentWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F10, event->modifiers()));
        QCoreApplication::postEvent(parentWidget(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_F10, event->modifiers()));
    }
    // Each key rewrites the request: Escape sets it, and any other key clears it unless
    // m_cancelled holds it true. Escape followed by Space before the next report leaves
    // CancelRequested false, so the fetch goes on.
    if (StatusCallback)
        StatusCallback->CancelRequested = m_cancelled || event->key() == Qt::Key_Escape;
    // Every key is accepted, so none propagates to the parent.
    event->accept();
}

// Unlike cancelUpdate(), this sets no lasting flag, so a later key other than Escape can take it
// back.
void TForm_InternetUpdate::btn_cancelClick()
{
    if (StatusCallback)
        StatusCallback->CancelRequested = true;
}

void TForm_InternetUpdate::cancelUpdate()
{
    // m_cancelled keeps the request through later keys and is copied into the next callback that
    // CheckAndDownload makes.
    m_cancelled = true;
    if (StatusCallback)
        StatusCallback->CancelRequested = true;
}

void TForm_InternetUpdate::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager while it works: the update ends first; the main
    // window closes this window once RunUpdate() has returned.
    if (StatusCallback) {
        cancelUpdate();
        // The close is refused for as long as StatusCallback exists, that is, from its creation in
        // CheckAndDownload until its reset there; after that the normal close runs.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool TForm_InternetUpdate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PanUpdate && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        PanUpdateMouseDown(mouse->button(), mouse->globalPosition().toPoint());
        // Presses delivered to the panel are consumed here after starting the drag, so the panel's
        // own handling never sees them.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_InternetUpdate::PanUpdateMouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    m_drag->pressed(PanUpdate, globalPos, button);
}

void TForm_InternetUpdate::setStatusText(const QString &text)
{
    m_statusText = text;
    // statusText() keeps the program's "\r\n" breaks, while the label is given plain "\n" breaks.
    lb_update->setText(QString(text).replace(CrLf, QStringLiteral("\n")));
}
