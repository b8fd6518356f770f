#include "../dialogs/modaldriver.h"
#include "updateserver.h"

#include "components/shader.h"
#include "dialogs/fonts.h"
#include "dialogs/glassbutton.h"
#include "dialogs/messagewindow.h"
#include "dialogs/statictext.h"
#include "services/signature.h"
#include "services/utility.h"
#include "update/internetupdate.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

Q_DECLARE_METATYPE(UpdateOutcome)
Q_DECLARE_METATYPE(InstallStart)

namespace {

const QString NoConnection = QStringLiteral("Es besteht keine Verbindung zum Internet.");
const QString NoCategory
    = QStringLiteral("Für dieses Programm ist keine Kategorie qualifiziert.\r\nBitte wenden Sie sich an den Autor!");
const QString NoConnectionNow = QStringLiteral(
    "Es kann zur Zeit keine Verbindung\r\nzum Internet hergestellt werden.\r\nPrüfen sie die Ursachen\r\nund "
    "versuchen Sie es erneut!");
const QString NoInformation
    = QStringLiteral("Es steht keine Information über eine aktuellere\r\nVersion als diese (1.0.9.0) zur Verfügung.");
const QString NotNewer = QStringLiteral("Es steht keine aktuellere Version als diese (1.0.9.0) zur Verfügung.");
const QString Cancelled = QStringLiteral("Abbruch durch Benutzer");
const QString DownloadFailed
    = QStringLiteral("Die neue Version konnte nicht heruntergeladen werden.\r\nBitte versuchen Sie es später erneut.");
const QString BadSignature
    = QStringLiteral("Die heruntergeladene Datei trägt keine gültige Unterschrift des Autors und wurde gelöscht.");

const QString ProgramFile = QStringLiteral("Quaxel");

QByteArray ProgramBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + i / 97) & 0xFF);
    return bytes;
}

// The update window of the running OfferInternetUpdate, once it exists.
TForm_InternetUpdate *UpdateWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<TForm_InternetUpdate *>(w))
            return window;
    }
    return nullptr;
}

// Calls action once, from the event loop, when ready() first holds; fails the test when
// it has not held within a minute.
void WhenReady(std::function<bool()> ready, std::function<void()> action)
{
    auto *poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, ready, action] {
        const bool now = ready();
        if (!now && clock->elapsed() < 60000)
            return;
        poll->stop();
        poll->deleteLater();
        if (now)
            action();
        else
            QTest::qFail("waited a minute in vain", __FILE__, __LINE__);
    });
    poll->start(5);
}

// Runs action on the next message window once it shows. Unlike WhenModalShown it waits
// for as long as a stalled transfer takes to give up before the message comes.
void WhenMessageShown(std::function<void(TForm_Message *)> action)
{
    WhenReady(
        [] {
            auto *w = qobject_cast<TForm_Message *>(QApplication::activeModalWidget());
            return w && w->isVisible();
        },
        [action] {
            const QPointer<TForm_Message> w = qobject_cast<TForm_Message *>(QApplication::activeModalWidget());
            action(w);
            if (QTest::currentTestFailed() && w && w->isVisible())
                w->close();
        });
}

// What the message window shows for a text: a blank line above and below it.
QString Shown(const QString &message)
{
    return QStringLiteral("\n") + QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        + QStringLiteral("\n");
}

} // namespace

class tst_InternetUpdate : public QObject
{
    Q_OBJECT

    std::unique_ptr<UpdateServer> m_server;
    std::unique_ptr<QTemporaryDir> m_temp; // the private temporary folder of the program under test
    QByteArray m_privateKey;
    QByteArray m_program = ProgramBytes(30000);
    QStringList m_started;
    InstallStart m_startAnswer = InstallStart::StartedDirectly;
    int m_scenario = 0;

