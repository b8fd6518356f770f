/*
 * Tests the internet update end to end against a local UpdateServer, which serves each scenario's
 * version file and package from a fresh folder of its own. Each test builds UpdateSettings that
 * point at that folder, with short deadlines, a private key generated once for signing, and an
 * installer callback that only records the paths it is given. Modal windows cannot be answered
 * from inside the blocking call, so tests register WhenReady or WhenMessageShown actions before
 * calling RunUpdate or OfferInternetUpdate. init and cleanup reset the category and the installer
 * record, empty the temporary and package folders, and check that no update window is left open.
 */
#include "modaldriver.h"
#include "updatedriver.h"
#include "updateserver.h"

#include "components/fonts.h"
#include "components/shader.h"
#include "components/statictext.h"
#include "dialogs/glassbutton.h"
#include "dialogs/messagewindow.h"
#include "formats/signature.h"
#include "services/utility.h"
#include "update/internetupdate.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

#include <ctime>
#include <utime.h>

// Registering both enums as metatypes lets them serve as QTest data columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(UpdateOutcome)
Q_DECLARE_METATYPE(InstallerStart)

namespace {

// Expected message texts. They are compared through Shown(), which turns each CRLF into a newline
// and adds the surrounding blank lines that the message window shows.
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
    = QStringLiteral("Die heruntergeladene Datei trägt keine gültige\r\nUnterschrift des Autors und wurde gelöscht.");

// The package the update fetches for the test's architecture.
const QString Architecture = QStringLiteral("testarch");
// Both the server path in scenario() and the local copy use this name, so tests can compare
// downloaded paths against it.
const QString PackageFile = QStringLiteral("quaxel_testarch.deb");

// Builds deterministic, varied content so that truncation, a flipped byte or a wrong file shows up
// in comparisons. For example, i = 100 gives 100*13 + 100/97 = 1301, and 1301 & 0xFF = 21.
QByteArray ProgramBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + i / 97) & 0xFF);
    return bytes;
}

// Runs action on the next message window once it shows. Unlike WhenModalShown it waits
// for as long as a stalled transfer takes to give up before the message comes.
void WhenMessageShown(std::function<void(TForm_Message *)> action)
{
    // The first lambda is the readiness test: a visible TForm_Message is the active modal widget.
    // The second lambda runs once that is true.
    WhenReady(
        [] {
            auto *w = qobject_cast<TForm_Message *>(QApplication::activeModalWidget());
            return w && w->isVisible();
        },
        [action] {
            // A QPointer is used because the action may dismiss and destroy the window. If a check
            // inside the action fails, the window is closed so the modal loop returns instead of
            // blocking the test.
            const QPointer<TForm_Message> w = qobject_cast<TForm_Message *>(QApplication::activeModalWidget());
            action(w);
            if (QTest::currentTestFailed() && w && w->isVisible())
                w->close();
        });
}

// What the message window shows for a text: a blank line above and below it.
QString Shown(const QString &message)
{
    // message is const and replace() works in place, so a copy is made first. Example: "a\r\nb"
    // becomes "\na\nb\n".
    return QStringLiteral("\n") + QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        + QStringLiteral("\n");
}

// A main window with a download button, counting the keys that reach it; F10 closes it,
// as the game's does after its question.
class StandInMainWindow : public QWidget
{
public:
    // The button's rectangle is where nothingElseStartsWhileTheUpdateRuns clicks through the
    // window system, using the button's centre.
    StandInMainWindow()
        : button(new QPushButton(QStringLiteral("Update"), this))
    {
        resize(375, 459);
        button->setGeometry(11, 107, 60, 25);
    }
    QPushButton *button;
    // Counts every key except F10, so a test can tell whether keystrokes reached this window while
    // the update was modal.
    int keys = 0;

protected:
    // F10 closes the window without being counted. Every other key only increments keys.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F10) {
            close();
            return;
        }
        ++keys;
    }
};

} // namespace

// One test object spans all the slots, so the server, the key and both temporary folders are
// created once in initTestCase. Per-test state is reset in init and cleanup.
class tst_InternetUpdate : public QObject
{
    Q_OBJECT

    std::unique_ptr<UpdateServer> m_server;
    // TMPDIR points here, and every test requires this folder to be empty again after the update
    // has run.
    std::unique_ptr<QTemporaryDir> m_temp; // the private temporary folder of the program under test
    // A PEM private key. scenario() derives the public key the update checks with from it, and
    // signatureOf() signs with it.
    QByteArray m_privateKey;
    // The default 30000-byte package served by most scenarios and compared byte for byte after a
    // download.
    QByteArray m_program = ProgramBytes(30000);
    std::unique_ptr<QTemporaryDir> m_packages; // the player's folder for downloaded packages
    // Each path handed to the installer callback in settings, in order. init clears it.
    QStringList m_started;
    // What the fake installer reports for each hand-over. Tests set it before running, and init
    // restores Started.
    InstallerStart m_installerStart = InstallerStart::Started;
    // Incremented by each scenario() call, so every call gets its own server folder s1, s2, and so
    // on.
    int m_scenario = 0;

