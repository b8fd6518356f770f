// The update as the game's own window drives it: started from the download button while
// a game runs, it holds everything else off until it has ended.
#include "modaldriver.h"
#include "updatedriver.h"
#include "updateserver.h"

#include "components/fonts.h"
#include "components/statictext.h"
#include "dialogs/messagewindow.h"
#include "formats/signature.h"
#include "services/highscorefile.h"
#include "services/utility.h"
#include "shell/quaxelform.h"
#include "update/internetupdate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// True once exactly one update window exists, it has a progress bar, and that bar has reached at
// least 5. The transfer is then under way, not just offered. The bar pointer is checked before its
// value is read.
bool Downloading()
{
    const auto windows = UpdateWindows();
    return windows.size() == 1 && windows.constFirst()->progressBar()
        && windows.constFirst()->progressBar()->value() >= 5;
}

} // namespace

class tst_UpdateFromGame : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Serves the update description and the package to every test; created once in initTestCase
    // and stopped in cleanupTestCase.
    std::unique_ptr<UpdateServer> m_server;
    // A fresh form for each test, made in init and destroyed in cleanup, so no game or update
    // state carries over.
    std::unique_ptr<TQuaxelForm> m_form;
    // Filled once in initTestCase and handed to each new form.
    UpdateSettings m_settings;

    // Entries kept in the package folder; an empty list means the cancelled update left no package
    // behind.
    QStringList packages() const
    {
        return QDir(m_dir.filePath(QStringLiteral("packages"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        IgnoreOffscreenPlatformWarnings();
        RegisterProgramFonts();
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("tmp")));
        // Temporary files go inside the test's own folder, which QTemporaryDir removes when it is
        // destroyed.
        qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("tmp"))));
        m_server = std::make_unique<UpdateServer>();
        QVERIFY(m_server->isRunning());

        // A newer package that takes about five seconds to arrive.
        QByteArray package(60000, '\0');
        // Every byte is derived from its index, so the content is the same on every run and is not
        // all zeros.
        for (int i = 0; i < package.size(); ++i)
            package[i] = char((i * 29 + i / 241) & 0xFF);
        // A key made for this run. The signature covers the version number 1091, the version text
        // and the package bytes, and the matching public key goes into m_settings, so only this
        // package verifies.
        const QByteArray key = Signature::generatePrivateKeyPem();
        const QByteArray signature
            = Signature::sign(Signature::releaseMessage(1091, QStringLiteral("1.0.9.1"), package), key);
        // The entry's signature key is suffixed with "testarch" to match m_settings.architecture.
        m_server->put(QStringLiteral("area/downloads/Spiele/") + ProgramName().toLower() + QStringLiteral(".ini"),
            "[KUZO]\r\nVersion=1091\r\nNewVersion=1.0.9.1\r\nSignature_testarch=" + signature.toBase64() + "\r\n");
        // Sent in trickle mode, so the download stays under way long enough for the tests to act
        // mid-transfer.
        m_server->put(QStringLiteral("area/downloads/Spiele/quaxel_testarch.deb"), package, QStringLiteral("trickle"));

        m_settings.server = m_server->address(QStringLiteral("area"));
        m_settings.publicKey = Signature::publicKeyOf(key);
        m_settings.caCertificates = m_server->certificates();
        m_settings.transferTimeoutMs = 5000;
        m_settings.packageName = QStringLiteral("quaxel");
        m_settings.architecture = QStringLiteral("testarch");
        m_settings.packageFolder = m_dir.filePath(QStringLiteral("packages"));
        // The update is always offered as online and for the ordinary edition.
        m_settings.internetConnected = [] { return true; };
        m_settings.morvelEdition = [] { return false; };
        // Both tests end the update before the package is complete, so reaching the installer
        // fails the test.
        m_settings.handToInstaller = [](const QString &) {
            QTest::qFail("nothing is to be installed here", __FILE__, __LINE__);
            return InstallerStart::Failed;
        };
    }

    void init()
    {
        m_form = std::make_unique<TQuaxelForm>();
        m_form->setHighScoreFile(HighScoreFile(m_dir.filePath(QStringLiteral("Quaxel.HSC"))));
        m_form->setUpdateSettings(m_settings);
    }

    void cleanup()
    {
        // Destroying the form must also remove every update window; this is checked after each
        // test.
        m_form.reset();
        QVERIFY(UpdateWindows().isEmpty());
    }

    void cleanupTestCase()
    {
        // The server stops before TMPDIR is restored.
        m_server.reset();
        qunsetenv("TMPDIR");
    }

    // The download button's click and the S key both go through the window system, the way a
    // player's input arrives, so the game's own input handling is what gets tested.
    void aSecondClickAndTheGamesKeysDoNothingDuringTheUpdate()
    {
        m_form->show();
        auto *button = m_form->control(QStringLiteral("bt_download"));
        QVERIFY(button);
        int windowsAfterSecondClick = -1;
        bool pausedAfterS = false;
        // Runs mid-download: a second click on the download button, then S to the game, then
        // Escape to the update window to cancel it.
        WhenReady(Downloading, [&] {
            // Through the window system, as the player's click and key come.
            QTest::mouseClick(
                m_form->windowHandle(), Qt::LeftButton, {}, button->mapTo(m_form.get(), button->rect().center()));
            QTest::keyClick(m_form->windowHandle(), Qt::Key_S);
            windowsAfterSecondClick = int(UpdateWindows().size());
            // Records whether the game is still paused after S was pressed during the update.
            pausedAfterS = m_form->game().state().Paused;
            QTest::keyClick(UpdateWindows().constFirst(), Qt::Key_Escape);
        });
        QStringList told;
        // The cancel message "Abbruch durch Benutzer" is confirmed with Return, and its text is
        // collected in told.
        WhenMessageSays(QStringLiteral("Abbruch durch Benutzer"), Qt::Key_Return, &told);
        // After 300 ms, once the game is running, the download button starts the update.
        QTimer::singleShot(300, qApp, [button] { static_cast<QAbstractButton *>(button)->click(); });
        // Registered after 200 ms. It closes the form only once the cancel message has been
        // answered and no update window is left.
        QTimer::singleShot(200, qApp, [&] {
            // Ends the game once the update is over.
            WhenReady([&] { return !told.isEmpty() && UpdateWindows().isEmpty(); }, [&] { m_form->close(); });
        });
        // The timers set up above fire while the game started here runs.
        m_form->game().NeuClick();
        QTRY_VERIFY(!m_form->isVisible());
        // The second click must not have opened another update window.
        QCOMPARE(windowsAfterSecondClick, 1);
        QVERIFY(pausedAfterS);
        QCOMPARE(told.size(), 1);
        // The cancelled download leaves nothing in the package folder.
        QCOMPARE(packages(), QStringList());
    }

    void f10AndYesEndTheUpdateFirstThenTheGame()
    {
        m_form->show();
        // The update is started from the same download button as in the first test.
        auto *button = m_form->control(QStringLiteral("bt_download"));
        QVERIFY(button);
        bool updateOnWhenAsked = false;
        QElapsedTimer clock;
        WhenReady(Downloading, [&] {
            clock.start();
            // F10 goes to the update window mid-download; the clock measures how long the rest
            // takes.
            QTest::keyClick(UpdateWindows().constFirst(), Qt::Key_F10);
        });
        QStringList asked;
        WhenReady(
            [] {
                // Waits for the modal message whose text contains "beenden".
                auto *w = qobject_cast<TForm_Message *>(QApplication::activeModalWidget());
                return w && w->isVisible() && w->StaticText1->text().contains(QLatin1String("beenden"));
            },
            [&] {
                // The update window must still be open while the question is asked, so that the
                // update ends before the game.
                updateOnWhenAsked = UpdateWindows().size() == 1;
                auto *w = qobject_cast<TForm_Message *>(QApplication::activeModalWidget());
                asked << w->StaticText1->text();
                QTest::keyClick(w, Qt::Key_Return);
            });
        QTimer::singleShot(300, qApp, [button] { static_cast<QAbstractButton *>(button)->click(); });
        // The button click above fires while this game runs; F10 and the answer come from the
        // WhenReady steps.
        m_form->game().NeuClick();
        QTRY_VERIFY(!m_form->isVisible());
        QCOMPARE(asked.size(), 1);
        QVERIFY(updateOnWhenAsked);
        QVERIFY(UpdateWindows().isEmpty());
        // Closed well before the package would have arrived (about five seconds).
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        // Ending the update during the transfer leaves no package behind.
        QCOMPARE(packages(), QStringList());
    }
};

QTEST_MAIN(tst_UpdateFromGame)
#include "tst_updatefromgame.moc"
