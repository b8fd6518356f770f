#include "mailweb.h"

#include "services/cursorguard.h"
#include "services/mailrequest.h"
#include "services/waits.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QProcess>
#include <QUrl>

namespace {

// xdg-email's exit code for "no method available for opening the mail".
constexpr int NoMethodAvailable = 3;

// While it lives, the program's windows get no keys, clicks or wheel turns, as if a
// modal window of the mail program lay over them: they still paint and their timers
// run, but a new game, a second mail or a move of the piece cannot start meanwhile.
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

} // namespace

MailHandOver HandMailToMailProgram(const QStringList &fields, int waitMs)
{
    // Parented to the application, so that it can outlive this call when the mail
    // program it starts stays open longer than the wait.
    auto *process = new QProcess(QCoreApplication::instance());
    // The mail program inherits these; pipes would break once nobody reads them.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(QStringLiteral("xdg-email"), XdgEmailArguments(ParseMailRequest(fields)));
    if (!process->waitForStarted(-1)) {
        delete process;
        return { true, 0 };
    }

    const UserInputBlock block;
    if (!WaitUntil([process] { return process->state() == QProcess::NotRunning; }, quint32(qMax(0, waitMs)))) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        // At the end of the program xdg-email is ended; the mail program it started
        // keeps running (a kill reaches only xdg-email itself).
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process, [process] {
            process->kill();
            process->waitForFinished(1000);
        });
        return {};
    }
    const bool crashed = process->exitStatus() != QProcess::NormalExit;
    const int code = process->exitCode();
    delete process;
    if (crashed)
        return { false, -1 };
    if (code == NoMethodAvailable)
        return { true, 0 };
    return { false, code };
}

bool OpenWebPage(const QString &address, bool (*connected)())
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    const CursorGuard wait(Qt::WaitCursor);
    if (!connected())
        return false;
    try {
        return QDesktopServices::openUrl(url);
    } catch (...) {
        return false;
    }
}
