#include "releasefiles.h"

#include "services/signature.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program file of a release: binary, with bytes a text conversion would change.
const QByteArray ProgramBytes = QByteArray("\x7f"
                                           "ELF\r\n\0\x1a\xff quaxel",
    16)
                                    .repeated(1000);

} // namespace

class TestRelease : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void versionNumbers_data();
    void versionNumbers();
    void releaseIsSignedCopiedAndDescribed();
    void faultyRequestsWriteNothing_data();
    void faultyRequestsWriteNothing();
    void toolWritesTheReleaseAndNamesItsKey();

private:
    QTemporaryDir m_dir;
    QString m_program;
    QByteArray m_key;
};

void TestRelease::init()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("build"))));
    m_program = m_dir.filePath(QStringLiteral("build/Quaxel"));
    QVERIFY(writeFile(m_program, ProgramBytes));
    if (m_key.isEmpty())
        m_key = Signature::generatePrivateKeyPem();
}

void TestRelease::versionNumbers_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("number"); // -1: refused

    QTest::newRow("next") << "1.0.9.1" << 1091;
    QTest::newRow("current") << "1.0.9.0" << 1090;
    QTest::newRow("far ahead") << "2.0.8.8" << 2088;
    QTest::newRow("leading zero") << "0.0.0.1" << 1;
    QTest::newRow("two-digit number") << "1.0.10.0" << -1;
    QTest::newRow("three numbers") << "1.0.9" << -1;
    QTest::newRow("five numbers") << "1.0.9.1.2" << -1;
    QTest::newRow("trailing blank") << "1.0.9.1 " << -1;
    QTest::newRow("line break") << "1.0.9.1\r\nVersion=9999" << -1;
    QTest::newRow("letters") << "a.b.c.d" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestRelease::versionNumbers()
{
    QFETCH(QString, version);
    QFETCH(int, number);
    QCOMPARE(VersionNumberOf(version).value_or(-1), number);
}

void TestRelease::releaseIsSignedCopiedAndDescribed()
{
    const QString out = m_dir.filePath(QStringLiteral("downloads/Spiele"));
    const ReleaseResult result = WriteRelease({ m_program, QStringLiteral("1.0.9.1"), m_key, out });
    QCOMPARE(result.error, QString());
    QCOMPARE(result.programFile, out + QStringLiteral("/Quaxel"));
    QCOMPARE(result.versionFile, out + QStringLiteral("/quaxel.ini"));
    QCOMPARE(result.publicKey, Signature::publicKeyOf(m_key));
    QCOMPARE(readFile(result.programFile), ProgramBytes);

    const QByteArray ini = readFile(result.versionFile);
    const QList<QByteArray> lines = ini.split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QByteArray("[KUZO]\r"));
    QCOMPARE(lines.at(1), QByteArray("Version=1091\r"));
    QCOMPARE(lines.at(2), QByteArray("NewVersion=1.0.9.1\r"));
    QVERIFY(lines.at(3).startsWith("Signature="));
    QCOMPARE(lines.at(4), QByteArray());
    const QByteArray signature
        = Signature::decodeBase64(lines.at(3).mid(int(qstrlen("Signature="))), Signature::SignatureSize);
    QVERIFY(Signature::verify(ProgramBytes, signature, Signature::publicKeyOf(m_key)));
    QVERIFY2(!Signature::verify(ProgramBytes + '\0', signature, Signature::publicKeyOf(m_key)),
        "the signature covers the whole file");

    // A second release into the same folder replaces both files.
    QVERIFY(writeFile(m_program, "newer"));
    QCOMPARE(WriteRelease({ m_program, QStringLiteral("1.0.9.2"), m_key, out }).error, QString());
    QCOMPARE(readFile(result.programFile), QByteArray("newer"));
    QVERIFY(readFile(result.versionFile).contains("Version=1092\r\n"));
}

void TestRelease::faultyRequestsWriteNothing_data()
{
    QTest::addColumn<QString>("program"); // relative to the test folder
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("key"); // "generated": the test's key
    QTest::addColumn<QString>("out");

    const QByteArray good("generated");
    QTest::newRow("two-digit version") << "build/Quaxel"
                                       << "1.0.10.0" << good << "downloads";
    QTest::newRow("no key") << "build/Quaxel"
                            << "1.0.9.1" << QByteArray() << "downloads";
    QTest::newRow("not a key") << "build/Quaxel"
                               << "1.0.9.1"
                               << QByteArray("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n")
                               << "downloads";
    QTest::newRow("missing program") << "build/Quaxel2"
                                     << "1.0.9.1" << good << "downloads";
    QTest::newRow("program is a folder") << "build"
                                         << "1.0.9.1" << good << "downloads";
    QTest::newRow("empty program") << "build/empty"
                                   << "1.0.9.1" << good << "downloads";
}

void TestRelease::faultyRequestsWriteNothing()
{
    QFETCH(QString, program);
    QFETCH(QString, version);
    QFETCH(QByteArray, key);
    QFETCH(QString, out);
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("build/empty")), {}));

    const ReleaseResult result
        = WriteRelease({ m_dir.filePath(program), version, key == "generated" ? m_key : key, m_dir.filePath(out) });
    QVERIFY(!result.error.isEmpty());
    QVERIFY2(!QFile::exists(m_dir.filePath(out + QStringLiteral("/quaxel.ini"))), "a version file was written");
}

void TestRelease::toolWritesTheReleaseAndNamesItsKey()
{
    const QString keyPath = m_dir.filePath(QStringLiteral("maker.pem"));
    QVERIFY(writeFile(keyPath, m_key));
    const QString out = m_dir.filePath(QStringLiteral("area"));

    QProcess tool;
    tool.start(QStringLiteral(RELEASE_TOOL),
        { QStringLiteral("--key"), keyPath, QStringLiteral("--version"), QStringLiteral("1.0.9.1"),
            QStringLiteral("--out"), out, m_program });
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(tool.readAllStandardOutput().contains("public key:   " + Signature::publicKeyOf(m_key).toBase64()));
    QCOMPARE(readFile(out + QStringLiteral("/Quaxel")), ProgramBytes);
    QVERIFY(readFile(out + QStringLiteral("/quaxel.ini")).startsWith("[KUZO]\r\nVersion=1091\r\n"));

    tool.start(QStringLiteral(RELEASE_TOOL), { QStringLiteral("--key"), keyPath, m_program });
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 2);

    tool.start(QStringLiteral(RELEASE_TOOL),
        { QStringLiteral("--key"), m_dir.filePath(QStringLiteral("none.pem")), QStringLiteral("--version"),
            QStringLiteral("1.0.9.1"), QStringLiteral("--out"), out, m_program });
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY(tool.readAllStandardError().contains("cannot read the key"));
}

QTEST_GUILESS_MAIN(TestRelease)
#include "tst_release.moc"