    QString signatureOf(const QByteArray &bytes) const
    {
        return QString::fromLatin1(Signature::sign(bytes, m_privateKey).toBase64());
    }
    static QByteArray versionFile(const QString &version, const QString &newVersion, const QString &signature)
    {
        QByteArray text = "; Quaxel\r\n[KUZO]\r\n";
        if (!version.isNull())
            text += "Version=" + version.toLatin1() + "\r\n";
        if (!newVersion.isNull())
            text += "NewVersion=" + newVersion.toLatin1() + "\r\n";
        if (!signature.isNull())
            text += "Signature=" + signature.toLatin1() + "\r\n";
        return text;
    }
    QByteArray goodVersionFile() const
    {
        return versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"), signatureOf(m_program));
    }

    // A fresh folder on the server with the given version file and program file; a null
    // array leaves that file out. Returns the settings that point there.
    UpdateSettings scenario(const QByteArray &ini, const QByteArray &program, const QString &iniBehaviour = {},
        const QString &programBehaviour = {})
    {
        const QString folder = QStringLiteral("s%1").arg(++m_scenario);
        const QString downloads = folder + QStringLiteral("/downloads/Spiele/");
        if (!ini.isNull())
            m_server->put(downloads + ProgramName().toLower() + QStringLiteral(".ini"), ini, iniBehaviour);
        if (!program.isNull())
            m_server->put(downloads + ProgramFile, program, programBehaviour);
        UpdateSettings settings;
        settings.server = m_server->address(folder);
        settings.publicKey = Signature::publicKeyOf(m_privateKey);
        settings.caCertificates = m_server->certificates();
        settings.transferTimeoutMs = 5000;
        settings.maxProgramSize = 1024 * 1024;
        settings.internetConnected = [] { return true; };
        settings.morvelEdition = [] { return false; };
        settings.programFileName = [] { return ProgramFile; };
        settings.startInstallation = [this](const QString &path) {
            m_started << path;
            return m_startAnswer;
        };
        return settings;
    }

