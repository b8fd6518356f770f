#include "sendmail.h"

#include "core/mailrequest.h"
#include "dialogs/dialogcalls.h"
#include "services/cursorguard.h"
#include "services/mailweb.h"

#include <QCoreApplication>

int SendMailViaClient(QWidget *owner, const QStringList &fields, bool show)
{
    Q_UNUSED(owner)
    Q_UNUSED(show)
    const MailHandOver handOver = HandMailToMailProgram(fields);
    if (!handOver.noMailProgram && handOver.result == 0)
        return 0;
    // The caller shows the wait cursor; the notice gets the normal one.
    const CursorGuard normal(Qt::ArrowCursor);
    if (handOver.noMailProgram) {
        InfoMessage(QCoreApplication::translate(
            "SendMail", "Es kann keine E-Mail gesendet werden, da kein E-Mail Client installiert ist."));
        return handOver.result;
    }
    // xdg-email failed otherwise (a mail program that refused the mail, an attachment
    // that is gone, a broken xdg-email): the mail has not reached anybody, so the
    // player is told, and where to write instead.
    QString notice
        = QCoreApplication::translate("SendMail", "Die E-Mail konnte nicht an das E-Mail-Programm übergeben werden.");
    const QString to = MailFieldValue(fields, QStringLiteral("to")).trimmed();
    if (!to.isEmpty())
        notice += QCoreApplication::translate("SendMail", "\r\nSchreiben Sie bitte direkt an %1.").arg(to);
    InfoMessage(notice);
    return handOver.result;
}
