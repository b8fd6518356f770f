#pragma once

#include "services/internet.h"

#include <QString>
#include <QStringList>

// The mail to the author and the maker's web page, through the desktop's own programs.

// How long a caller waits at most for the mail program to take a mail. xdg-email
// returns when the program it starts returns: at once when that hands the mail to a
// mail program already running, only when the user closes it when it was started for
// this mail.
constexpr int MailProgramWaitMs = 20'000;

struct MailHandOver
{
    // No mail program: xdg-email is not installed, or it found nothing that opens a
    // mail (its exit code 3). Nothing was shown.
    bool noMailProgram = false;
    // xdg-email's exit code when it has ended: 0 when the mail program took the mail.
    // 0 also while it is still running when the wait ends; -1 when it crashed.
    int result = 0;
};

// Prepares the mail of the name=value lines (mailrequest.h) in the user's mail program
// through xdg-email, which shows it for editing and sending; there is no way to send
// a mail unseen. While it waits for xdg-email, at most waitMs, the program's windows
// keep painting but take no keys or clicks; after that xdg-email goes on by itself. The
// program's end ends the wait at once (RunDesktopTool, desktoptool.h). xdg-email gets
// the texts as separate arguments, no shell is involved. Tells the user nothing.
MailHandOver HandMailToMailProgram(const QStringList &fields, int waitMs = MailProgramWaitMs);

// How long a caller waits at most to learn whether the web page opened. xdg-open
// returns when the browser it starts returns: at once when that hands the page to a
// browser already running, or when it finds no browser; only when the user closes the
// browser when it was started for this page. A browser still open when the wait ends
// has taken the page.
constexpr int WebPageWaitMs = 3'000;

// Opens an http or https address in the user's web browser through xdg-open, showing
// the wait cursor meanwhile. While it waits for xdg-open, at most waitMs, the program's
// windows keep painting but take no keys or clicks; the program's end ends the wait at
// once, and a page whose browser has not answered by then counts as taken, so that the
// ending program tells nothing. False without trying when
// connected() says there is no internet connection, for any other kind of address and
// without a desktop; false also when no browser took the page (xdg-open found none, or
// the one it started failed).
bool OpenWebPage(const QString &address, bool (*connected)() = IsInternetConnected, int waitMs = WebPageWaitMs);
