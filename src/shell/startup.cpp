#include "startup.h"

#include "core/activationtoken.h"
#include "quaxelform.h"
#include "services/x11windowclass.h"
#include "singleinstance.h"

#include "components/accessibility.h"
#include "mascot/vogel.h"
#include "services/foreground.h"
#include "services/platformabilities.h"
#include "services/systeminfo.h"
#include "services/utility.h"
#include "services/waits.h"
#include "update/updatesettings.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <exception>

namespace {

// How long the greeting's words stay readable after the bird has gone.
constexpr int BirdWordsKeptMs = 10000;

QRect PrimaryScreenGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

void PreferX11Platform()
{
    // The user's choice (the variable, or -platform, which Qt reads after it) stands.
    // Without any X server (no XWayland) Qt falls back to Wayland rather than giving up.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

StartupFacts CurrentStartupFacts()
{
    StartupFacts facts;
    facts.versionSupported = WindowsVersionSupported();
    facts.wow64 = RunningOnWow64();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        facts.dpi = screen->logicalDotsPerInchX();
        // Qt gives the screen's size in logical pixels, rounded from the device pixels;
        // scaled back and rounded again, it is the resolution the player has set.
        facts.devicePixelRatio = screen->devicePixelRatio();
        facts.primaryScreen = (QSizeF(screen->size()) * facts.devicePixelRatio).toSize();
    } else {
        facts.dpi = 0;
    }
    return facts;
}

bool RunningOnWow64()
{
    return false;
}

void ShowRefusalBox(const QString &message)
{
    QString lines = message;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, ProgramName(), lines, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

ProgramStart::ProgramStart(Setup setup)
    : m_setup(std::move(setup))
{
    if (!m_setup.createMainWindow)
        m_setup.createMainWindow = [] { return std::make_unique<TQuaxelForm>(); };
    if (!m_setup.facts)
        m_setup.facts = CurrentStartupFacts;
    if (!m_setup.showRefusal)
        m_setup.showRefusal = ShowRefusalBox;
}

ProgramStart::ProgramStart()
    : ProgramStart(Setup())
{ }

ProgramStart::~ProgramStart() = default;

int ProgramStart::run()
{
    // The bird and the instance lock live inside runGuarded(): by the time an exception
    // arrives here, both are gone.
    try {
        return runGuarded();
    } catch (const std::exception &error) {
        qCritical("Quaxel could not start: %s", error.what());
    } catch (...) {
        qCritical("Quaxel could not start");
    }
    m_outcome = Outcome::Failed;
    return 1;
}

int ProgramStart::runGuarded()
{
    const QString refusal = StartupRefusal(m_setup.facts());

    SingleInstance instance(QStringLiteral("TQuaxelForm"), m_setup.instanceFolder);
    if (!instance.isFirst()) {
        // Whatever the checks found: the instance that runs has passed them.
        // The launcher's token lets the running instance's window come forward where the
        // desktop refuses windows that push in front unasked.
        instance.askFirstToComeForward(ActivationToken::FromEnvironment());
        m_outcome = Outcome::SecondStart;
        return 0;
    }
    if (!refusal.trimmed().isEmpty()) {
        m_setup.showRefusal(RefusalMessage(refusal));
        m_outcome = Outcome::Refused;
        return 0;
    }
    connect(&instance, &SingleInstance::comeForwardRequested, this, &ProgramStart::comeForward);
    // Packages an earlier run handed to the installer, once it has long read them.
    RemoveOldUpdatePackages(UpdatePackageFolder());

    greetAndCreateMainWindow();
    showMainWindow();
    const int code = QApplication::exec();
    m_shown = false;
    m_mainWindow.reset();
    m_outcome = Outcome::Ran;
    return code;
}

void ProgramStart::greetAndCreateMainWindow()
{
    // Before the first window: Qt keeps the interface it made first for each widget.
    InstallProgramAccessibility();
    const QRect screen = PrimaryScreenGeometry();
    const QPoint centre(screen.left() + screen.width() / 2, screen.top() + screen.height() / 2);
    // Wayland keeps the pointer to the compositor.
    if (CurrentAbilities().pointerWarp)
        QCursor::setPos(centre);

    // Showing it for the first time centres the bird on the screen, over the pointer,
    // since no main window exists yet.
    auto bird = std::make_unique<TForm_Vogel>();
    bird->Update();
    bird->move(centre);
    bird->setEnabled(true);
    bird->show();
    bird->SayText(tr("Hallo"), true);
    QThread::msleep(100);
    bird->SayText(SystemSummary() + QStringLiteral("\r\n") + tr("Bitte warten!"), false);
    WaitMs(m_setup.greetingMs);
    bird->Update();
    m_mainWindow = m_setup.createMainWindow();
    bird->Update();
    // A screen reader reads the bird's words when it comes to them, which at the
    // program's start may be seconds later: the bird leaves the screen now, with its
    // balloon, but its words stay readable a while.
    if (QAccessible::isActive()) {
        bird->SayText(QString(), false);
        bird->hide();
        m_birdWords = std::move(bird);
        QTimer::singleShot(BirdWordsKeptMs, this, [this] { m_birdWords.reset(); });
    }
}

void ProgramStart::showMainWindow()
{
    QWidget *window = m_mainWindow.get();
    if (const QScreen *screen = window->screen())
        window->move(screen->geometry().center() - window->rect().center());
    // Set before the window is mapped, so that the window manager and other programs
    // see the class from the start.
    SetX11WindowClass(window, "TQuaxelForm");
    window->installEventFilter(this);
    window->show();
    window->activateWindow();
    m_shown = true;
}

bool ProgramStart::eventFilter(QObject *watched, QEvent *event)
{
    // Whether the main window closed is known only once its close handler has decided
    // (it defers a close while the game runs): looked at right after, from the loop.
    if (event->type() == QEvent::Close && watched == m_mainWindow.get())
        QMetaObject::invokeMethod(this, &ProgramStart::endIfMainWindowClosed, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void ProgramStart::endIfMainWindowClosed()
{
    // A closed main window ends the program, whatever else is still open (a balloon, a
    // message on its way out) or running: Qt would wait for the last window.
    if (m_shown && m_mainWindow && !m_mainWindow->isVisible()) {
        m_shown = false;
        QCoreApplication::quit();
    }
}

void ProgramStart::comeForward(const QByteArray &activationToken)
{
    // While the bird greets there is nothing to bring forward, and once the main window
    // has closed nothing may bring it back.
    QWidget *window = mainWindow();
    if (!window || !window->isVisible())
        return;
    // A message or the name entry stays in front of the main window and keeps the
    // keyboard: that is the window to bring forward, over the restored main window.
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *forward = modal && modal != window ? modal : window;
    if (forward != window)
        RestoreMinimisedWindow(window);
    // A desktop may refuse: on Wayland a start without the launcher's token has no right
    // to the front. The player is told all the same that the game is already running.
    const QPointer<QWidget> guard(forward);
    if (!m_setup.bringForward(forward, activationToken) && guard)
        m_setup.askForAttention(guard);
}
