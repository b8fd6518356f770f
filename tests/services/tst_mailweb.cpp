#include "environmentvalue.h"
#include "modaldriver.h"
#include "programendonclose.h"

#include "components/statictext.h"
#include "core/routetable.h"
#include "dialogs/messagewindow.h"
#include "dialogs/sendmail.h"
#include "services/cursorguard.h"
#include "services/mailweb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <optional>

// The mail and the web page reach the desktop through the real xdg-utils, in their
// generic mode, with a fake program registered in private XDG folders as the handler
// of mailto: and https: addresses. The fake writes each address it gets, one a line,
// into a file. The test runs on a private X server (xdg-utils use handlers only with a
// display, Qt opens addresses only on a real platform).

namespace {

const QString NoMailProgramNotice
    = QStringLiteral("Es kann keine E-Mail gesendet werden, da kein E-Mail Client installiert ist.");

// What the fake connection test answered and saw.
bool s_connected = true;
int s_connectionAsked = 0;
std::optional<Qt::CursorShape> s_cursorWhileAsked;

bool fakeConnection()
{
    ++s_connectionAsked;
    if (const QCursor *cursor = QGuiApplication::overrideCursor())
        s_cursorWhileAsked = cursor->shape();
    return s_connected;
}

// Counts the key presses and mouse presses that reach a widget.
class EventCounter : public QObject
{
public:
    EventCounter(QWidget *widget, int *presses, int *clicks)
        : QObject(widget)
        , m_presses(presses)
        , m_clicks(clicks)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++*m_presses;
        else if (event->type() == QEvent::MouseButtonPress)
            ++*m_clicks;
        return QObject::eventFilter(watched, event);
    }

private:
    int *m_presses;
    int *m_clicks;
};

// What the next notice said and the cursor shown over it; the notice is closed with Escape.
struct NoticeSeen
{
    QString text;
    std::optional<Qt::CursorShape> cursor;
};

