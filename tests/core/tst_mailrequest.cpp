/*
 * Checks two steps of a mail request. ParseMailRequest turns "name=value" lines into a
 * MailRequest, and XdgEmailArguments turns that into the argument list for xdg-email. Expected
 * requests are built by aggregate initialisation in the order to, subject, body, attachments. The
 * rows cover name matching, duplicate and malformed lines, and the chain of numbered attachments.
 * On the argument side they cover option order and how a recipient that is not a plain address is
 * kept from being read as an option.
 */
#include "core/mailrequest.h"

#include <QTest>

// Needed so MailRequest can be a column type in addColumn and QFETCH.
Q_DECLARE_METATYPE(MailRequest)

class TestMailRequest : public QObject
{
    Q_OBJECT

private slots:
    void linesBecomeTheMail_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<MailRequest>("mail");
        QTest::newRow("empty list") << QStringList() << MailRequest();
        QTest::newRow("names in any letter case")
            << QStringList { "TO=x", "Subject=Betreff", "bODY=Text" } << MailRequest { "x", "Betreff", "Text", {} };
        // When a name appears twice, the first line wins and later ones are ignored.
        QTest::newRow("first line of a name counts")
            << QStringList { "to=a@example.org", "To=b@example.org" } << MailRequest { "a@example.org", "", "", {} };
        QTest::newRow("value keeps its blanks and further equals signs")
            << QStringList { "body= a=b " } << MailRequest { "", "", " a=b ", {} };
        // "attachment00" is not read as attachment 0, and "tox" is not "to", so only the exact
        // names match.
        QTest::newRow("lines without equals sign and longer names do not count")
            << QStringList { "to", "tox=y", "attachment00=/a", "to=x" } << MailRequest { "x", "", "", {} };
        // The attachment list comes out in number order, so attachment0 comes first even though it
        // is the second line.
        QTest::newRow("attachments by number, not by line order") << QStringList { "attachment1=/tmp/b",
            "attachment0=/tmp/a" } << MailRequest { "", "", "", { "/tmp/a", "/tmp/b" } };
        // Without attachment1 the chain stops, so attachment2 is never reached.
        QTest::newRow("a missing number ends the attachments")
            << QStringList { "attachment0=/tmp/a", "attachment2=/tmp/c" } << MailRequest { "", "", "", { "/tmp/a" } };
        // An empty attachment0 ends the chain at once, and attachment1 is lost along with it.
        QTest::newRow("an empty number ends the attachments")
            << QStringList { "attachment0=", "attachment1=/tmp/b" } << MailRequest();
    }
    void linesBecomeTheMail()
    {
        QFETCH(QStringList, fields);
        QFETCH(MailRequest, mail);
        // Fields are compared one by one, so a failure names the field that differs.
        const MailRequest parsed = ParseMailRequest(fields);
        QCOMPARE(parsed.to, mail.to);
        QCOMPARE(parsed.subject, mail.subject);
        QCOMPARE(parsed.body, mail.body);
        QCOMPARE(parsed.attachments, mail.attachments);
    }

    void mailBecomesSeparateArgumentsOfXdgEmail_data()
    {
        QTest::addColumn<MailRequest>("mail");
        QTest::addColumn<QStringList>("arguments");
        // A recipient containing '@' goes last as a bare word, after the subject, body and
        // attachment options.
        QTest::newRow("the author's mail")
            << MailRequest { "quaxel@kuzo-software.de", "Programm Quaxel Vers. 1.0.9.0", "Hier Ihren Text", {} }
            << QStringList { "--utf8", "--subject", "Programm Quaxel Vers. 1.0.9.0", "--body", "Hier Ihren Text",
                   "quaxel@kuzo-software.de" };
        // "--utf8" always comes first, even for an empty request.
        QTest::newRow("nothing at all") << MailRequest() << QStringList { "--utf8" };
        QTest::newRow("attachments in order, recipient last")
            << MailRequest { "a@example.org", "", "", { "/tmp/x y", "/tmp/z" } }
            << QStringList { "--utf8", "--attach", "/tmp/x y", "--attach", "/tmp/z", "a@example.org" };
        // xdg-email reads a bare word without '@' as a syntax error.
        QTest::newRow("recipient without at sign")
            << MailRequest { "x", "", "", {} } << QStringList { "--utf8", "--to", "x" };
        // "--body=x@y" contains '@' but starts with dashes, so it goes behind "--to" and is not
        // taken as an option.
        QTest::newRow("recipient that looks like an option")
            << MailRequest { "--body=x@y", "", "", {} } << QStringList { "--utf8", "--to", "--body=x@y" };
        // A whole mailto address also goes behind "--to" rather than standing as a bare word.
        QTest::newRow("recipient that is a whole mailto address")
            << MailRequest { "MAILTO:a@b?body=x", "", "", {} } << QStringList { "--utf8", "--to", "MAILTO:a@b?body=x" };
        // Subject and body texts that begin with dashes are passed as option values and stay plain
        // text.
        QTest::newRow("texts that look like options stay texts") << MailRequest { "", "--attach", "-x",
            {} } << QStringList { "--utf8", "--subject", "--attach", "--body", "-x" };
    }
    void mailBecomesSeparateArgumentsOfXdgEmail()
    {
        QFETCH(MailRequest, mail);
        QFETCH(QStringList, arguments);
        QCOMPARE(XdgEmailArguments(mail), arguments);
    }
};

QTEST_GUILESS_MAIN(TestMailRequest)
#include "tst_mailrequest.moc"