    // The maker's signature of bytes released as version (number and text).
    QString signatureOf(const QByteArray &bytes, int version = 1091,
        const QString &newVersion = QStringLiteral("1.0.9.1"), const QByteArray &key = {}) const
    {
        // Signs the release message built from the version number, the version text and the bytes,
        // so the signature is bound to all three and not to the bytes alone. An empty key falls
        // back to m_privateKey. The result is base64 text.
        return QString::fromLatin1(
            Signature::sign(Signature::releaseMessage(version, newVersion, bytes), key.isEmpty() ? m_privateKey : key)
                .toBase64());
    }
    static QByteArray versionFile(const QString &version, const QString &newVersion, const QString &signature,
        const QString &architecture = Architecture)
    {
        QByteArray text = "; Quaxel\r\n[KUZO]\r\n";
        if (!version.isNull())
            text += "Version=" + version.toLatin1() + "\r\n";
        if (!newVersion.isNull())
            text += "NewVersion=" + newVersion.toLatin1() + "\r\n";
        if (!signature.isNull())
            text += "Signature_" + architecture.toLatin1() + "=" + signature.toLatin1() + "\r\n";
        return text;
    }
    QByteArray goodVersionFile() const
    {
        // Version 1091 is one above the running 1090, and the file carries a valid signature for
        // m_program with that number and text.
        return versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"), signatureOf(m_program));
    }

    // A fresh folder on the server with the given version file and program file; a null
    // array leaves that file out. Returns the settings that point there.
    UpdateSettings scenario(const QByteArray &ini, const QByteArray &program, const QString &iniBehaviour = {},
        const QString &programBehaviour = {})
    {
        // For the third call, for example, the files go under s3/downloads/Spiele/. The category
        // folder is always Spiele, whatever DownloadCategory holds. A behaviour string selects the
        // server's fault mode for that file, such as "stall" or "trickle".
        const QString folder = QStringLiteral("s%1").arg(++m_scenario);
        const QString downloads = folder + QStringLiteral("/downloads/Spiele/");
        // The version file is named after ProgramName() in lower case with an .ini suffix.
        if (!ini.isNull())
            m_server->put(downloads + ProgramName().toLower() + QStringLiteral(".ini"), ini, iniBehaviour);
        if (!program.isNull())
            m_server->put(downloads + PackageFile, program, programBehaviour);
        UpdateSettings settings;
        settings.server = m_server->address(folder);
        // The public key matches m_privateKey, and the CA certificates are the server's own, so
        // the update accepts this server's TLS.
        settings.publicKey = Signature::publicKeyOf(m_privateKey);
        settings.caCertificates = m_server->certificates();
        // Short limits keep failing rows quick. These are a 5 s transfer timeout, a 3 s deadline
        // for the version file, a 10 s deadline for the package, and a 1 MiB size cap that the
        // "endless" behaviour exceeds.
        settings.transferTimeoutMs = 5000;
        settings.versionDeadlineMs = 3000;
        settings.packageDeadlineMs = 10000;
        settings.maxPackageSize = 1024 * 1024;
        settings.packageName = QStringLiteral("quaxel");
        settings.architecture = Architecture;
        settings.packageFolder = m_packages->path();
        // By default the connection check always says yes and the morvelEdition check always says
        // no. The failure rows replace both callbacks.
        settings.internetConnected = [] { return true; };
        settings.morvelEdition = [] { return false; };
        // Records the path instead of starting an installer, and answers with m_installerStart.
        settings.handToInstaller = [this](const QString &path) {
            m_started << path;
            return m_installerStart;
        };
        return settings;
    }

