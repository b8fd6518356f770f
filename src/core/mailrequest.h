#pragma once

#include <QString>
#include <QStringList>

// A mail to be prepared in the user's mail program, read from name=value lines.
//
// Names are found in any letter case and the first line with a name counts; a missing
// name reads as an empty value. "to" is the single recipient, "subject" and "body" the
// subject line and the text; "attachment0", "attachment1", ... are full paths of files
// to attach, and the first missing or empty number ends that list.
struct MailRequest
{
    QString to;
    QString subject;
    QString body;
    QStringList attachments;

    bool operator==(const MailRequest &) const = default;
};

MailRequest ParseMailRequest(const QStringList &fields);

// The value of the first line whose name is name (any letter case); empty when none.
QString MailFieldValue(const QStringList &fields, const QString &name);

// Arguments for xdg-email that prepare the mail: the texts as UTF-8 (the way Qt hands
// arguments to a program), subject and text only when not empty, the attachments in
// order, the recipient last. A plain address is passed as it stands, so that the mail
// program gets "mailto:address?..."; anything else that xdg-email would read as an
// option, a mailto: address or a syntax error goes through --to.
QStringList XdgEmailArguments(const MailRequest &mail);