void WatchNextNotice(NoticeSeen &seen)
{
    WhenModalShown<TForm_Message>([&seen](TForm_Message *w) {
        seen.text = w->StaticText1->text();
        if (const QCursor *cursor = QGuiApplication::overrideCursor())
            seen.cursor = cursor->shape();
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

} // namespace

class TestMailWeb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        IgnoreOffscreenPlatformWarnings();
        QVERIFY(m_dir.isValid());
        QDir root(m_dir.path());
        for (const char *folder : { "data/applications", "config", "system", "empty/data", "empty/config", "nopath",
                 "failing/data/applications", "failing/config" })
            QVERIFY(root.mkpath(QLatin1String(folder)));

        const QString handler = m_dir.filePath("handler.sh");
        QVERIFY(writeFile(handler,
            "#!/bin/sh\n"
            "printf '%s\\n' \"$@\" >> \"$QUAXEL_TEST_RECEIVED\"\n"
            "[ -z \"$QUAXEL_TEST_HANDLER_SLEEP\" ] || sleep \"$QUAXEL_TEST_HANDLER_SLEEP\"\n"
            "exit \"${QUAXEL_TEST_HANDLER_EXIT:-0}\"\n"));
        QVERIFY(QFile::setPermissions(handler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(writeFile(m_dir.filePath("data/applications/quaxel-test-handler.desktop"),
            "[Desktop Entry]\nType=Application\nName=Test\nExec=" + handler.toUtf8()
                + " %u\nMimeType=x-scheme-handler/mailto;x-scheme-handler/https;\n"));
        QVERIFY(writeFile(m_dir.filePath("config/mimeapps.list"),
            "[Default Applications]\nx-scheme-handler/mailto=quaxel-test-handler.desktop\n"
            "x-scheme-handler/https=quaxel-test-handler.desktop\n"));
        // A browser that takes the address and fails, registered in folders of its own.
        const QString failing = m_dir.filePath("failing.sh");
        QVERIFY(writeFile(failing, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$QUAXEL_TEST_RECEIVED\"\nexit 1\n"));
        QVERIFY(QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(writeFile(m_dir.filePath("failing/data/applications/quaxel-test-failing.desktop"),
            "[Desktop Entry]\nType=Application\nName=Test\nExec=" + failing.toUtf8()
                + " %u\nMimeType=x-scheme-handler/https;\n"));
        QVERIFY(writeFile(m_dir.filePath("failing/config/mimeapps.list"),
            "[Default Applications]\nx-scheme-handler/https=quaxel-test-failing.desktop\n"));
        QVERIFY(writeFile(m_dir.filePath("eins.txt"), "1"));
        QVERIFY(writeFile(m_dir.filePath("zwei.txt"), "2"));

        // Nothing of the machine's own desktop: no other handlers, no browsers, no mail
        // program from the environment, texts in the plain C locale.
        qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_DIRS", m_dir.filePath("system").toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_dir.filePath("system").toUtf8());
        qputenv("BROWSER", "quaxel-test-no-browser");
        qputenv("LC_ALL", "C");
        qunsetenv("MAILER");
        qputenv("QUAXEL_TEST_RECEIVED", received().toUtf8());
        QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
    }

    void init() { QFile::remove(received()); }

    void cleanup() { QVERIFY(!QGuiApplication::overrideCursor()); }

    void mailProgramGetsTheMailInOrder_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("address");
        QTest::newRow("the author's mail")
            << QStringList { "to=quaxel@kuzo-software.de", "subject=Programm Quaxel Vers. 1.0.9.0",
                   "body=Hier Ihren Text (Meinungen,Anfragen e.t.c):" }
            << "mailto:quaxel@kuzo-software.de?subject=Programm%20Quaxel%20Vers.%201.0.9.0"
               "&body=Hier%20Ihren%20Text%20%28Meinungen%2CAnfragen%20e.t.c%29%3A";
        QTest::newRow("texts beyond ASCII")
            << QStringList { "TO=a@example.org", "Subject=Grüße" } << "mailto:a@example.org?subject=Gr%C3%BC%C3%9Fe";
        QTest::newRow("attachments in order")
            << QStringList { "attachment1=%DIR%/zwei.txt", "attachment0=%DIR%/eins.txt", "to=a@example.org" }
            << "mailto:a@example.org?attach=%DIR%/eins.txt&attach=%DIR%/zwei.txt";
        QTest::newRow("a gap ends the attachments") << QStringList { "attachment0=%DIR%/eins.txt",
            "attachment2=%DIR%/zwei.txt" } << "mailto:?attach=%DIR%/eins.txt";
        QTest::newRow("recipient without at sign") << QStringList { "TO=x" } << "mailto:?to=x";
        QTest::newRow("empty mail still opens") << QStringList { "to=" } << "mailto:";
    }
    void mailProgramGetsTheMailInOrder()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, address);
        const QString dir = QDir(m_dir.path()).canonicalPath();
        fields.replaceInStrings(QStringLiteral("%DIR%"), dir);
        // xdg-email keeps only letters, digits and @.-\/ of a path as they are.
        address.replace(QStringLiteral("%DIR%"), QString::fromLatin1(QUrl::toPercentEncoding(dir, "@.-/\\", "_~")));

        const MailHandOver handOver = HandMailToMailProgram(fields);
        QVERIFY(!handOver.noMailProgram);
        QCOMPARE(handOver.result, 0);
        QCOMPARE(readReceived(), address + QLatin1Char('\n'));
    }

    // Every failure of the hand-over but "no mail program" (told below): the player
    // learns that the mail went nowhere, and where to write instead.
    void aFailedHandOverIsTold_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("xdgEmail");
        QTest::addColumn<QByteArray>("handlerExit");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("writeTo");

        const QStringList mail { "to=a@example.org" };
        const QString writeTo = QStringLiteral("Schreiben Sie bitte direkt an a@example.org.");
        // Arguments it does not take: a syntax error (1).
        QTest::newRow("xdg-email refuses its arguments")
            << mail << QByteArray("exit 1") << QByteArray() << 1 << writeTo;
        QTest::newRow("an attachment is gone") << QStringList { "to=a@example.org", "attachment0=%DIR%/fehlt.txt" }
                                               << QByteArray() << QByteArray() << 2 << writeTo;
        // The mail program that xdg-email starts ends with an error: "action failed" (4).
        QTest::newRow("the mail program fails") << mail << QByteArray() << QByteArray("1") << 4 << writeTo;
        QTest::newRow("xdg-email crashes") << mail << QByteArray("kill -SEGV $$") << QByteArray() << -1 << writeTo;
        QTest::newRow("without a recipient")
            << QStringList { "subject=Hallo" } << QByteArray("exit 4") << QByteArray() << 4 << QString();
    }
    void aFailedHandOverIsTold()
    {
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, xdgEmail);
        QFETCH(QByteArray, handlerExit);
        QFETCH(int, code);
        QFETCH(QString, writeTo);
        fields.replaceInStrings(QStringLiteral("%DIR%"), m_dir.path());
        const QString bin = m_dir.filePath("fakebin");
        if (!xdgEmail.isEmpty()) {
            QVERIFY(QDir().mkpath(bin));
            QVERIFY(writeFile(bin + "/xdg-email", "#!/bin/sh\n" + xdgEmail + "\n"));
            QVERIFY(QFile::setPermissions(bin + "/xdg-email", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const EnvironmentValue path(
            "PATH", xdgEmail.isEmpty() ? qgetenv("PATH") : bin.toUtf8() + ':' + qgetenv("PATH"));
        const EnvironmentValue exit("QUAXEL_TEST_HANDLER_EXIT", handlerExit);

        const CursorGuard wait(Qt::WaitCursor);
        NoticeSeen notice;
        WatchNextNotice(notice);
        QCOMPARE(SendMailViaClient(nullptr, fields, true), code);

        // The notice's lines, without the blank ones around them.
        const QStringList lines = notice.text.split(QRegularExpression(QStringLiteral("\\r?\\n")), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("Die E-Mail konnte nicht an das E-Mail-Programm übergeben werden."));
        QCOMPARE(lines.value(1), writeTo);
        QCOMPARE(lines.size(), writeTo.isEmpty() ? 1 : 2);
        QCOMPARE(notice.cursor, Qt::ArrowCursor);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }

    void noMailProgramIsTold_data()
    {
        QTest::addColumn<bool>("withXdgEmail");
        QTest::newRow("no program registered for mail") << true;
        QTest::newRow("xdg-utils not installed") << false;
    }
    void noMailProgramIsTold()
    {
        QFETCH(bool, withXdgEmail);
        const EnvironmentValue data("XDG_DATA_HOME", m_dir.filePath("empty/data").toUtf8());
        const EnvironmentValue config("XDG_CONFIG_HOME", m_dir.filePath("empty/config").toUtf8());
        const EnvironmentValue path("PATH", withXdgEmail ? qgetenv("PATH") : m_dir.filePath("nopath").toUtf8());

        // The main window shows the wait cursor around the mail; the notice has the
        // normal one.
        const CursorGuard wait(Qt::WaitCursor);
        NoticeSeen notice;
        WatchNextNotice(notice);
        QCOMPARE(SendMailViaClient(nullptr, { "to=a@example.org" }, true), 0);
        QVERIFY2(notice.text.contains(NoMailProgramNotice), qPrintable(notice.text));
        QCOMPARE(notice.cursor, Qt::ArrowCursor);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }

    void mailProgramThatStaysOpenDoesNotHoldTheCaller()
    {
        // A mail program started for this mail keeps xdg-email waiting until it closes.
        const EnvironmentValue sleep("QUAXEL_TEST_HANDLER_SLEEP", "4");
        QElapsedTimer clock;
        clock.start();
        const MailHandOver handOver = HandMailToMailProgram({ "to=a@example.org" }, 500);
        QVERIFY2(clock.elapsed() < 3500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!handOver.noMailProgram);
        QCOMPARE(handOver.result, 0);
        QTRY_COMPARE(readReceived(), QStringLiteral("mailto:a@example.org\n"));
        // Once the mail program has closed, nothing of the hand-over is left.
        QTRY_VERIFY_WITH_TIMEOUT(qApp->findChildren<QProcess *>().isEmpty(), 10000);
    }

    void keysAndClicksDuringTheHandOverAreDropped()
    {
        const EnvironmentValue sleep("QUAXEL_TEST_HANDLER_SLEEP", "1");
        QWidget window;
        int presses = 0, clicks = 0;
        EventCounter counter(&window, &presses, &clicks);
        QTimer::singleShot(300, &window, [&] {
            QTest::keyClick(&window, Qt::Key_S);
            QTest::mouseClick(&window, Qt::LeftButton);
        });
        HandMailToMailProgram({ "to=a@example.org" });
        QCOMPARE(presses, 0);
        QCOMPARE(clicks, 0);
        QTest::keyClick(&window, Qt::Key_S);
        QTest::mouseClick(&window, Qt::LeftButton);
        QCOMPARE(presses, 1);
        QCOMPARE(clicks, 1);
    }

    void webPageOpensOnlyWhenConnectedAndABrowserTakesIt_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("browser"); // registered, none, failing, or no xdg-utils at all
        QTest::addColumn<int>("connectionAsked");
        QTest::addColumn<bool>("opened");
        const QString home = QStringLiteral("https://www.kuzo-software.de/");
        // Qt keeps the launcher once it found one, so the row without one comes first.
        QTest::newRow("nothing that opens web pages") << home << true << "no xdg-utils" << 1 << false;
        QTest::newRow("xdg-open finds no browser") << home << true << "none" << 1 << false;
        QTest::newRow("the browser fails") << home << true << "failing" << 1 << false;
        QTest::newRow("no connection") << home << false << "registered" << 1 << false;
        QTest::newRow("not a web address") << "file:///etc/passwd" << true << "registered" << 0 << false;
        QTest::newRow("web address without host") << "https:///x" << true << "registered" << 0 << false;
        QTest::newRow("connected") << home << true << "registered" << 1 << true;
    }
    void webPageOpensOnlyWhenConnectedAndABrowserTakesIt()
    {
        QFETCH(QString, address);
        QFETCH(bool, connected);
        QFETCH(QString, browser);
        QFETCH(int, connectionAsked);
        QFETCH(bool, opened);
        // The stand-in browsers of initTestCase, or folders that register none, or a failing one.
        QString folders;
        if (browser == QLatin1String("none"))
            folders = QStringLiteral("empty/");
        else if (browser == QLatin1String("failing"))
            folders = QStringLiteral("failing/");
        const EnvironmentValue data("XDG_DATA_HOME", m_dir.filePath(folders + "data").toUtf8());
        const EnvironmentValue config("XDG_CONFIG_HOME", m_dir.filePath(folders + "config").toUtf8());
        const bool withXdgUtils = browser != QLatin1String("no xdg-utils");
        const EnvironmentValue path("PATH", withXdgUtils ? qgetenv("PATH") : m_dir.filePath("nopath").toUtf8());
        s_connected = connected;
        s_connectionAsked = 0;
        s_cursorWhileAsked.reset();
        if (!withXdgUtils)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unable to detect a web browser"));

        QCOMPARE(OpenWebPage(address, fakeConnection), opened);
        QCOMPARE(s_connectionAsked, connectionAsked);
        if (connectionAsked)
            QCOMPARE(s_cursorWhileAsked, Qt::WaitCursor);
        QVERIFY(!QGuiApplication::overrideCursor());
        if (opened || browser == QLatin1String("failing"))
            QTRY_COMPARE(readReceived(), address + QLatin1Char('\n'));
    }

    void browserThatStaysOpenDoesNotHoldTheCaller()
    {
        // A browser started for this page keeps xdg-open waiting until it closes; the
        // page is open all the same.
        const EnvironmentValue sleep("QUAXEL_TEST_HANDLER_SLEEP", "4");
        s_connected = true;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(OpenWebPage(QStringLiteral("https://www.kuzo-software.de/"), fakeConnection, 500));
        QVERIFY2(clock.elapsed() < 3500, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(readReceived(), QStringLiteral("https://www.kuzo-software.de/\n"));
        QTRY_VERIFY_WITH_TIMEOUT(qApp->findChildren<QProcess *>().isEmpty(), 10000);
    }

    // The main window's close ends the program (the shell asks the application to quit
    // once the window is gone), also while a desktop tool is waited for: the wait
    // returns at once, the tool is ended, nothing is told, and the application's loop
    // returns.
    void closingTheWindowEndsTheWaitForTheTool_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("the mail program") << QStringLiteral("xdg-email");
        QTest::newRow("the web browser") << QStringLiteral("xdg-open");
    }
    void closingTheWindowEndsTheWaitForTheTool()
    {
        QFETCH(QString, tool);
        // A tool that stays as long as the program it started for this mail or page.
        const QString bin = m_dir.filePath("slowbin");
        const QString pidFile = m_dir.filePath("tool.pid");
        QVERIFY(QDir().mkpath(bin));
        QFile::remove(pidFile);
        QVERIFY(writeFile(bin + '/' + tool, "#!/bin/sh\necho $$ > \"$QUAXEL_TEST_PID\"\nexec sleep 60\n"));
        QVERIFY(QFile::setPermissions(bin + '/' + tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const EnvironmentValue path("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));
        const EnvironmentValue pid("QUAXEL_TEST_PID", pidFile.toUtf8());
        s_connected = true;

        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ProgramEndOnClose ending(&window);
        // Closed as by the window manager once the tool runs.
        QElapsedTimer sinceClose;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (!QFile::exists(pidFile) || sinceClose.isValid())
                return;
            sinceClose.start();
            window.close();
        });
        closer.start(20);

        constexpr int Wait = 20000;
        qint64 returnedAfterClose = -1;
        bool nothingToTell = false;
        QTimer::singleShot(0, this, [&] {
            if (tool == QLatin1String("xdg-email")) {
                const MailHandOver handOver = HandMailToMailProgram({ "to=a@example.org" }, Wait);
                nothingToTell = !handOver.noMailProgram && handOver.result == 0;
            } else {
                nothingToTell = OpenWebPage(QStringLiteral("https://www.kuzo-software.de/"), fakeConnection, Wait);
            }
            returnedAfterClose = sinceClose.isValid() ? sinceClose.elapsed() : -1;
        });
        // Should the wait hold the program, this ends the loop with another code.
        QTimer lingering;
        lingering.setSingleShot(true);
        connect(&lingering, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        lingering.start(Wait / 2);
        QCOMPARE(QApplication::exec(), 0);
        lingering.stop();

        QVERIFY2(
            returnedAfterClose >= 0 && returnedAfterClose < Wait / 4, qPrintable(QString::number(returnedAfterClose)));
        QVERIFY(nothingToTell);
        QVERIFY(qApp->findChildren<QProcess *>().isEmpty());
        const QByteArray toolPid = readAll(pidFile).trimmed();
        QVERIFY(!toolPid.isEmpty());
        QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(toolPid)));
    }

    void connectionTestAnswersAndAgreesWithAMachineWithoutRoute()
    {
        const bool connected = IsInternetConnected();
        QCOMPARE(IsInternetConnected(), connected);
        if (HasDefaultRoute(readAll("/proc/net/route"), readAll("/proc/net/ipv6_route")))
            QSKIP("this machine has a default route; whether it reaches the internet is not tried from a test");
        QVERIFY(!connected);
    }

private:
    QString received() const { return m_dir.filePath("received.txt"); }
    QString readReceived() const { return QString::fromUtf8(readAll(received())); }
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    QTemporaryDir m_dir;
};

QTEST_MAIN(TestMailWeb)
#include "tst_mailweb.moc"