    QStringList temporaryFiles() const
    {
        // Only top-level entries are listed, hidden and system ones included, so a leftover
        // dot-file also fails the emptiness checks.
        return QDir(m_temp->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Every file and folder in the package folder, relative to it.
    QStringList packageFiles() const
    {
        // Folders and files are both listed, then sorted, so a package shows as "folder" followed
        // by "folder/PackageFile".
        QStringList found;
        QDirIterator it(m_packages->path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(m_packages->path()).relativeFilePath(it.next());
        found.sort();
        return found;
    }

private slots:
    // Fixed order: the server and both folders must exist before TMPDIR is redirected, and the
    // QCOMPARE confirms that TempDirectory(), with its trailing slash, now resolves into m_temp.
    void initTestCase()
    {
        IgnoreOffscreenPlatformWarnings();
        RegisterProgramFonts();
        m_server = std::make_unique<UpdateServer>();
        QVERIFY(m_server->isRunning());
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        m_packages = std::make_unique<QTemporaryDir>();
        QVERIFY(m_packages->isValid());
        qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
        QCOMPARE(TempDirectory(), m_temp->path() + QLatin1Char('/'));
        m_privateKey = Signature::generatePrivateKeyPem();
        QVERIFY(!m_privateKey.isEmpty());
    }

    void init()
    {
        // DownloadCategory is global, and one failure row sets it to a blank, so every test starts
        // from the usual category again.
        DownloadCategory = QStringLiteral("Spiele");
        m_started.clear();
        m_installerStart = InstallerStart::Started;
    }

    void cleanup()
    {
        // Entries are removed one by one because m_temp itself must keep existing for TMPDIR.
        // Package subfolders need removeRecursively.
        QDir temp(m_temp->path());
        for (const QString &name : temporaryFiles())
            temp.remove(name);
        QDir packages(m_packages->path());
        for (const QString &name : packages.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (QFileInfo(packages.filePath(name)).isDir())
                QDir(packages.filePath(name)).removeRecursively();
            else
                packages.remove(name);
        }
        // A lingering update window would mean a run did not end cleanly and would disturb the
        // next test's modal checks.
        QVERIFY(!UpdateWindow());
    }

    void cleanupTestCase()
    {
        // The server goes first. TMPDIR is unset before its folder is deleted, so nothing resolves
        // to a removed path.
        m_server.reset();
        qunsetenv("TMPDIR");
        m_temp.reset();
        m_packages.reset();
    }

    // --- the window and its progress callback ---

    void theWindowIsTheSmallBorderlessStatusWindow()
    {
        // No files are placed on the server. The window only needs settings to be built, and
        // nothing is fetched.
        TForm_InternetUpdate window(nullptr, scenario({}, {}));
        QCOMPARE(window.size(), QSize(295, 155));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        // The opacity is compared on the 0..255 scale: 240 out of 255.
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
        // Two lines from the top stay above the bar at 68.
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        // The progress bar's top is at 68. Two text lines from y=35 fit only if the font's line
        // height is at most 16 pixels.
        QVERIFY(35 + 2 * label->fontMetrics().height() <= 68);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x33, 0x5F, 0xA8));
        // Before any transfer the bar, the cancel button and the status bar are hidden,
        // progressBar() is null, and no message or success is recorded.
        QVERIFY(window.findChild<QProgressBar *>(QStringLiteral("ProgressBar"))->isHidden());
        QVERIFY(window.findChild<QPushButton *>(QStringLiteral("btn_cancel"))->isHidden());
        QVERIFY(window.findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->isHidden());
        QVERIFY(!window.progressBar());
        QVERIFY(window.UpdateMessage.isEmpty());
        QVERIFY(!window.DownloadSucceeded);
    }

    // Worked cases: 1/3 is 33.3 and rounds to 33, 2/3 is 66.7 and rounds to 67, and 1/200 is
    // exactly 0.5 and rounds up to 1. The large row exceeds 32 bits and still gives 75. A maximum
    // of 0 means the length is unknown and yields -1.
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
        // Checks the defaults that the scenarios override: an https server address and a public
        // key of Signature::PublicKeySize bytes.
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

    // The row names show how each status code is treated. Cancelling during finding (1) stops
    // without a reason, while connecting (2), beginning (4) and downloading (5) stop with
    // Cancelled. Beginning sets the bar to 0, downloading shows the rounded percent, and status 3
    // goes on even when a cancel is requested.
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
        // The bar starts at 50, so rows expecting 50 prove that the callback left it alone.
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
        // With no StatusCallback there is nothing to flag, and the key must simply do nothing, not
        // crash.
        QTest::keyClick(&window, Qt::Key_Escape); // no transfer: nothing to cancel
        window.StatusCallback = std::make_unique<cDownloadStatusCallback>();
        // Escape sets CancelRequested, any other key clears it, and a new Escape sets it again.
        // The callback acts on it at its next report.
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
        // Only offers from 1091 to 2088 count as newer, at most 998 above the running 1090. A
        // missing or non-numeric Version never counts. "$443" is read as hexadecimal: 4*256 + 4*16
        // + 3 = 1091.
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("signedAs"); // the number the maker signed
        QTest::addColumn<bool>("newer");
        QTest::newRow("1091") << "1091" << 1091 << true;
        QTest::newRow("1090 (the running version)") << "1090" << 1090 << false;
        QTest::newRow("2088") << "2088" << 2088 << true;
        QTest::newRow("2089") << "2089" << 2089 << false;
        QTest::newRow("missing key") << QString() << -1 << false;
        QTest::newRow("not a number") << "1.0.9.1" << -1 << false;
        QTest::newRow("hexadecimal 1091") << "$443" << 1091 << true;
    }
    void anOfferIsNewerOnlyWithinTheWindowAboveTheRunningVersion()
    {
        QFETCH(QString, version);
        QFETCH(int, signedAs);
        QFETCH(bool, newer);
        // The signature always matches the row's number and text, so the outcome depends only on
        // how the version is read. A signedAs of -1 marks rows where no valid number exists.
        const QByteArray ini
            = versionFile(version, QStringLiteral("neu"), signatureOf(m_program, signedAs, QStringLiteral("neu")));

        // On its own: the file is read, then deleted.
        TForm_InternetUpdate window(nullptr, scenario({}, {}));
        // IsNewerVersionAvailable is given a file in the temporary folder directly. It reads
        // NewVersionText even when the offer is not newer, then deletes the file, so a second call
        // finds nothing and answers false.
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
        // RunUpdate blocks through the version check and any download. Afterwards
        // DownloadSucceeded and UpdateMessage tell the outcome.
        run.RunUpdate();
        QCOMPARE(run.DownloadSucceeded, newer);
        QCOMPARE(run.UpdateMessage, newer ? QString() : NotNewer);
        if (newer) {
            QCOMPARE(run.statusText(), QStringLiteral("Neuere Version neu gefunden.\r\nDownload wird gestartet..."));
            QFile fetched(run.DownloadedFile);
            QVERIFY(fetched.open(QIODevice::ReadOnly));
            QCOMPARE(fetched.readAll(), m_program);
            // The package keeps its name, in a folder of its own in the player's folder.
            const QString folder = QFileInfo(QFileInfo(run.DownloadedFile).path()).fileName();
            QCOMPARE(packageFiles(), QStringList({ folder, folder + QLatin1Char('/') + PackageFile }));
            QCOMPARE(run.DownloadedFile, m_packages->filePath(folder + QLatin1Char('/') + PackageFile));
            // Masking with 0077 keeps the group and other permission bits. Zero means only the
            // owner can reach the package folder.
            QCOMPARE(int(QFile::permissions(m_packages->path()) & 0x0077), 0);
        } else {
            QVERIFY(run.DownloadedFile.isEmpty());
            QCOMPARE(packageFiles(), QStringList());
        }
        // Both branches require the temporary version file to be gone, and the bar and status
        // callback to be released.
        QCOMPARE(temporaryFiles(), QStringList());
        QVERIFY(!run.progressBar());
        QVERIFY(!run.StatusCallback);
    }

