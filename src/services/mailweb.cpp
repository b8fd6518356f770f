#include "mailweb.h"

#include "core/mailrequest.h"
#include "services/cursorguard.h"
#include "services/desktoptool.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace {

// xdg-email's exit code for "no method available for opening the mail".
constexpr int NoMethodAvailable = 3;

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
