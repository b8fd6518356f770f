// The whole update on a real desktop: a loopback download area with a package signed by
// a key of the test's own, the player's "Ja", and the desktop's software installer (a
// stand-in registered for Debian packages in private XDG folders, reached through the
// real xdg-utils, which use handlers only on an X display).
#include "updatedriver.h"
#include "updateserver.h"

#include "components/fonts.h"
#include "components/statictext.h"
#include "dialogs/messagewindow.h"
#include "environmentvalue.h"
#include "formats/signature.h"
#include "programendonclose.h"
#include "services/utility.h"
#include "update/internetupdate.h"
#include "update/updatesettings.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// True only if the file opened and every byte was written. QFile closes the file when it goes out
// of scope.
bool WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Yields an empty array if the file cannot be opened, so comparisons against expected content then
// fail.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Prepends the shell line and makes the script readable, writable and executable by its owner
// only.
bool WriteScript(const QString &path, const QByteArray &body)
{
    return WriteFile(path, "#!/bin/sh\n" + body + "\n")
        && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Counts the message windows shown while it lives.
class MessageCounter : public QObject
{
public:
    // Watches every object of the application from construction on.
    MessageCounter() { qApp->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Counts each Show event of a message window. Nothing is filtered, because the event is
        // always passed on.
        if (event->type() == QEvent::Show && qobject_cast<TForm_Message *>(watched))
            ++shown;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class tst_UpdateInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<UpdateServer> m_server;
    // Made once per run; the package and both description files are signed with it.
    QByteArray m_privateKey;
    // The built Debian package; it is served and compared byte for byte.
    QByteArray m_package;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The installer script appends its arguments here, one per line.
    QString received() const { return path(QStringLiteral("received")); }
    // The installer's copy of the file it was given, proving it could still read the file.
    QString receivedCopy() const { return path(QStringLiteral("received.deb")); }

    // area "area" sends the package a byte now and then, "fast" at once.
    UpdateSettings settings(const QString &area = QStringLiteral("area")) const
    {
        // Both areas carry the same signed description, so only the transfer speed differs between
        // them.
        UpdateSettings s;
        s.server = m_server->address(area);
        s.publicKey = Signature::publicKeyOf(m_privateKey);
        s.caCertificates = m_server->certificates();
        s.transferTimeoutMs = 5000;
        s.packageName = QStringLiteral("quaxel");
        s.architecture = QStringLiteral("testarch");
        s.packageFolder = path(QStringLiteral("packages"));
        s.internetConnected = [] { return true; };
        s.morvelEdition = [] { return false; };
        return s; // handToInstaller: the real one
    }

    // Full paths of all files below the package folder, subfolders included.
    QStringList packages() const
    {
        QStringList found;
        QDirIterator it(path(QStringLiteral("packages")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // xdg-utils use the registered handlers only on an X display, so the test needs DISPLAY.
        QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
        RegisterProgramFonts();
        QDir root(m_dir.path());
        // data and config become the private XDG homes and system the XDG search folders. empty is
        // a home without any installer entry, tmp becomes TMPDIR, and deb is the package's file
        // tree.
        for (const char *folder :
            { "data/applications", "config", "system", "empty", "tmp", "deb/DEBIAN", "deb/usr/share/quaxel-test" })
            QVERIFY(root.mkpath(QLatin1String(folder)));

        // A real Debian package, so that the desktop recognises it by its content; large
        // enough that its transfer at 256 bytes every 20 ms is seen under way.
        QVERIFY(WriteFile(path(QStringLiteral("deb/DEBIAN/control")),
            "Package: quaxel-test\nVersion: 1.0.9.1\nArchitecture: all\n"
            "Maintainer: Test <test@example.invalid>\nDescription: update test package\n"));
        // Filler derived from each byte's index, as in the other update test, so the built package
        // exceeds 60000 bytes.
        QByteArray filler(60000, '\0');
        for (int i = 0; i < filler.size(); ++i)
            filler[i] = char((i * 31 + i / 253) & 0xFF);
        QVERIFY(WriteFile(path(QStringLiteral("deb/usr/share/quaxel-test/data")), filler));
        // -Znone builds without compression, so the filler keeps the package above 60000 bytes, as
        // checked below.
        QProcess build;
        build.start(QStringLiteral("dpkg-deb"),
            { QStringLiteral("--root-owner-group"), QStringLiteral("-Znone"), QStringLiteral("--build"),
                path(QStringLiteral("deb")), path(QStringLiteral("quaxel_1.0.9.1_testarch.deb")) });
        QVERIFY(build.waitForFinished(60000));
        QCOMPARE(build.exitCode(), 0);
        m_package = ReadFile(path(QStringLiteral("quaxel_1.0.9.1_testarch.deb")));
        QVERIFY(m_package.size() > 60000);

        // The stand-in installer opens the package a moment after it was started, as a
        // software centre does, and keeps a copy of what it read.
        const QString installer = path(QStringLiteral("installer.sh"));
        // Sleeps one second, then copies its first argument to the received.deb file and appends
        // all its arguments to the received file.
        QVERIFY(WriteFile(installer,
            "#!/bin/sh\n"
            "sleep 1\n"
            "cp \"$1\" \"$QUAXEL_TEST_RECEIVED.deb\" && printf '%s\\n' \"$@\" >> \"$QUAXEL_TEST_RECEIVED\"\n"));
        QVERIFY(QFile::setPermissions(installer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The desktop entry declares the Debian package type, and mimeapps.list makes it that
        // type's default handler.
        QVERIFY(WriteFile(path(QStringLiteral("data/applications/quaxel-test-installer.desktop")),
            "[Desktop Entry]\nType=Application\nName=Installer\nExec=" + installer.toUtf8()
                + " %f\nMimeType=application/vnd.debian.binary-package;\n"));
        QVERIFY(WriteFile(path(QStringLiteral("config/mimeapps.list")),
            "[Default Applications]\napplication/vnd.debian.binary-package=quaxel-test-installer.desktop\n"));
        // A desktop name with no special case in xdg-utils. The XDG variables then confine the
        // handler lookup to this test's folders.
        qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
        qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_DIRS", path(QStringLiteral("system")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", path(QStringLiteral("system")).toUtf8());
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toUtf8());
        qputenv("QUAXEL_TEST_RECEIVED", received().toUtf8());
        // A fixed locale for the tools started during the tests.
        qputenv("LC_ALL", "C");

        m_server = std::make_unique<UpdateServer>();
        QVERIFY(m_server->isRunning());
        m_privateKey = Signature::generatePrivateKeyPem();
        const QByteArray signature
            = Signature::sign(Signature::releaseMessage(1091, QStringLiteral("1.0.9.1"), m_package), m_privateKey);
        // The same description file in both areas.
        for (const QString &area : { QStringLiteral("area"), QStringLiteral("fast") }) {
            m_server->put(
                area + QStringLiteral("/downloads/Spiele/") + ProgramName().toLower() + QStringLiteral(".ini"),
                "[KUZO]\r\nVersion=1091\r\nNewVersion=1.0.9.1\r\nSignature_testarch=" + signature.toBase64() + "\r\n");
        }
        m_server->put(
            QStringLiteral("area/downloads/Spiele/quaxel_testarch.deb"), m_package, QStringLiteral("trickle"));
        // The "fast" area sends the same package without trickling.
        m_server->put(QStringLiteral("fast/downloads/Spiele/quaxel_testarch.deb"), m_package);
        // Matches the "Spiele" folder in the paths served above.
        DownloadCategory = QStringLiteral("Spiele");
    }

    void cleanupTestCase()
    {
        m_server.reset();
        qunsetenv("TMPDIR");
    }

    void theVerifiedPackageReachesTheDesktopsInstaller()
    {
        QWidget mainWindow;
        // A visible, exposed main window, which the update hides once the installer has started.
        mainWindow.resize(375, 459);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

        // Mid-download, as the player sees it: both status lines above the moving bar.
        QList<int> barValues;
        // At a bar value of 30 or more, the value is recorded and the screen is saved as an image
        // next to the test binary. A second value is then recorded at 60 or more, if the window is
        // still there. The later checks need two rising values.
        WhenReady(
            [] {
                return UpdateWindow() && UpdateWindow()->progressBar() && UpdateWindow()->progressBar()->value() >= 30;
            },
            [&] {
                barValues << UpdateWindow()->progressBar()->value();
                const QPixmap shot = UpdateWindow()->screen()->grabWindow(0);
                shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/update-window-xvfb.png"));
                WhenReady(
                    [] {
                        return !UpdateWindow() || !UpdateWindow()->progressBar()
                            || UpdateWindow()->progressBar()->value() >= 60;
                    },
                    [&] {
                        if (UpdateWindow() && UpdateWindow()->progressBar())
                            barValues << UpdateWindow()->progressBar()->value();
                    });
            });
        QStringList asked;
        // Confirms "Installation starten?" with Return and keeps its text in asked.
        WhenMessageSays(QStringLiteral("Installation starten?"), Qt::Key_Return, &asked);

        QCOMPARE(OfferInternetUpdate(&mainWindow, settings()), UpdateOutcome::Started);
        // The handover succeeded, so the main window is hidden.
        QVERIFY(!mainWindow.isVisible());
        QCOMPARE(barValues.size(), 2);
        QVERIFY(barValues.at(0) < barValues.at(1));

        // The installer got the very file that was verified, and could still read it.
        const QStringList kept = packages();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(QFileInfo(kept.constFirst()).fileName(), QStringLiteral("quaxel_testarch.deb"));
        // Up to 20 seconds, since the installer sleeps a second before it writes.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(received()).size() > 0, 20000);
        // The installer was started with exactly one argument, the kept package's path.
        QCOMPARE(ReadFile(received()), kept.constFirst().toUtf8() + '\n');
        QCOMPARE(ReadFile(receivedCopy()), m_package);
        QCOMPARE(ReadFile(kept.constFirst()), m_package); // still there afterwards
    }

    void withoutAnInstallerThePlayerIsToldAndTheGameStays()
    {
        // A fresh start: no kept package and no record from the previous test.
        QDir(path(QStringLiteral("packages"))).removeRecursively();
        QFile::remove(received());
        // Both XDG homes point at the empty folder, so no handler for Debian packages is
        // registered.
        const EnvironmentValue config("XDG_CONFIG_HOME", path(QStringLiteral("empty")).toUtf8());
        const EnvironmentValue data("XDG_DATA_HOME", path(QStringLiteral("empty")).toUtf8());
        QWidget mainWindow;
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

        QStringList asked;
        QStringList told;
        WhenMessageSays(QStringLiteral("Installation starten?"), Qt::Key_Return, &asked);
        WhenMessageSays(QStringLiteral("kein Installationsprogramm"), Qt::Key_Return, &told);
        QCOMPARE(OfferInternetUpdate(&mainWindow, settings()), UpdateOutcome::NotStarted);
        QVERIFY(mainWindow.isVisible());
        QVERIFY(!asked.isEmpty());
        const QStringList kept = packages();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(told.size(), 1);
        // The message names the path where the package is kept.
        QVERIFY2(told.constFirst().contains(kept.constFirst()), qPrintable(told.constFirst()));
        // Waits longer than the installer's one-second sleep, so a late installer start would have
        // left the received file.
        QTest::qWait(1500);
        QVERIFY(!QFile::exists(received()));
    }

    // The handover is done only once xdg-open has reported that the installer started:
    // when it fails (a stale entry for the installer), the player learns that the
    // installer did not start, not that there is none, and where the package is kept;
    // the game stays.
    void theGameClosesOnlyWhenTheInstallerStarted_data()
    {
        // Each row gives the body of a fake xdg-open and the outcome it must lead to.
        QTest::addColumn<QByteArray>("xdgOpen");
        QTest::addColumn<int>("outcome");
        QTest::newRow("xdg-open fails") << QByteArray("echo 'xdg-open: Permission denied' >&2\nexit 4")
                                        << int(UpdateOutcome::NotStarted);
        // The script kills itself with SIGSEGV, so xdg-open ends by a signal instead of an exit
        // code.
        QTest::newRow("xdg-open crashes") << QByteArray("kill -SEGV $$") << int(UpdateOutcome::NotStarted);
        QTest::newRow("xdg-open starts the installer") << QByteArray("exit 0") << int(UpdateOutcome::Started);
    }
    void theGameClosesOnlyWhenTheInstallerStarted()
    {
        QFETCH(QByteArray, xdgOpen);
        QFETCH(int, outcome);
        QDir(path(QStringLiteral("packages"))).removeRecursively();
        const QString bin = path(QStringLiteral("openbin"));
        QVERIFY(QDir().mkpath(bin));
        QFile::remove(path(QStringLiteral("opened")));
        // The fake xdg-open first records its arguments, then runs the row's body.
        QVERIFY(WriteScript(
            bin + QStringLiteral("/xdg-open"), "printf '%s\\n' \"$@\" >> \"$QUAXEL_TEST_OPENED\"\n" + xdgOpen));
        // The fake tools' folder comes first in PATH.
        const EnvironmentValue searchPath("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));
        const EnvironmentValue opened("QUAXEL_TEST_OPENED", path(QStringLiteral("opened")).toUtf8());
        QWidget mainWindow;
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

        QStringList asked;
        QStringList told;
        WhenMessageSays(QStringLiteral("Installation starten?"), Qt::Key_Return, &asked);
        // The failure message is expected, and answered, only in the rows where the installer does
        // not start.
        if (outcome == int(UpdateOutcome::NotStarted))
            WhenMessageSays(QStringLiteral("Das Paket liegt hier"), Qt::Key_Return, &told);
        // The fast area keeps the download short.
        QCOMPARE(int(OfferInternetUpdate(&mainWindow, settings(QStringLiteral("fast")))), outcome);

        const QStringList kept = packages();
        QCOMPARE(kept.size(), 1);
        // In every row xdg-open was given exactly the kept package's path.
        QCOMPARE(ReadFile(path(QStringLiteral("opened"))), kept.constFirst().toUtf8() + '\n');
        // The main window stays visible only when the installer did not start.
        QCOMPARE(mainWindow.isVisible(), outcome == int(UpdateOutcome::NotStarted));
        QCOMPARE(told.size(), outcome == int(UpdateOutcome::NotStarted) ? 1 : 0);
        if (!told.isEmpty()) {
            QVERIFY2(told.constFirst().contains(kept.constFirst()), qPrintable(told.constFirst()));
            QVERIFY2(
                told.constFirst().contains(QStringLiteral("Das Installationsprogramm konnte nicht gestartet werden."))
                    && !told.constFirst().contains(QStringLiteral("kein Installationsprogramm")),
                qPrintable(told.constFirst()));
        }
    }

    // The desktop's answer for the installer may take a while: the windows go on
    // painting and their timers run meanwhile.
    void aSlowQueryForTheInstallerFreezesNothing()
    {
        // xdg-mime answers with the installer entry after a one-second sleep; xdg-open reports
        // success at once.
        const QString bin = path(QStringLiteral("slowmime"));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(WriteScript(bin + QStringLiteral("/xdg-mime"), "sleep 1\necho quaxel-test-installer.desktop"));
        QVERIFY(WriteScript(bin + QStringLiteral("/xdg-open"), "exit 0"));
        const EnvironmentValue searchPath("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));
        // The package is written directly, so only the handover is timed, without any download.
        QVERIFY(WriteFile(path(QStringLiteral("slow.deb")), m_package));

        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(20);
        QCOMPARE(HandToSoftwareInstaller(path(QStringLiteral("slow.deb"))), InstallerStart::Started);
        // About fifty in the second the query takes; none while it blocked the thread.
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    }

    // The main window's close during the handover ends the program at once: the query
    // or the opener is ended, nobody is told, and the application's loop returns. A
    // package an installer may already have been started with stays.
    void closingTheGameDuringTheHandoverEndsIt_data()
    {
        // A slow xdg-mime ends the update as Closed. A slow xdg-open may already have started an
        // installer, so it counts as Started.
        QTest::addColumn<QString>("slowTool");
        QTest::addColumn<int>("outcome");
        QTest::newRow("while xdg-mime asks") << QStringLiteral("xdg-mime") << int(UpdateOutcome::Closed);
        QTest::newRow("while xdg-open starts the installer")
            << QStringLiteral("xdg-open") << int(UpdateOutcome::Started);
    }
    void closingTheGameDuringTheHandoverEndsIt()
    {
        QFETCH(QString, slowTool);
        QFETCH(int, outcome);
        // Clears the package folder and earlier markers, so each row begins clean.
        QDir(path(QStringLiteral("packages"))).removeRecursively();
        const QString bin = path(QStringLiteral("slowbin"));
        const QString started = path(QStringLiteral("slow-started"));
        QDir(bin).removeRecursively();
        QVERIFY(QDir().mkpath(bin));
        QFile::remove(started);
        QFile::remove(path(QStringLiteral("opened")));
        // The slow tool marks that it runs, then exec replaces the shell with sleep, so ending the
        // process ends the sleep.
        QVERIFY(WriteScript(bin + QLatin1Char('/') + slowTool, "touch \"$QUAXEL_TEST_STARTED\"\nexec sleep 60"));
        // With a slow xdg-mime, a recording xdg-open is added; the "opened" check below shows it
        // was never reached.
        if (slowTool != QLatin1String("xdg-open"))
            QVERIFY(WriteScript(bin + QStringLiteral("/xdg-open"), "printf '%s\\n' \"$@\" >> \"$QUAXEL_TEST_OPENED\""));
        const EnvironmentValue searchPath("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));
        const EnvironmentValue startedFile("QUAXEL_TEST_STARTED", started.toUtf8());
        const EnvironmentValue opened("QUAXEL_TEST_OPENED", path(QStringLiteral("opened")).toUtf8());

        QWidget mainWindow;
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        ProgramEndOnClose ending(&mainWindow);
        QStringList asked;
        WhenMessageSays(QStringLiteral("Installation starten?"), Qt::Key_Return, &asked);
        // Closed as by the window manager once the slow tool runs.
        QElapsedTimer sinceClose;
        QTimer closer;
        // Polls every 20 ms and closes the main window once, as soon as the slow tool runs;
        // sinceClose marks the moment of closing.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (!QFile::exists(started) || sinceClose.isValid())
                return;
            sinceClose.start();
            mainWindow.close();
        });
        closer.start(20);

        qint64 returnedAfterClose = -1;
        int result = -1;
        int messagesAfterQuestion = -1;
        // Queued so that the update runs inside QApplication::exec below. The counter lives only
        // for the call, and one shown message is the question itself.
        QTimer::singleShot(0, this, [&] {
            MessageCounter messages;
            result = int(OfferInternetUpdate(&mainWindow, settings(QStringLiteral("fast"))));
            returnedAfterClose = sinceClose.isValid() ? sinceClose.elapsed() : -1;
            messagesAfterQuestion = messages.shown - 1;
        });
        // Should the handover hold the program, this ends the loop with another code.
        QTimer lingering;
        lingering.setSingleShot(true);
        connect(&lingering, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        lingering.start(20000);
        // 0 means the loop ended through the close, not through the lingering timer.
        QCOMPARE(QApplication::exec(), 0);
        lingering.stop();
        closer.stop();

        // The update returned within three seconds of the close, far sooner than the slow tool's
        // 60-second sleep.
        QVERIFY2(returnedAfterClose >= 0 && returnedAfterClose < 3000, qPrintable(QString::number(returnedAfterClose)));
        QCOMPARE(result, outcome);
        QCOMPARE(messagesAfterQuestion, 0);
        QCOMPARE(asked.size(), 1);
        // xdg-open never recorded anything, in either row.
        QVERIFY(!QFile::exists(path(QStringLiteral("opened"))));
        // The package is kept only when an installer may have been started with it.
        QCOMPARE(packages().size(), outcome == int(UpdateOutcome::Started) ? 1 : 0);
        // Every process started for the handover has ended and none remains a child of the
        // application.
        QVERIFY(qApp->findChildren<QProcess *>().isEmpty());
    }
};

QTEST_MAIN(tst_UpdateInstall)
#include "tst_updateinstall.moc"
