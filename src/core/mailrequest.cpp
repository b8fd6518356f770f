#include "mailrequest.h"

QString MailFieldValue(const QStringList &fields, const QString &name)
{
    for (const QString &line : fields) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (QStringView(line).left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return {};
}

MailRequest ParseMailRequest(const QStringList &fields)
{
    MailRequest mail;
    mail.to = MailFieldValue(fields, QStringLiteral("to"));
    mail.subject = MailFieldValue(fields, QStringLiteral("subject"));
    mail.body = MailFieldValue(fields, QStringLiteral("body"));
    for (int number = 0;; ++number) {
        const QString path = MailFieldValue(fields, QStringLiteral("attachment%1").arg(number));
        if (path.isEmpty())
            break;
        mail.attachments.append(path);
    }
    return mail;
}

namespace {

// What xdg-email takes as a recipient of its own: something with an '@' that is
// neither an option nor a mailto: address (those it would pass on unencoded).
bool IsPlainAddress(const QString &to)
{
    return to.contains(QLatin1Char('@')) && !to.startsWith(QLatin1Char('-'))
        && !to.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

} // namespace

QStringList XdgEmailArguments(const MailRequest &mail)
{
    QStringList arguments { QStringLiteral("--utf8") };
    // xdg-email refuses an empty text after --subject or --body.
    if (!mail.subject.isEmpty())
        arguments << QStringLiteral("--subject") << mail.subject;
    if (!mail.body.isEmpty())
        arguments << QStringLiteral("--body") << mail.body;
    for (const QString &path : mail.attachments)
        arguments << QStringLiteral("--attach") << path;
    if (IsPlainAddress(mail.to))
        arguments << mail.to;
    else if (!mail.to.isEmpty())
        arguments << QStringLiteral("--to") << mail.to;
    return arguments;
}
