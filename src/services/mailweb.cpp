#include "mailweb.h"

#include "services/cursorguard.h"
#include "core/mailrequest.h"
#include "services/waits.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

namespace {

// xdg-email's exit code for "no method available for opening the mail".
constexpr int NoMethodAvailable = 3;

// While it lives, the program's windows get no keys, clicks or wheel turns, as if a
// modal window of the mail program or the browser lay over them: they still paint and
// their timers run, but a new game, a second mail or a move of the piece cannot start
// meanwhile.
// What the user does in that time is dropped, not held back for later.
class UserInputBlock : public QObject
{
public:
    UserInputBlock() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

// What became of a desktop tool run by RunDesktopTool.
struct ToolRun
{
    bool started = false; // false: the tool is not installed
    bool finished = false; // false: still running when the wait ended
    bool crashed = false;
    int exitCode = 0;
};

// Runs one of the desktop's tools (xdg-email, xdg-open) with the texts as separate
// arguments, no shell involved, and waits for it at most waitMs. Meanwhile the program's
// windows keep painting but take no keys or clicks. A tool still running when the wait
// ends goes on by itself; it is ended with the program, what it started keeps running.
ToolRun RunDesktopTool(const QString &program, const QStringList &arguments, int waitMs)
{
    // Parented to the application, so that it can outlive this call when the program
    // it starts stays open longer than the wait.
    auto *process = new QProcess(QCoreApplication::instance());
    // What it starts inherits these; pipes would break once nobody reads them.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    if (!process->waitForStarted(-1)) {
        delete process;
        return {};
    }

    const UserInputBlock block;
    if (!WaitUntil([process] { return process->state() == QProcess::NotRunning; }, quint32(qMax(0, waitMs)))) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        // A kill reaches only the tool itself, not the program it started.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process, [process] {
            process->kill();
            process->waitForFinished(1000);
        });
        return { true, false, false, 0 };
    }
    const ToolRun run { true, true, process->exitStatus() != QProcess::NormalExit, process->exitCode() };
    delete process;
    return run;
}

} // namespace

MailHandOver HandMailToMailProgram(const QStringList &fields, int waitMs)
{
    const ToolRun run
        = RunDesktopTool(QStringLiteral("xdg-email"), XdgEmailArguments(ParseMailRequest(fields)), waitMs);
    if (!run.started)
        return { true, 0 };
    if (!run.finished)
        return {};
    if (run.crashed)
        return { false, -1 };
    if (run.exitCode == NoMethodAvailable)
        return { true, 0 };
    return { false, run.exitCode };
}

bool OpenWebPage(const QString &address, bool (*connected)(), int waitMs)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    const CursorGuard wait(Qt::WaitCursor);
    if (!connected())
        return false;
    // Without a desktop to show it on there is no browser to ask.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    // xdg-open tells by its exit code whether a browser took the page; Qt would start
    // it and count that as success, also when it then finds no browser.
    const ToolRun run = RunDesktopTool(QStringLiteral("xdg-open"), { url.toString(QUrl::FullyEncoded) }, waitMs);
    if (run.started)
        return !run.finished || (!run.crashed && run.exitCode == 0);
    // No xdg-utils: Qt looks for a browser of its own.
    try {
        return QDesktopServices::openUrl(url);
    } catch (...) {
        return false;
    }
}
