#include "updateserver.h"

#include "services/download.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(FileDownload::Result)

namespace {

QByteArray SampleBody(int size)
{
    QByteArray body(size, '\0');
    for (int i = 0; i < size; ++i)
        body[i] = char((i * 7 + i / 251) & 0xFF);
    return body;
}

} // namespace

class tst_Download : public QObject
{
    Q_OBJECT

    std::unique_ptr<UpdateServer> m_server;
    QTemporaryDir m_target;
    QByteArray m_body = SampleBody(40000);

    DownloadOptions options(qint64 maxSize = 1024 * 1024) const { return { 5000, maxSize, m_server->certificates() }; }
    QString target(const QString &name = QStringLiteral("fetched")) const { return m_target.filePath(name); }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<UpdateServer>();
        QVERIFY(m_server->isRunning());
        QVERIFY(m_target.isValid());
    }

    void cleanup()
    {
        // Every failure leaves the target folder as it was: empty.
        QDir dir(m_target.path());
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            dir.remove(name);
    }

    void fetchesTheWholeFileForTheOwnerOnlyAndReportsEachStatus()
    {
        m_server->put(QStringLiteral("whole/file"), m_body);
        FileDownload download(options());
        QList<int> statuses;
        qint64 lastProgress = -1;
        qint64 lastMaximum = -1;
        download.setProgress([&](DownloadStatus status, qint64 progress, qint64 maximum) {
            if (statuses.isEmpty() || statuses.constLast() != int(status))
                statuses << int(status);
            lastProgress = progress;
            lastMaximum = maximum;
            return true;
        });
        QCOMPARE(download.fetch(QUrl(m_server->address(QStringLiteral("whole/file"))), target()),
            FileDownload::Result::Fetched);

        QFile file(target());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), m_body);
        // Owner, group and others: read and write for the owner alone.
        QCOMPARE(int(file.permissions() & 0x7077), int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(statuses, QList<int>({ 1, 2, 4, 5 }));
        QCOMPARE(lastProgress, m_body.size());
        QCOMPARE(lastMaximum, m_body.size());
    }

    void fetchesTheBytesAsStoredNeverACompressedForm()
    {
        // The signature covers the file as stored; a server that compresses it on the way
        // announces the compressed length, which must not be taken for the file's.
        const QByteArray text = QByteArray("[KUZO]\r\nVersion=1091\r\n").repeated(200);
        m_server->put(QStringLiteral("gzip/file"), text, QStringLiteral("gzip"));
        FileDownload download(options());
        QCOMPARE(download.fetch(QUrl(m_server->address(QStringLiteral("gzip/file"))), target()),
            FileDownload::Result::Fetched);
        QFile file(target());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<FileDownload::Result>("result");
        QTest::newRow("missing (404)") << "missing"
                                       << "https" << true << FileDownload::Result::HttpError;
        QTest::newRow("server error (500)") << "status500"
                                            << "https" << true << FileDownload::Result::HttpError;
        QTest::newRow("stalled before the headers") << "stall"
                                                    << "https" << true << FileDownload::Result::TimedOut;
        QTest::newRow("stalled after the headers") << "stall-headers"
                                                   << "https" << true << FileDownload::Result::TimedOut;
        QTest::newRow("cut mid-transfer") << "cut"
                                          << "https" << true << FileDownload::Result::Failed;
        QTest::newRow("announced length over the cap") << "big-length"
                                                       << "https" << true << FileDownload::Result::TooLarge;
        QTest::newRow("endless stream past the cap") << "endless"
                                                     << "https" << true << FileDownload::Result::TooLarge;
        QTest::newRow("redirect to plain http") << "redirect-http"
                                                << "https" << true << FileDownload::Result::HttpError;
        QTest::newRow("plain http address") << ""
                                            << "http" << true << FileDownload::Result::NotHttps;
        QTest::newRow("ftp address") << ""
                                     << "ftp" << true << FileDownload::Result::NotHttps;
        QTest::newRow("certificate not trusted") << ""
                                                 << "https" << false << FileDownload::Result::Failed;
    }
    void failuresLeaveNoFile()
    {
        QFETCH(QString, behaviour);
        QFETCH(QString, scheme);
        QFETCH(bool, trusted);
        QFETCH(FileDownload::Result, result);

        const QString relative = QStringLiteral("failing/%1/file").arg(QString::fromLatin1(QTest::currentDataTag()));
        if (behaviour != QLatin1String("missing"))
            m_server->put(relative, m_body, behaviour);
        QUrl url(m_server->address(relative));
        url.setScheme(scheme);
        DownloadOptions settings = options();
        if (!trusted)
            settings.caCertificates.clear();
        FileDownload download(settings);
        int reports = 0;
        download.setProgress([&](DownloadStatus, qint64, qint64) { return ++reports < 10000; });

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(download.fetch(url, target()), result);
        QVERIFY(!QFileInfo::exists(target()));
        // A stall ends with the transfer timeout (5 s), well before the server gives up (20 s).
        QVERIFY2(clock.elapsed() < 16000, qPrintable(QString::number(clock.elapsed())));
    }

    void aServerThatSendsAByteNowAndThenIsEndedByTheDeadline()
    {
        // One byte a second: the transfer timeout (5 s) never fires.
        m_server->put(QStringLiteral("drip/file"), m_body, QStringLiteral("drip"));
        DownloadOptions settings = options();
        settings.deadlineMs = 3000;
        FileDownload download(settings);
        qint64 lastProgress = 0;
        download.setProgress([&](DownloadStatus status, qint64 progress, qint64) {
            if (status == DownloadStatus::DownloadingData)
                lastProgress = progress;
            return true;
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(download.fetch(QUrl(m_server->address(QStringLiteral("drip/file"))), target()),
            FileDownload::Result::TimedOut);
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(lastProgress >= 1, "bytes were arriving");
        QVERIFY(!QFileInfo::exists(target()));
    }

    void progressCountsEveryByteAsItArrives()
    {
        // 256 bytes every 20 ms: each report carries what has been written so far.
        m_server->put(QStringLiteral("counted/file"), m_body, QStringLiteral("trickle"));
        FileDownload download(options());
        QList<qint64> reported;
        QList<qint64> maxima;
        download.setProgress([&](DownloadStatus status, qint64 progress, qint64 maximum) {
            if (status == DownloadStatus::DownloadingData) {
                reported << progress;
                maxima << maximum;
            }
            return true;
        });
        QCOMPARE(download.fetch(QUrl(m_server->address(QStringLiteral("counted/file"))), target()),
            FileDownload::Result::Fetched);
        QVERIFY2(reported.size() >= 10, qPrintable(QString::number(reported.size())));
        QCOMPARE(reported.constLast(), qint64(m_body.size()));
        QVERIFY(std::is_sorted(reported.cbegin(), reported.cend()));
        QCOMPARE(maxima.count(qint64(m_body.size())), maxima.size());
    }

    void anAbortAnswerStopsTheTransferAtThatReport_data()
    {
        QTest::addColumn<int>("abortAt");
        QTest::newRow("finding") << 1;
        QTest::newRow("connecting") << 2;
        QTest::newRow("beginning") << 4;
        QTest::newRow("downloading") << 5;
    }
    void anAbortAnswerStopsTheTransferAtThatReport()
    {
        QFETCH(int, abortAt);
        m_server->put(QStringLiteral("abort/file"), m_body, QStringLiteral("trickle"));
        FileDownload download(options());
        QList<int> seen;
        download.setProgress([&](DownloadStatus status, qint64, qint64) {
            seen << int(status);
            return int(status) != abortAt;
        });
        QCOMPARE(download.fetch(QUrl(m_server->address(QStringLiteral("abort/file"))), target()),
            FileDownload::Result::Aborted);
        QCOMPARE(seen.constLast(), abortAt);
        QCOMPARE(seen.count(abortAt), 1);
        QVERIFY(!QFileInfo::exists(target()));
    }

    void aNameAlreadyTakenIsNeverFetchedOver_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("planted file") << false;
        QTest::newRow("planted link") << true;
    }
    void aNameAlreadyTakenIsNeverFetchedOver()
    {
        QFETCH(bool, link);
        m_server->put(QStringLiteral("taken/file"), m_body);
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        QFile planted(link ? victim : target());
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("planted");
        planted.close();
        if (link)
            QVERIFY(QFile::link(victim, target()));

        bool reported = false;
        FileDownload download(options());
        download.setProgress([&](DownloadStatus, qint64, qint64) { return reported = true; });
        QCOMPARE(download.fetch(QUrl(m_server->address(QStringLiteral("taken/file"))), target()),
            FileDownload::Result::FileExists);
        QVERIFY(!reported);
        QFile check(link ? victim : target());
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("planted"));
        QCOMPARE(QFileInfo(target()).isSymLink(), link);
    }

    void cleanupTestCase() { m_server.reset(); }
};

QTEST_MAIN(tst_Download)
#include "tst_download.moc"