    QStringList temporaryFiles() const
    {
        return QDir(m_temp->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        IgnoreOffscreenPlatformWarnings();
        RegisterProgramFonts();
        m_server = std::make_unique<UpdateServer>();
        QVERIFY(m_server->isRunning());
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
        QCOMPARE(TempDirectory(), m_temp->path() + QLatin1Char('/'));
        m_privateKey = Signature::generatePrivateKeyPem();
        QVERIFY(!m_privateKey.isEmpty());
    }

    void init()
    {
        DownloadCategory = QStringLiteral("Spiele");
        m_started.clear();
        m_startAnswer = InstallStart::StartedDirectly;
    }

    void cleanup()
    {
        QDir temp(m_temp->path());
        for (const QString &name : temporaryFiles())
            temp.remove(name);
        QVERIFY(!UpdateWindow());
    }

    void cleanupTestCase()
    {
        m_server.reset();
        qunsetenv("TMPDIR");
        m_temp.reset();
    }

    // --- the window and its progress callback ---

    void theWindowIsTheSmallBorderlessStatusWindow()
    {
        TForm_InternetUpdate window(nullptr, scenario({}, {}));
        QCOMPARE(window.size(), QSize(295, 155));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(qRound(window.windowOpacity() * 255), 240);
        auto *panel = window.findChild<TShader *>(QStringLiteral("PanUpdate"));
        QVERIFY(panel);
        QCOMPARE(panel->geometry(), QRect(0, 0, 295, 155));
        QCOMPARE(panel->fromColor(), quint32(0xFAE1D1));
        QCOMPARE(panel->toColor(), quint32(0xA85F33));
        QCOMPARE(panel->steps(), quint16(100));
        QVERIFY(panel->direction());
        // The bitmap face has no bold strokes: only the program's text drawing shows its bold.
        auto *label = window.findChild<TStaticText *>(QStringLiteral("lb_update"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Internetupdate"));
        QCOMPARE(label->geometry(), QRect(5, 35, 281, 57));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x33, 0x5F, 0xA8));
        QVERIFY(window.findChild<QProgressBar *>(QStringLiteral("ProgressBar"))->isHidden());
        QVERIFY(window.findChild<QPushButton *>(QStringLiteral("btn_cancel"))->isHidden());
        QVERIFY(window.findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->isHidden());
        QVERIFY(!window.progressBar());
        QVERIFY(window.UpdateMessage.isEmpty());
        QVERIFY(!window.DownloadSucceeded);
    }

    void progressIsRoundedToTheNearestPercent_data()
    {
        QTest::addColumn<qint64>("progress");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<int>("position");
        QTest::newRow("a third") << qint64(1) << qint64(3) << 33;
        QTest::newRow("two thirds") << qint64(2) << qint64(3) << 67;
        QTest::newRow("half a percent rounds up") << qint64(1) << qint64(200) << 1;
        QTest::newRow("all") << qint64(30000) << qint64(30000) << 100;
        QTest::newRow("large file") << qint64(3000000000) << qint64(4000000000) << 75;
        QTest::newRow("length unknown") << qint64(500) << qint64(0) << -1;
    }
    void theProductLooksOnTheHomePagesServerOverHttps()
    {
        const UpdateSettings product;
        QCOMPARE(product.server, QStringLiteral("https://www.kuzo-software.de"));
        QCOMPARE(product.publicKey.size(), Signature::PublicKeySize);
    }

    void progressIsRoundedToTheNearestPercent()
    {
        QFETCH(qint64, progress);
        QFETCH(qint64, maximum);
        QFETCH(int, position);
        QCOMPARE(ProgressPosition(progress, maximum), position);
    }

    void theCallbackAnswersByStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<qint64>("progress");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("bar");
        QTest::newRow("finding") << 1 << false << qint64(0) << qint64(0) << true << "" << 50;
        QTest::newRow("finding, cancelled: no reason") << 1 << true << qint64(0) << qint64(0) << false << "" << 50;
        QTest::newRow("connecting, cancelled") << 2 << true << qint64(0) << qint64(0) << false << Cancelled << 50;
        QTest::newRow("beginning empties the bar") << 4 << false << qint64(0) << qint64(0) << true << "" << 0;
        QTest::newRow("beginning, cancelled") << 4 << true << qint64(0) << qint64(0) << false << Cancelled << 0;
        QTest::newRow("downloading") << 5 << false << qint64(1) << qint64(4) << true << "" << 25;
        QTest::newRow("downloading, length unknown") << 5 << false << qint64(10) << qint64(0) << true << "" << -1;
        QTest::newRow("downloading, cancelled") << 5 << true << qint64(3) << qint64(4) << false << Cancelled << 75;
        QTest::newRow("other status ignores the request") << 3 << true << qint64(0) << qint64(0) << true << "" << 50;
    }
    void theCallbackAnswersByStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, cancel);
        QFETCH(qint64, progress);
        QFETCH(qint64, maximum);
        QFETCH(bool, goOn);
        QFETCH(QString, reason);
        QFETCH(int, bar);
        QProgressBar progressBar;
        progressBar.setRange(0, 100);
        progressBar.setValue(50);
        cDownloadStatusCallback callback;
        callback.ProgressControl = &progressBar;
        callback.CancelRequested = cancel;
        QCOMPARE(callback.OnProgress(progress, maximum, status), goOn);
        QCOMPARE(callback.CancelReason, reason);
        QCOMPARE(progressBar.value(), bar);
    }

    void escapeAsksToCancelAndAnyOtherKeyTakesItBack()
    {
        TForm_InternetUpdate window(nullptr, scenario({}, {}));
        QTest::keyClick(&window, Qt::Key_Escape); // no transfer: nothing to cancel
        window.StatusCallback = std::make_unique<cDownloadStatusCallback>();
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.StatusCallback->CancelRequested);
        QTest::keyClick(&window, Qt::Key_A);
        QVERIFY(!window.StatusCallback->CancelRequested);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.StatusCallback->CancelRequested);
    }

    // --- the check ---

    void anOfferIsNewerOnlyWithinTheWindowAboveTheRunningVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("newer");
        QTest::newRow("1091") << "1091" << true;
        QTest::newRow("1090 (the running version)") << "1090" << false;
        QTest::newRow("2088") << "2088" << true;
        QTest::newRow("2089") << "2089" << false;
        QTest::newRow("missing key") << QString() << false;
        QTest::newRow("not a number") << "1.0.9.1" << false;
        QTest::newRow("hexadecimal 1091") << "$443" << true;
    }
    void anOfferIsNewerOnlyWithinTheWindowAboveTheRunningVersion()
    {
        QFETCH(QString, version);
        QFETCH(bool, newer);
        const QByteArray ini = versionFile(version, QStringLiteral("neu"), signatureOf(m_program));

        // On its own: the file is read, then deleted.
        TForm_InternetUpdate window(nullptr, scenario({}, {}));
        const QString path = m_temp->filePath(QStringLiteral("version.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();
        QCOMPARE(window.IsNewerVersionAvailable(path), newer);
        QCOMPARE(window.NewVersionText, QStringLiteral("neu"));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!window.IsNewerVersionAvailable(path));

        // The whole check against the server.
        TForm_InternetUpdate run(nullptr, scenario(ini, m_program));
        run.RunUpdate();
        QCOMPARE(run.DownloadSucceeded, newer);
        QCOMPARE(run.UpdateMessage, newer ? QString() : NotNewer);
        if (newer) {
            QCOMPARE(run.statusText(), QStringLiteral("Neuere Version neu gefunden.\r\nDownload wird gestartet..."));
            QFile fetched(run.DownloadedFile);
            QVERIFY(fetched.open(QIODevice::ReadOnly));
            QCOMPARE(fetched.readAll(), m_program);
            QCOMPARE(temporaryFiles(), QStringList { QFileInfo(run.DownloadedFile).fileName() });
            QVERIFY(QFileInfo(run.DownloadedFile).fileName().startsWith(QLatin1String("$$$TEMP")));
            QVERIFY(run.DownloadedFile.endsWith(ProgramFile));
        } else {
            QVERIFY(run.DownloadedFile.isEmpty());
            QCOMPARE(temporaryFiles(), QStringList());
        }
        QVERIFY(!run.progressBar());
        QVERIFY(!run.StatusCallback);
    }

    void withoutNewVersionTheRunningVersionsDigitsAreShown()
    {
        TForm_InternetUpdate run(
            nullptr, scenario(versionFile(QStringLiteral("1091"), QString(), signatureOf(m_program)), m_program));
        run.RunUpdate();
        QVERIFY(run.DownloadSucceeded);
        QCOMPARE(run.NewVersionText, QStringLiteral("1090"));
        QCOMPARE(run.statusText(), QStringLiteral("Neuere Version 1090 gefunden.\r\nDownload wird gestartet..."));
    }

    void everyFailureTellsWhyStartsNothingAndLeavesNoFile_data()
    {
        QTest::addColumn<int>("connectedChecks"); // how many connection tests say yes
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("morvel");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("iniBehaviour");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("programBehaviour");
        QTest::addColumn<QString>("message");

        const QByteArray ini = goodVersionFile();
        const QByteArray none;
        const QByteArray program = m_program;
        QByteArray tampered = m_program;
        tampered[100] = char(tampered[100] ^ 1);
        const QByteArray otherKey = Signature::generatePrivateKeyPem();
        const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

        row("no connection") << 0 << "Spiele" << false << ini << "" << program << "" << NoConnection;
        row("connection gone before the fetch")
            << 1 << "Spiele" << false << ini << "" << program << "" << NoConnectionNow;
        row("no category") << 9 << " " << false << ini << "" << program << "" << NoCategory;
        row("Morvel edition") << 9 << "Spiele" << true << ini << "" << program << "" << NoConnectionNow;
        row("version file missing (404)") << 9 << "Spiele" << false << none << "" << program << "" << NoInformation;
        row("version file: server error (500)")
            << 9 << "Spiele" << false << ini << "status500" << program << "" << NoInformation;
        row("version file: stalled") << 9 << "Spiele" << false << ini << "stall" << program << "" << NoInformation;
        row("version file: cut") << 9 << "Spiele" << false << ini << "cut" << program << "" << NoInformation;
        row("version file: over the cap")
            << 9 << "Spiele" << false << ini << "big-length" << program << "" << NoInformation;
        row("version file: redirect to http")
            << 9 << "Spiele" << false << ini << "redirect-http" << program << "" << NoInformation;
        row("version file: binary garbage") << 9 << "Spiele" << false
                                            << QByteArray("\x7f"
                                                          "ELF\x02\x01\x01\0\0\0[KUZO]\nVersion=1091\n",
                                                   30)
                                            << "" << program << "" << NotNewer;
        row("version file: NUL byte") << 9 << "Spiele" << false << QByteArray(ini).insert(8, '\0') << "" << program
                                      << "" << NotNewer;
        row("version file: long line") << 9 << "Spiele" << false << ini + "x=" + QByteArray(300, 'x') + "\r\n"
                                       << "" << program << "" << NotNewer;
        row("program missing (404)") << 9 << "Spiele" << false << ini << "" << none << "" << DownloadFailed;
        row("program: server error (500)")
            << 9 << "Spiele" << false << ini << "" << program << "status500" << DownloadFailed;
        row("program: stalled") << 9 << "Spiele" << false << ini << "" << program << "stall-headers" << DownloadFailed;
        row("program: cut mid-transfer") << 9 << "Spiele" << false << ini << "" << program << "cut" << DownloadFailed;
        row("program: over the cap") << 9 << "Spiele" << false << ini << "" << program << "endless" << DownloadFailed;
        row("program: redirect to http") << 9 << "Spiele" << false << ini << "" << program << "redirect-http"
                                         << DownloadFailed;
        row("bad signature") << 9 << "Spiele" << false << ini << "" << tampered << "" << BadSignature;
        row("missing signature") << 9 << "Spiele" << false
                                 << versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"), QString()) << ""
                                 << program << "" << BadSignature;
        row("signature of another key") << 9 << "Spiele" << false
                                        << versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"),
                                               QString::fromLatin1(Signature::sign(m_program, otherKey).toBase64()))
                                        << "" << program << "" << BadSignature;
        row("signature not base64") << 9 << "Spiele" << false
                                    << versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"),
                                           QStringLiteral("**not base64**"))
                                    << "" << program << "" << BadSignature;
    }
    void everyFailureTellsWhyStartsNothingAndLeavesNoFile()
    {
        QFETCH(int, connectedChecks);
        QFETCH(QString, category);
        QFETCH(bool, morvel);
        QFETCH(QByteArray, ini);
        QFETCH(QString, iniBehaviour);
        QFETCH(QByteArray, program);
        QFETCH(QString, programBehaviour);
        QFETCH(QString, message);

        DownloadCategory = category;
        UpdateSettings settings = scenario(ini, program, iniBehaviour, programBehaviour);
        auto checks = std::make_shared<int>(0);
        settings.internetConnected = [checks, connectedChecks] { return (*checks)++ < connectedChecks; };
        settings.morvelEdition = [morvel] { return morvel; };
        QWidget mainWindow;
        mainWindow.show();

        QString shown;
        WhenMessageShown([&shown](TForm_Message *w) {
            shown = w->StaticText1->text();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QCOMPARE(OfferInternetUpdate(&mainWindow, settings), UpdateOutcome::Failed);
        QCOMPARE(shown, Shown(message));
        QCOMPARE(m_started, QStringList());
        QCOMPARE(temporaryFiles(), QStringList());
        QVERIFY(mainWindow.isVisible());
    }

    void escapeCancelsTheDownloadAtItsNextReport_data()
    {
        QTest::addColumn<bool>("duringVersionCheck");
        QTest::addColumn<bool>("thenAnotherKey");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("during the download") << false << false << false;
        QTest::newRow("during the version check") << true << false << false;
        QTest::newRow("taken back by another key") << false << true << true;
    }
    void escapeCancelsTheDownloadAtItsNextReport()
    {
        QFETCH(bool, duringVersionCheck);
        QFETCH(bool, thenAnotherKey);
        QFETCH(bool, succeeded);

        // Both files arrive slowly: 256 bytes every 20 ms.
        const QByteArray program = ProgramBytes(60000);
        const QByteArray ini = versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"), signatureOf(program))
            + QByteArray(";" + QByteArray(100, 'c') + "\r\n").repeated(20);
        TForm_InternetUpdate window(
            nullptr, scenario(ini, program, QStringLiteral("trickle"), QStringLiteral("trickle")));
        window.show();

        bool pressed = false;
        int valueAtPress = -1;
        WhenReady(
            [&] {
                if (duringVersionCheck)
                    return window.StatusCallback != nullptr;
                return window.progressBar() && window.progressBar()->value() >= 20;
            },
            [&] {
                pressed = true;
                if (window.progressBar()) {
                    valueAtPress = window.progressBar()->value();
                    if (!thenAnotherKey) {
                        window.grab().save(
                            QCoreApplication::applicationDirPath() + QStringLiteral("/update-window-downloading.png"));
                    }
                }
                QTest::keyClick(&window, Qt::Key_Escape);
                if (thenAnotherKey)
                    QTest::keyClick(&window, Qt::Key_Space);
            });
        window.RunUpdate();

        QVERIFY(pressed);
        QCOMPARE(window.DownloadSucceeded, succeeded);
        if (succeeded) {
            QVERIFY(valueAtPress < 100);
            QCOMPARE(temporaryFiles().size(), 1);
        } else {
            QCOMPARE(window.UpdateMessage, Cancelled);
            QCOMPARE(temporaryFiles(), QStringList());
        }
        QVERIFY(!window.progressBar());
    }

    void aTemporaryNameAlreadyTakenNeverCounts_data()
    {
        QTest::addColumn<bool>("plantVersionFile");
        QTest::addColumn<bool>("serverOffersNewer");
        QTest::newRow("planted version file, server offers nothing newer") << true << false;
        QTest::newRow("planted program file") << false << true;
    }
    void aTemporaryNameAlreadyTakenNeverCounts()
    {
        QFETCH(bool, plantVersionFile);
        QFETCH(bool, serverOffersNewer);
        const QByteArray evil = "#!/bin/sh\necho planted\n";
        const QByteArray plantedIni = versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"), signatureOf(evil));
        const QString planted
            = QStringLiteral("$$$TEMP4711") + (plantVersionFile ? ProgramName() + QStringLiteral(".ini") : ProgramFile);
        QFile plant(m_temp->filePath(planted));
        QVERIFY(plant.open(QIODevice::WriteOnly));
        plant.write(plantVersionFile ? plantedIni : evil);
        plant.close();

        UpdateSettings settings
            = scenario(serverOffersNewer ? goodVersionFile() : versionFile(QStringLiteral("1090"), {}, {}), m_program);
        settings.tickCount = [] { return 4711u; };
        TForm_InternetUpdate run(nullptr, settings);
        run.RunUpdate();

        QCOMPARE(run.DownloadSucceeded, serverOffersNewer);
        QCOMPARE(run.UpdateMessage, serverOffersNewer ? QString() : NotNewer);
        QVERIFY(plant.open(QIODevice::ReadOnly));
        QCOMPARE(plant.readAll(), plantVersionFile ? plantedIni : evil);
        if (serverOffersNewer) {
            QCOMPARE(QFileInfo(run.DownloadedFile).fileName(), QStringLiteral("$$$TEMP4712") + ProgramFile);
            QFile fetched(run.DownloadedFile);
            QVERIFY(fetched.open(QIODevice::ReadOnly));
            QCOMPARE(fetched.readAll(), m_program);
        }
        QStringList expected { planted };
        if (serverOffersNewer)
            expected << QFileInfo(run.DownloadedFile).fileName();
        expected.sort();
        QCOMPARE(temporaryFiles(), expected);
    }

    // --- what the download button does with the result ---

    void theVerifiedFileIsOfferedForInstallation_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<InstallStart>("start");
        QTest::addColumn<UpdateOutcome>("outcome");
        QTest::addColumn<bool>("fileStays");
        QTest::addColumn<bool>("mainWindowClosed");
        QTest::newRow("declined") << false << InstallStart::StartedDirectly << UpdateOutcome::Declined << false
                                  << false;
        QTest::newRow("started directly")
            << true << InstallStart::StartedDirectly << UpdateOutcome::Started << false << true;
        QTest::newRow("package handed to the installer")
            << true << InstallStart::HandedToInstaller << UpdateOutcome::Started << true << true;
        QTest::newRow("not started") << true << InstallStart::NotStarted << UpdateOutcome::NotStarted << true << false;
    }
    void theVerifiedFileIsOfferedForInstallation()
    {
        QFETCH(bool, yes);
        QFETCH(InstallStart, start);
        QFETCH(UpdateOutcome, outcome);
        QFETCH(bool, fileStays);
        QFETCH(bool, mainWindowClosed);
        m_startAnswer = start;
        QWidget mainWindow;
        mainWindow.show();

        QString asked;
        WhenMessageShown([&](TForm_Message *w) {
            asked = w->StaticText1->text();
            QVERIFY(!w->btn_yes->isHidden());
            // The file is there, complete, while the question is asked.
            const QStringList files = temporaryFiles();
            QCOMPARE(files.size(), 1);
            QFile file(m_temp->filePath(files.constFirst()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), m_program);
            QTest::keyClick(w, yes ? Qt::Key_Return : Qt::Key_Escape);
        });
        QCOMPARE(OfferInternetUpdate(&mainWindow, scenario(goodVersionFile(), m_program)), outcome);
        QCOMPARE(asked,
            QStringLiteral("Frage:")
                + Shown(QStringLiteral("Download erfolgreich ausgeführt.\r\nInstallation starten?")));
        QCOMPARE(m_started.size(), yes ? 1 : 0);
        if (yes) {
            const QFileInfo started(m_started.constFirst());
            QCOMPARE(started.absolutePath(), m_temp->path());
            QVERIFY(started.fileName().startsWith(QLatin1String("$$$TEMP")));
            QVERIFY(started.fileName().endsWith(ProgramFile));
        }
        QCOMPARE(temporaryFiles().size(), fileStays ? 1 : 0);
        QCOMPARE(!mainWindow.isVisible(), mainWindowClosed);
    }

    void aProgramIsStartedDirectlyForItsOwnerOnly()
    {
        QTemporaryDir dir(m_temp->filePath(QStringLiteral("start-XXXXXX")));
        const QString program = dir.filePath(QStringLiteral("Quaxel"));
        const QString marker = dir.filePath(QStringLiteral("marker"));
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho \"$#\" > '" + QFile::encodeName(marker) + "'\n");
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));

        QCOMPARE(StartInstallation(program), InstallStart::StartedDirectly);
        QCOMPARE(int(QFile::permissions(program) & 0x7077),
            int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 10000);
        QFile started(marker);
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(started.readAll(), QByteArray("0\n")); // no arguments
        QCOMPARE(StartInstallation(dir.filePath(QStringLiteral("missing"))), InstallStart::NotStarted);
    }
};

QTEST_MAIN(tst_InternetUpdate)
#include "tst_internetupdate.moc"
