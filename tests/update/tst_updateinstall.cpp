// The whole update on a real desktop: a loopback download area with a package signed by
// a key of the test's own, the player's "Ja", and the desktop's software installer (a
// stand-in registered for Debian packages in private XDG folders, reached through the
// real xdg-utils, which use handlers only on an X display).
#include "updatedriver.h"
#include "updateserver.h"

#include "components/fonts.h"
#include "dialogs/messagewindow.h"
#include "components/statictext.h"
#include "environmentvalue.h"
#include "formats/signature.h"
#include "services/utility.h"
#include "update/internetupdate.h"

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

bool WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_UpdateInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<UpdateServer> m_server;
    QByteArray m_privateKey;
    QByteArray m_package;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString received() const { return path(QStringLiteral("received")); }
    QString receivedCopy() const { return path(QStringLiteral("received.deb")); }

    UpdateSettings settings() const
    {
        UpdateSettings s;
        s.server = m_server->address(QStringLiteral("area"));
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
        QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
        RegisterProgramFonts();
        QDir root(m_dir.path());
        for (const char *folder : { "data/applications", "config", "system", "empty", "tmp", "deb/DEBIAN", "deb/usr/share/quaxel-test" })
            QVERIFY(root.mkpath(QLatin1String(folder)));

        // A real Debian package, so that the desktop recognises it by its content; large
        // enough that its transfer at 256 bytes every 20 ms is seen under way.
        QVERIFY(WriteFile(path(QStringLiteral("deb/DEBIAN/control")),
            "Package: quaxel-test\nVersion: 1.0.9.1\nArchitecture: all\n"
            "Maintainer: Test <test@example.invalid>\nDescription: update test package\n"));
        QByteArray filler(60000, '\0');
        for (int i = 0; i < filler.size(); ++i)
            filler[i] = char((i * 31 + i / 253) & 0xFF);
        QVERIFY(WriteFile(path(QStringLiteral("deb/usr/share/quaxel-test/data")), filler));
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
        QVERIFY(WriteFile(installer,
            "#!/bin/sh\n"
            "sleep 1\n"
            "cp \"$1\" \"$QUAXEL_TEST_RECEIVED.deb\" && printf '%s\\n' \"$@\" >> \"$QUAXEL_TEST_RECEIVED\"\n"));
        QVERIFY(QFile::setPermissions(installer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(WriteFile(path(QStringLiteral("data/applications/quaxel-test-installer.desktop")),
            "[Desktop Entry]\nType=Application\nName=Installer\nExec=" + installer.toUtf8()
                + " %f\nMimeType=application/vnd.debian.binary-package;\n"));
        QVERIFY(WriteFile(path(QStringLiteral("config/mimeapps.list")),
            "[Default Applications]\napplication/vnd.debian.binary-package=quaxel-test-installer.desktop\n"));
        qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
        qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_DIRS", path(QStringLiteral("system")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", path(QStringLiteral("system")).toUtf8());
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toUtf8());
        qputenv("QUAXEL_TEST_RECEIVED", received().toUtf8());
        qputenv("LC_ALL", "C");

        m_server = std::make_unique<UpdateServer>();
        QVERIFY(m_server->isRunning());
        m_privateKey = Signature::generatePrivateKeyPem();
        const QByteArray signature
            = Signature::sign(Signature::releaseMessage(1091, QStringLiteral("1.0.9.1"), m_package), m_privateKey);
        m_server->put(QStringLiteral("area/downloads/Spiele/") + ProgramName().toLower() + QStringLiteral(".ini"),
            "[KUZO]\r\nVersion=1091\r\nNewVersion=1.0.9.1\r\nSignature_testarch=" + signature.toBase64() + "\r\n");
        m_server->put(QStringLiteral("area/downloads/Spiele/quaxel_testarch.deb"), m_package, QStringLiteral("trickle"));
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
        mainWindow.resize(375, 459);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

        // Mid-download, as the player sees it: both status lines above the moving bar.
        QList<int> barValues;
        WhenReady([] { return UpdateWindow() && UpdateWindow()->progressBar() && UpdateWindow()->progressBar()->value() >= 30; },
            [&] {
                barValues << UpdateWindow()->progressBar()->value();
                const QPixmap shot = UpdateWindow()->screen()->grabWindow(0);
                shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/update-window-xvfb.png"));
                WhenReady([] { return !UpdateWindow() || !UpdateWindow()->progressBar() || UpdateWindow()->progressBar()->value() >= 60; },
                    [&] {
                        if (UpdateWindow() && UpdateWindow()->progressBar())
                            barValues << UpdateWindow()->progressBar()->value();
                    });
            });
        QStringList asked;
        WhenMessageSays(QStringLiteral("Installation starten?"), Qt::Key_Return, &asked);

        QCOMPARE(OfferInternetUpdate(&mainWindow, settings()), UpdateOutcome::Started);
        QVERIFY(!mainWindow.isVisible());
        QCOMPARE(barValues.size(), 2);
        QVERIFY(barValues.at(0) < barValues.at(1));

        // The installer got the very file that was verified, and could still read it.
        const QStringList kept = packages();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(QFileInfo(kept.constFirst()).fileName(), QStringLiteral("quaxel_testarch.deb"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(received()).size() > 0, 20000);
        QCOMPARE(ReadFile(received()), kept.constFirst().toUtf8() + '\n');
        QCOMPARE(ReadFile(receivedCopy()), m_package);
        QCOMPARE(ReadFile(kept.constFirst()), m_package); // still there afterwards
    }

    void withoutAnInstallerThePlayerIsToldAndTheGameStays()
    {
        QDir(path(QStringLiteral("packages"))).removeRecursively();
        QFile::remove(received());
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
        QVERIFY2(told.constFirst().contains(kept.constFirst()), qPrintable(told.constFirst()));
        QTest::qWait(1500);
        QVERIFY(!QFile::exists(received()));
    }
};

QTEST_MAIN(tst_UpdateInstall)
#include "tst_updateinstall.moc"
