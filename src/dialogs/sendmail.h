#pragma once

#include <QStringList>

class QWidget;

// Prepares a mail in the user's mail program (HandMailToMailProgram) and returns its
// result code, 0 when the mail program took the mail. When there is no mail program,
// says so in a notice and returns 0. When the hand-over failed otherwise, says so,
// names the recipient to write to instead, and returns xdg-email's exit code (-1 when
// it crashed). owner: the window the mail belongs to (unused: the mail program opens
// its own window). show: the mail is always shown for editing and sending, with or
// without it; nothing is sent unseen.
int SendMailViaClient(QWidget *owner, const QStringList &fields, bool show);
