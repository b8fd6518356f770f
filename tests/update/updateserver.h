/*
 * Starts a local HTTPS file server for the update tests. The constructor makes a throwaway key and
 * self-signed certificate with openssl in a temporary directory. It then starts the Python server
 * on the root, certificate and key, and reads the port from the first line the server prints.
 * Tests put() files, then give the client address() URLs and certificates(). The destructor stops
 * the server by closing its input. Setup failures go through QTest macros, which return from the
 * constructor early and leave m_port at 0, so isRunning() tells whether the server is usable.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// A download area on loopback: updateserver.py serving the files a test puts under
// its root over HTTPS with a certificate made for this run, trusted by nobody but the
// client under test. Paths are relative to the root; put() with a behaviour makes the
// server misbehave for that file (see updateserver.py).
class UpdateServer
{
public:
    UpdateServer()
    {
        // The temporary directory holds key.pem, cert.pem and the served root, and is removed with
        // the object.
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).mkdir(QStringLiteral("root"));
        QProcess openssl;
        openssl.start(QStringLiteral(OPENSSL_EXECUTABLE),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                path(QStringLiteral("key.pem")), QStringLiteral("-out"), path(QStringLiteral("cert.pem")) });
        QVERIFY(openssl.waitForFinished(30000));
        QCOMPARE(openssl.exitCode(), 0);
        QFile certificate(path(QStringLiteral("cert.pem")));
        QVERIFY(certificate.open(QIODevice::ReadOnly));
        m_certificates = { certificate.readAll() };
        QVERIFY(m_certificates.first().startsWith("-----BEGIN CERTIFICATE-----"));

        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(PYTHON3_EXECUTABLE),
            { QStringLiteral(UPDATESERVER_SCRIPT), path(QStringLiteral("root")), path(QStringLiteral("cert.pem")),
                path(QStringLiteral("key.pem")) });
        QVERIFY(m_process.waitForStarted(10000));
        // Processes events for up to 20 seconds while waiting for the server's first line. That
        // line must be three words beginning with PORTS; only the second word is used, as the
        // HTTPS port.
        QTRY_VERIFY_WITH_TIMEOUT(m_process.canReadLine(), 20000);
        const QList<QByteArray> words = m_process.readLine().trimmed().split(' ');
        QCOMPARE(words.size(), 3);
        QCOMPARE(words.at(0), QByteArray("PORTS"));
        m_port = words.at(1).toInt();
        QVERIFY(m_port > 0);
    }

    ~UpdateServer()
    {
        m_process.closeWriteChannel(); // the server ends with its input
        // Kill only after five seconds without an exit, then wait again so the process has ended
        // before m_process is destroyed.
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    bool isRunning() const { return m_port > 0 && m_process.state() == QProcess::Running; }
    QList<QByteArray> certificates() const { return m_certificates; }
    QString address(const QString &relative = {}) const
    {
        return QStringLiteral("https://127.0.0.1:%1/%2").arg(m_port).arg(relative);
    }

    void put(const QString &relative, const QByteArray &content, const QString &behaviour = {})
    {
        const QString file = path(QStringLiteral("root/") + relative);
        QDir().mkpath(QFileInfo(file).path());
        write(file, content);
        // An empty behaviour deletes any sidecar left by an earlier put() of the same file, so the
        // file is served normally again.
        const QString sidecar = file + QStringLiteral(".behaviour");
        if (behaviour.isEmpty())
            QFile::remove(sidecar);
        else
            write(sidecar, behaviour.toLatin1());
    }

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // A failed QVERIFY here returns only from write(); the test is still marked failed.
    static void write(const QString &file, const QByteArray &content)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(content), content.size());
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QList<QByteArray> m_certificates; // PEM
    int m_port = 0;
};
