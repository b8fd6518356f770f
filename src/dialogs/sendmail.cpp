#include "sendmail.h"

#include "dialogs/dialogcalls.h"
#include "services/cursorguard.h"
#include "services/mailweb.h"

int SendMailViaClient(QWidget *owner, const QStringList &fields, bool show)
{
    Q_UNUSED(owner)
    Q_UNUSED(show)
    const MailHandOver handOver = HandMailToMailProgram(fields);
    if (handOver.noMailProgram) {
        // The caller shows the wait cursor; the notice gets the normal one.
        const CursorGuard normal(Qt::ArrowCursor);
        InfoMessage(QStringLiteral("Es kann keine E-Mail gesendet werden, da kein E-Mail Client installiert ist."));
    }
    return handOver.result;
}