    void withoutNewVersionTheRunningVersionsDigitsAreShown()
    {
        // The file has no NewVersion key, and it is signed with the text "1090" because the update
        // then shows, and verifies against, the running version's digits.
        TForm_InternetUpdate run(nullptr,
            scenario(
                versionFile(QStringLiteral("1091"), QString(), signatureOf(m_program, 1091, QStringLiteral("1090"))),
                m_program));
        run.RunUpdate();
        QVERIFY(run.DownloadSucceeded);
        QCOMPARE(run.NewVersionText, QStringLiteral("1090"));
        QCOMPARE(run.statusText(), QStringLiteral("Neuere Version 1090 gefunden.\r\nDownload wird gestartet..."));
    }

    void everyFailureTellsWhyStartsNothingAndLeavesNoFile_data()
    {
        // connectedChecks counts how many calls to the connection callback answer yes. 0 fails the
        // first check, 1 passes the first check and fails a later one before the fetch, and 9 is
        // enough for every check a run makes.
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
        // Flipping the lowest bit of byte 100 keeps the size and changes the content, so only the
        // signature check can catch it.
        tampered[100] = char(tampered[100] ^ 1);
        const QByteArray otherKey = Signature::generatePrivateKeyPem();
        // Returning QTestData& lets each row chain its columns with << after a shorter call.
        const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

        row("no connection") << 0 << "Spiele" << false << ini << "" << program << "" << NoConnection;
        row("connection gone before the fetch")
            << 1 << "Spiele" << false << ini << "" << program << "" << NoConnectionNow;
        // A blank category fails before anything is fetched, with NoCategory. The morvelEdition
        // row fails with the message for a connection that is not possible now.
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
        // The explicit length of 30 keeps the embedded zero bytes, so the whole buffer reaches the
        // server. A file that arrives but yields no usable version ends in NotNewer, not
        // NoInformation.
        row("version file: binary garbage") << 9 << "Spiele" << false
                                            << QByteArray("\x7f"
                                                          "ELF\x02\x01\x01\0\0\0[KUZO]\nVersion=1091\n",
                                                   30)
                                            << "" << program << "" << NotNewer;
        row("version file: NUL byte") << 9 << "Spiele" << false << QByteArray(ini).insert(8, '\0') << "" << program
                                      << "" << NotNewer;
        row("version file: long line") << 9 << "Spiele" << false << ini + "x=" + QByteArray(300, 'x') + "\r\n"
                                       << "" << program << "" << NotNewer;
        // Every failure while fetching the package ends in DownloadFailed, whatever the server
        // does to the transfer.
        row("program missing (404)") << 9 << "Spiele" << false << ini << "" << none << "" << DownloadFailed;
        row("program: server error (500)")
            << 9 << "Spiele" << false << ini << "" << program << "status500" << DownloadFailed;
        row("program: stalled") << 9 << "Spiele" << false << ini << "" << program << "stall-headers" << DownloadFailed;
        row("program: cut mid-transfer") << 9 << "Spiele" << false << ini << "" << program << "cut" << DownloadFailed;
        row("program: over the cap") << 9 << "Spiele" << false << ini << "" << program << "endless" << DownloadFailed;
        row("program: redirect to http") << 9 << "Spiele" << false << ini << "" << program << "redirect-http"
                                         << DownloadFailed;
        // Each signature row ends in BadSignature. The offending piece is either the bytes, a
        // missing or other key, the release number, the version text, the architecture key name,
        // an unbound raw signature, or text that is not base64.
        row("bad signature") << 9 << "Spiele" << false << ini << "" << tampered << "" << BadSignature;
        row("missing signature") << 9 << "Spiele" << false
                                 << versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"), QString()) << ""
                                 << program << "" << BadSignature;
        row("signature of another key") << 9 << "Spiele" << false
                                        << versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"),
                                               signatureOf(m_program, 1091, QStringLiteral("1.0.9.1"), otherKey))
                                        << "" << program << "" << BadSignature;
        // The maker's own signature of an older release, announced as newer.
        row("older release announced as newer") << 9 << "Spiele" << false
                                                << versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"),
                                                       signatureOf(m_program, 1089, QStringLiteral("1.0.8.9")))
                                                << "" << program << "" << BadSignature;
        row("announced under another name")
            << 9 << "Spiele" << false
            << versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.9"), signatureOf(m_program)) << "" << program
            << "" << BadSignature;
        row("signed for another architecture only") << 9 << "Spiele" << false
                                                    << versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"),
                                                           signatureOf(m_program), QStringLiteral("otherarch"))
                                                    << "" << program << "" << BadSignature;
        row("signature of the bytes alone")
            << 9 << "Spiele" << false
            << versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"),
                   QString::fromLatin1(Signature::sign(m_program, m_privateKey).toBase64()))
            << "" << program << "" << BadSignature;
        // A byte a second: only the deadline ends these (3 s and 10 s here).
        row("version file: a byte now and then")
            << 9 << "Spiele" << false << ini << "drip" << program << "" << NoInformation;
        row("package: a byte now and then")
            << 9 << "Spiele" << false << ini << "" << program << "drip" << DownloadFailed;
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

        // DownloadCategory is set before scenario(), and the two callbacks are replaced after it,
        // so the row's values win over the defaults.
        DownloadCategory = category;
        UpdateSettings settings = scenario(ini, program, iniBehaviour, programBehaviour);
        // The count lives in a shared_ptr, so every copy of the std::function that the settings
        // make advances the same counter.
        auto checks = std::make_shared<int>(0);
        settings.internetConnected = [checks, connectedChecks] { return (*checks)++ < connectedChecks; };
        settings.morvelEdition = [morvel] { return morvel; };
        // A visible parent window, so the test can check that a failure never closes it.
        QWidget mainWindow;
        mainWindow.show();

        QString shown;
        // Registered before the blocking call. It records the message text and dismisses the
        // window with Escape.
        WhenMessageShown([&shown](TForm_Message *w) {
            shown = w->StaticText1->text();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QElapsedTimer clock;
        clock.start();
        // Every row must end in Failed, with the row's message, no installer call, and no file
        // left in either folder.
        QCOMPARE(OfferInternetUpdate(&mainWindow, settings), UpdateOutcome::Failed);
        QCOMPARE(shown, Shown(message));
        QCOMPARE(m_started, QStringList());
        QCOMPARE(temporaryFiles(), QStringList());
        QCOMPARE(packageFiles(), QStringList());
        QVERIFY(mainWindow.isVisible());
        // Every failure ends within the deadlines (3 s and 10 s here), far before the
        // server would give up (20 s).
        QVERIFY2(clock.elapsed() < 17000, qPrintable(QString::number(clock.elapsed())));
    }

    // Rows: cancelling the download, cancelling the version check, and an Escape withdrawn by a
    // second key before the next report, after which the download completes.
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
        // Twenty 103-byte comment lines (';', 100 'c', CRLF) enlarge the version file so that a
        // trickled fetch takes several reports. The 60000-byte package takes about 235 chunks of
        // 256 bytes, roughly 4.7 s at 20 ms each.
        const QByteArray ini = versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"), signatureOf(program))
            + QByteArray(";" + QByteArray(100, 'c') + "\r\n").repeated(20);
        // During the version check its file comes a byte a second: only a cancel ends
        // that fetch before its deadline.
        TForm_InternetUpdate window(nullptr,
            scenario(ini, program, duringVersionCheck ? QStringLiteral("drip") : QStringLiteral("trickle"),
                QStringLiteral("trickle")));
        window.show();

        bool pressed = false;
        int valueAtPress = -1;
        // The key is pressed either as soon as a StatusCallback exists, when the version fetch has
        // begun, or once the download bar reaches 20%.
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
                        // A picture of the window in mid-download is saved next to the test
                        // executable.
                        window.grab().save(
                            QCoreApplication::applicationDirPath() + QStringLiteral("/update-window-downloading.png"));
                    }
                }
                QTest::keyClick(&window, Qt::Key_Escape);
                // Space right after Escape clears CancelRequested before the callback's next
                // report, so the download goes on.
                if (thenAnotherKey)
                    QTest::keyClick(&window, Qt::Key_Space);
            });
        QElapsedTimer clock;
        clock.start();
        window.RunUpdate();

        QVERIFY(pressed);
        QCOMPARE(window.DownloadSucceeded, succeeded);
        if (succeeded) {
            // A value below 100 shows the keys came in mid-download, so the success really
            // followed a withdrawn cancel. The two entries are the folder and the package.
            QVERIFY(valueAtPress < 100);
            QCOMPARE(packageFiles().size(), 2);
        } else {
            QCOMPARE(window.UpdateMessage, Cancelled);
            QCOMPARE(packageFiles(), QStringList());
        }
        QCOMPARE(temporaryFiles(), QStringList());
        if (duringVersionCheck) {
            QCOMPARE(window.statusText(), QStringLiteral("Bitte warten!\r\nPrüfe auf neue Version ..."));
            // 2.5 s is below the 3 s version deadline, so the cancel, not the deadline, ended the
            // dripping fetch. The status text is still the version-check text.
            QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        }
        QVERIFY(!window.progressBar());
    }

    // Rows: a version file planted under the update's temporary name while the server has nothing
    // newer, and a planted package folder while the server offers a newer version.
    void aNameAlreadyTakenNeverCounts_data()
    {
        QTest::addColumn<bool>("plantVersionFile");
        QTest::addColumn<bool>("serverOffersNewer");
        QTest::newRow("planted version file, server offers nothing newer") << true << false;
        QTest::newRow("planted package folder") << false << true;
    }
    void aNameAlreadyTakenNeverCounts()
    {
        QFETCH(bool, plantVersionFile);
        QFETCH(bool, serverOffersNewer);
        const QByteArray evil = "#!/bin/sh\necho planted\n";
        // The planted file announces a newer, correctly signed release of other content, so
        // reading it would change the outcome.
        const QByteArray plantedIni = versionFile(QStringLiteral("1091"), QStringLiteral("1.0.9.1"), signatureOf(evil));
        QString planted;
        if (plantVersionFile) {
            // The planted names are those the update would choose when its tick count is 4711.
            planted = m_temp->filePath(QStringLiteral("$$$TEMP4711") + ProgramName() + QStringLiteral(".ini"));
        } else {
            QVERIFY(QDir(m_packages->path()).mkdir(QStringLiteral("4711")));
            planted = m_packages->filePath(QStringLiteral("4711/") + PackageFile);
        }
        QFile plant(planted);
        QVERIFY(plant.open(QIODevice::WriteOnly));
        plant.write(plantVersionFile ? plantedIni : evil);
        plant.close();

        UpdateSettings settings
            = scenario(serverOffersNewer ? goodVersionFile() : versionFile(QStringLiteral("1090"), {}, {}), m_program);
        // A fixed tick count makes the update's temporary and folder names predictable, so the
        // planted names collide with them.
        settings.tickCount = [] { return 4711u; };
        TForm_InternetUpdate run(nullptr, settings);
        run.RunUpdate();

        // A NotNewer result proves the server's file was read and not the planted one, and the
        // planted file's bytes must be unchanged.
        QCOMPARE(run.DownloadSucceeded, serverOffersNewer);
        QCOMPARE(run.UpdateMessage, serverOffersNewer ? QString() : NotNewer);
        QVERIFY(plant.open(QIODevice::ReadOnly));
        QCOMPARE(plant.readAll(), plantVersionFile ? plantedIni : evil);
        if (serverOffersNewer) {
            // The taken folder 4711 is skipped, and the download lands in 4712 instead.
            QCOMPARE(run.DownloadedFile, m_packages->filePath(QStringLiteral("4712/") + PackageFile));
            QFile fetched(run.DownloadedFile);
            QVERIFY(fetched.open(QIODevice::ReadOnly));
            QCOMPARE(fetched.readAll(), m_program);
        }
        // Only the planted file may remain, and the update's own temporary file must still be
        // gone.
        QCOMPARE(temporaryFiles(), plantVersionFile ? QStringList { QFileInfo(planted).fileName() } : QStringList());
    }

    // --- what the download button does with the result ---

    void theVerifiedPackageIsOfferedForInstallation_data()
    {
        // Declining removes the package. A successful hand-over keeps it and closes the main
        // window. When the installer is missing or fails, the package stays, the main window
        // stays, and a message shows the reason followed by the package's path.
        QTest::addColumn<bool>("yes");
        QTest::addColumn<InstallerStart>("start");
        QTest::addColumn<UpdateOutcome>("outcome");
        QTest::addColumn<bool>("packageStays");
        QTest::addColumn<bool>("mainWindowClosed");
        QTest::addColumn<QString>("toldBeforePath"); // what the player reads above the package's path
        QTest::newRow("declined") << false << InstallerStart::Started << UpdateOutcome::Declined << false << false
                                  << QString();
        QTest::newRow("handed to the installer")
            << true << InstallerStart::Started << UpdateOutcome::Started << true << true << QString();
        QTest::newRow("no installer") << true << InstallerStart::NoInstaller << UpdateOutcome::NotStarted << true
                                      << false
                                      << QStringLiteral(
                                             "Die Installation konnte nicht gestartet werden:\r\n"
                                             "Für Debian-Pakete ist kein Installationsprogramm eingerichtet.\r\n"
                                             "Das Paket liegt hier:\r\n");
        QTest::newRow("the installer did not start")
            << true << InstallerStart::Failed << UpdateOutcome::NotStarted << true << false
            << QStringLiteral("Das Installationsprogramm konnte nicht gestartet werden.\r\nDas Paket liegt hier:\r\n");
    }
    void theVerifiedPackageIsOfferedForInstallation()
    {
        QFETCH(bool, yes);
        QFETCH(InstallerStart, start);
        QFETCH(UpdateOutcome, outcome);
        QFETCH(bool, packageStays);
        QFETCH(bool, mainWindowClosed);
        QFETCH(QString, toldBeforePath);
        // The fake installer answers with the row's result, and handedOver marks the one result
        // that closes the main window.
        m_installerStart = start;
        const bool handedOver = start == InstallerStart::Started;
        QWidget mainWindow;
        mainWindow.show();

        QString asked;
        QString told;
        // Checked while the question is open: the package folder and the complete file exist.
        // constLast is the file, because the sorted list puts the folder first.
        WhenMessageShown([&](TForm_Message *w) {
            asked = w->StaticText1->text();
            QVERIFY(!w->btn_yes->isHidden());
            // The package is there, complete, while the question is asked.
            const QStringList files = packageFiles();
            QCOMPARE(files.size(), 2);
            QFile file(m_packages->filePath(files.constLast()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), m_program);
            // The follow-up message is registered from inside the question's action, so it waits
            // for the window after the question. It is recognised by mentioning Installation but
            // not Download, which the question itself contains.
            if (yes && !handedOver) {
                WhenReady(
                    [] {
                        auto *m = qobject_cast<TForm_Message *>(QApplication::activeModalWidget());
                        return m && m->isVisible() && m->StaticText1->text().contains(QLatin1String("Installation"))
                            && !m->StaticText1->text().contains(QLatin1String("Download"));
                    },
                    [&told] {
                        auto *m = qobject_cast<TForm_Message *>(QApplication::activeModalWidget());
                        told = m->StaticText1->text();
                        QTest::keyClick(m, Qt::Key_Return);
                    });
            }
            QTest::keyClick(w, yes ? Qt::Key_Return : Qt::Key_Escape);
        });
        QCOMPARE(OfferInternetUpdate(&mainWindow, scenario(goodVersionFile(), m_program)), outcome);
        // The question window puts "Frage:" before the text.
        QCOMPARE(asked,
            QStringLiteral("Frage:")
                + Shown(QStringLiteral("Download erfolgreich ausgeführt.\r\nInstallation starten?")));
        QCOMPARE(m_started.size(), yes ? 1 : 0);
        if (yes) {
            // The installer gets PackageFile inside a subfolder of the package folder, and whether
            // that file still exists afterwards depends on the row.
            const QFileInfo started(m_started.constFirst());
            QCOMPARE(started.fileName(), PackageFile);
            QCOMPARE(QFileInfo(started.path()).path(), m_packages->path());
            QCOMPARE(started.exists(), packageStays);
        }
        if (yes && !handedOver) {
            // The follow-up text is the row's explanation followed directly by the full path that
            // was handed to the installer.
            QCOMPARE(told, Shown(toldBeforePath + m_started.constFirst()));
        }
        QCOMPARE(packageFiles().size(), packageStays ? 2 : 0);
        QCOMPARE(temporaryFiles(), QStringList());
        // The main window is closed only after a successful hand-over.
        QCOMPARE(!mainWindow.isVisible(), mainWindowClosed);
    }

    // Three folders each hold an empty package. Only "100" is numbered and older than a day, so
    // RemoveOldUpdatePackages must remove just that folder.
    void packagesLeftFromEarlierUpdatesGoAfterADay()
    {
        QDir packages(m_packages->path());
        for (const char *name : { "100", "200", "keep" }) {
            QVERIFY(packages.mkdir(QLatin1String(name)));
            QFile file(packages.filePath(QLatin1String(name) + QLatin1Char('/') + PackageFile));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
        }
        // "100" was handed over two days ago; "keep" is not one of the update's folders.
        const time_t old = ::time(nullptr) - 2 * 24 * 60 * 60;
        const utimbuf times { old, old };
        for (const char *name : { "100", "keep" })
            QCOMPARE(::utime(QFile::encodeName(packages.filePath(QLatin1String(name))).constData(), &times), 0);
        RemoveOldUpdatePackages(m_packages->path());
        QCOMPARE(packageFiles(),
            QStringList({ QStringLiteral("200"), QStringLiteral("200/") + PackageFile, QStringLiteral("keep"),
                QStringLiteral("keep/") + PackageFile }));
    }

    // Rows: an executable program, a shell script, a folder carrying a package name, and a path
    // that does not exist. The installer hand-over must refuse each one with Failed.
    void onlyAPackageFileIsHandedToTheInstaller_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::newRow("a program") << "Quaxel" << false;
        QTest::newRow("a script") << "update.sh" << false;
        QTest::newRow("a folder named like a package") << "quaxel_amd64.deb" << true;
        QTest::newRow("missing") << "" << false;
    }
    void onlyAPackageFileIsHandedToTheInstaller()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        const QString path = m_packages->filePath(name.isEmpty() ? QStringLiteral("gone.deb") : name);
        if (folder) {
            QVERIFY(QDir().mkpath(path));
        } else if (!name.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\nexit 0\n");
            file.close();
            // The owner-executable bit makes the script and the program runnable, so the refusal
            // cannot come from missing permissions.
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        QCOMPARE(HandToSoftwareInstaller(path), InstallerStart::Failed);
    }

    // --- nothing else runs meanwhile ---

    void nothingElseStartsWhileTheUpdateRuns()
    {
        // The offer is started from the button's clicked signal, the way a player starts it.
        // offers counts each click that reached the handler.
        StandInMainWindow main;
        main.show();
        main.activateWindow();
        int offers = 0;
        // Only the package trickles, taking about 4.7 s, so there is time to send input while the
        // update window is modal.
        UpdateSettings settings = scenario(goodVersionFile(), ProgramBytes(60000), {}, QStringLiteral("trickle"));
        QObject::connect(main.button, &QPushButton::clicked, &main, [&] {
            ++offers;
            OfferInternetUpdate(&main, settings);
        });

        int clicksDuring = -1;
        int keysDuring = -1;
        QWindow *owner = nullptr;
        WhenReady(
            [] {
                // Waits until the download shows at least 5% before sending input.
                return UpdateWindow() && UpdateWindow()->progressBar() && UpdateWindow()->progressBar()->value() >= 5;
            },
            [&] {
                // The update window's transient parent tells which window it is attached to.
                owner = UpdateWindow()->windowHandle()->transientParent();
                // Through the window system, as a player's click and key come.
                QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, main.button->geometry().center());
                QTest::keyClick(main.windowHandle(), Qt::Key_S);
                // Read before Escape, while the update still runs. A count of 1 means only the
                // click that started the update got through, and 0 keys means the S press never
                // reached the main window.
                clicksDuring = offers;
                keysDuring = main.keys;
                QTest::keyClick(UpdateWindow(), Qt::Key_Escape);
            });
        // Cancelling shows the Cancelled message, which is confirmed with Return.
        QString shown;
        WhenMessageShown([&shown](TForm_Message *w) {
            shown = w->StaticText1->text();
            QTest::keyClick(w, Qt::Key_Return);
        });
        // This click starts the first offer and blocks until the update and its message are over.
        main.button->click();
        // The window system keeps the update window with the main window (and where the
        // compositor places the windows, places it there).
        QCOMPARE(owner, main.windowHandle());
        QCOMPARE(clicksDuring, 1);
        QCOMPARE(keysDuring, 0);
        QCOMPARE(shown, Shown(Cancelled));
        QCOMPARE(offers, 1);
        QVERIFY(main.isVisible());
    }

    // Closing the main window, or F10 and yes, end the update and report Closed with no message.
    // Closing the update window is treated as a cancel: Failed, with the Cancelled message.
    void aCloseRequestEndsTheUpdateFirst_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<UpdateOutcome>("outcome");
        QTest::newRow("the main window is closed") << "close main" << UpdateOutcome::Closed;
        QTest::newRow("F10 and yes") << "F10" << UpdateOutcome::Closed;
        QTest::newRow("the update window is closed") << "close update" << UpdateOutcome::Failed;
    }
    void aCloseRequestEndsTheUpdateFirst()
    {
        QFETCH(QString, how);
        QFETCH(UpdateOutcome, outcome);
        StandInMainWindow main;
        main.show();
        // 60000 bytes at 256 every 20 ms: about 5 s when left alone.
        UpdateSettings settings = scenario(goodVersionFile(), ProgramBytes(60000), {}, QStringLiteral("trickle"));

        bool stillRunningAfterRequest = false;
        WhenReady([] { return UpdateWindow() && UpdateWindow()->progressBar(); },
            [&] {
                if (how == QLatin1String("close main"))
                    main.close();
                else if (how == QLatin1String("F10"))
                    QTest::keyClick(UpdateWindow(), Qt::Key_F10);
                else
                    UpdateWindow()->close();
                // Read right after the request. The update window must still be visible, because
                // the close waits for the update to end.
                stillRunningAfterRequest = UpdateWindow() && UpdateWindow()->isVisible();
            });
        QString shown;
        // Only the Failed row shows a message. The Closed rows must not, so no handler is
        // registered for them and shown stays empty.
        if (outcome == UpdateOutcome::Failed) {
            WhenMessageShown([&shown](TForm_Message *w) {
                shown = w->StaticText1->text();
                QTest::keyClick(w, Qt::Key_Return);
            });
        }
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(OfferInternetUpdate(&main, settings), outcome);
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(stillRunningAfterRequest); // the request waited for the update to end
        QCOMPARE(main.isVisible(), outcome != UpdateOutcome::Closed);
        QCOMPARE(shown, outcome == UpdateOutcome::Closed ? QString() : Shown(Cancelled));
        // No closing path may hand anything to the installer or leave a package or temporary file
        // behind.
        QCOMPARE(m_started, QStringList());
        QCOMPARE(packageFiles(), QStringList());
        QCOMPARE(temporaryFiles(), QStringList());
    }
};

// QTEST_MAIN builds the QApplication that the widgets need and runs the private slots in order.
// The moc include is needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(tst_InternetUpdate)
#include "tst_internetupdate.moc"
