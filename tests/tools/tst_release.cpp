#include "releasefiles.h"

#include "formats/signature.h"
#include "privatemounts.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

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

// A package: binary, with bytes a text conversion would change.
constexpr char PackageStart[] = "!<arch>\n\r\n\0\x1a\xff quaxel";
const QByteArray PackageBytes = QByteArray(PackageStart, sizeof PackageStart - 1).repeated(1000);

// What a folder holds, name by name: a file's bytes, or "<folder>".
QMap<QString, QByteArray> folderContents(const QString &path)
{
    QMap<QString, QByteArray> contents;
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        contents.insert(entry.fileName(), entry.isDir() ? QByteArray("<folder>") : readFile(entry.filePath()));
    return contents;
}

QByteArray signatureLine(const QByteArray &ini, const QByteArray &architecture)
{
    for (const QByteArray &line : ini.split('\n')) {
        if (line.startsWith("Signature_" + architecture + '='))
            return line.trimmed();
    }
    return {};
}

} // namespace

class TestRelease : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void versionNumbers_data();
    void versionNumbers();
    void packageFileNames_data();
    void packageFileNames();
    void releaseIsSignedCopiedAndDescribed();
    void eachArchitectureKeepsItsSignatureWithinOneVersion();
    void faultyRequestsWriteNothing_data();
    void faultyRequestsWriteNothing();
    void aFileThatCannotBePutInPlaceLeavesThePreviousPair_data();
    void aFileThatCannotBePutInPlaceLeavesThePreviousPair();
    void aFullDiskLeavesThePreviousRelease_data();
    void aFullDiskLeavesThePreviousRelease();
    void toolWritesTheReleaseAndNamesItsKey();

private:
    QString package(const QString &fileName, const QByteArray &content = PackageBytes);

    QTemporaryDir m_dir;
    QByteArray m_key;
};

void TestRelease::init()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("build"))));
    if (m_key.isEmpty())
        m_key = Signature::generatePrivateKeyPem();
}

QString TestRelease::package(const QString &fileName, const QByteArray &content)
{
    const QString path = m_dir.filePath(QStringLiteral("build/") + fileName);
    if (!writeFile(path, content))
        QTest::qFail("cannot write the package", __FILE__, __LINE__);
    return path;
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

void TestRelease::packageFileNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("parsed"); // name|version|architecture, empty: refused

    QTest::newRow("as CPack names it") << "quaxel_1.0.9.1_amd64.deb"
                                       << "quaxel|1.0.9.1|amd64";
    QTest::newRow("other architecture") << "quaxel_1.0.9.1_arm64.deb"
                                        << "quaxel|1.0.9.1|arm64";
    QTest::newRow("no architecture") << "quaxel_1.0.9.1.deb"
                                     << "";
    QTest::newRow("not a package") << "quaxel_1.0.9.1_amd64.tar.gz"
                                   << "";
    QTest::newRow("upper case name") << "Quaxel_1.0.9.1_amd64.deb"
                                     << "";
    QTest::newRow("a folder in the architecture") << "quaxel_1.0.9.1_../amd64.deb"
                                                  << "";
}

void TestRelease::packageFileNames()
{
    QFETCH(QString, fileName);
    QFETCH(QString, parsed);
    const auto name = ParsePackageFileName(fileName);
    const QString got
        = name ? QStringList({ name->name, name->version, name->architecture }).join(QLatin1Char('|')) : QString();
    QCOMPARE(got, parsed);
}

void TestRelease::releaseIsSignedCopiedAndDescribed()
{
    const QString out = m_dir.filePath(QStringLiteral("downloads/Spiele"));
    const ReleaseResult result = WriteRelease({ package(QStringLiteral("quaxel_1.0.9.1_amd64.deb")), m_key, out });
    QCOMPARE(result.error, QString());
    QCOMPARE(result.packageFile, out + QStringLiteral("/quaxel_amd64.deb"));
    QCOMPARE(result.versionFile, out + QStringLiteral("/quaxel.ini"));
    QCOMPARE(result.publicKey, Signature::publicKeyOf(m_key));
    QCOMPARE(readFile(result.packageFile), PackageBytes);

    const QByteArray ini = readFile(result.versionFile);
    const QList<QByteArray> lines = ini.split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QByteArray("[KUZO]\r"));
    QCOMPARE(lines.at(1), QByteArray("Version=1091\r"));
    QCOMPARE(lines.at(2), QByteArray("NewVersion=1.0.9.1\r"));
    QVERIFY(lines.at(3).startsWith("Signature_amd64="));
    QCOMPARE(lines.at(4), QByteArray());
    const QByteArray signature
        = Signature::decodeBase64(lines.at(3).mid(int(qstrlen("Signature_amd64="))), Signature::SignatureSize);
    const QByteArray key = Signature::publicKeyOf(m_key);
    QVERIFY(
        Signature::verify(Signature::releaseMessage(1091, QStringLiteral("1.0.9.1"), PackageBytes), signature, key));
    QVERIFY2(!Signature::verify(PackageBytes, signature, key), "the bytes alone are not what is signed");
    QVERIFY2(
        !Signature::verify(Signature::releaseMessage(1092, QStringLiteral("1.0.9.1"), PackageBytes), signature, key),
        "the signature covers the announced version");

    // A newer release into the same folder replaces both files.
    QCOMPARE(
        WriteRelease({ package(QStringLiteral("quaxel_1.0.9.2_amd64.deb"), "newer"), m_key, out }).error, QString());
    QCOMPARE(readFile(result.packageFile), QByteArray("newer"));
    QVERIFY(readFile(result.versionFile).contains("Version=1092\r\nNewVersion=1.0.9.2\r\n"));
    // Nothing else stays behind: no temporary file, no kept old package.
    QCOMPARE(
        folderContents(out).keys(), QStringList({ QStringLiteral("quaxel.ini"), QStringLiteral("quaxel_amd64.deb") }));
}

void TestRelease::eachArchitectureKeepsItsSignatureWithinOneVersion()
{
    const QString out = m_dir.filePath(QStringLiteral("area"));
    QCOMPARE(WriteRelease({ package(QStringLiteral("quaxel_1.0.9.1_amd64.deb")), m_key, out }).error, QString());
    const QByteArray amd64 = signatureLine(readFile(out + QStringLiteral("/quaxel.ini")), "amd64");
    QVERIFY(!amd64.isEmpty());
    QCOMPARE(WriteRelease({ package(QStringLiteral("quaxel_1.0.9.1_arm64.deb"), "arm"), m_key, out }).error, QString());
    QByteArray ini = readFile(out + QStringLiteral("/quaxel.ini"));
    QCOMPARE(signatureLine(ini, "amd64"), amd64);
    QVERIFY(!signatureLine(ini, "arm64").isEmpty());
    QCOMPARE(readFile(out + QStringLiteral("/quaxel_amd64.deb")), PackageBytes);
    QCOMPARE(readFile(out + QStringLiteral("/quaxel_arm64.deb")), QByteArray("arm"));

    // A new version starts afresh: the old version's signatures would not verify.
    QCOMPARE(
        WriteRelease({ package(QStringLiteral("quaxel_1.0.9.2_arm64.deb"), "arm2"), m_key, out }).error, QString());
    ini = readFile(out + QStringLiteral("/quaxel.ini"));
    QVERIFY(signatureLine(ini, "amd64").isEmpty());
    QVERIFY(!signatureLine(ini, "arm64").isEmpty());
}

void TestRelease::faultyRequestsWriteNothing_data()
{
    QTest::addColumn<QString>("packageName"); // written into build/ unless "missing"
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("key"); // "generated": the test's key

    const QByteArray good("generated");
    QTest::newRow("two-digit version") << "quaxel_1.0.10.0_amd64.deb" << PackageBytes << good;
    QTest::newRow("Debian revision in the version") << "quaxel_1.0.9.1-1_amd64.deb" << PackageBytes << good;
    QTest::newRow("no architecture in the name") << "quaxel-1.0.9.1.deb" << PackageBytes << good;
    QTest::newRow("no key") << "quaxel_1.0.9.1_amd64.deb" << PackageBytes << QByteArray();
    QTest::newRow("not a key") << "quaxel_1.0.9.1_amd64.deb" << PackageBytes
                               << QByteArray("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
    QTest::newRow("missing package") << "missing" << QByteArray() << good;
    QTest::newRow("empty package") << "quaxel_1.0.9.1_amd64.deb" << QByteArray() << good;
}

void TestRelease::faultyRequestsWriteNothing()
{
    QFETCH(QString, packageName);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, key);

    const QString path = packageName == QLatin1String("missing")
        ? m_dir.filePath(QStringLiteral("build/quaxel_1.0.9.1_amd64.deb"))
        : package(packageName, content);
    const QString out = m_dir.filePath(QStringLiteral("downloads"));
    const ReleaseResult result = WriteRelease({ path, key == "generated" ? m_key : key, out });
    QVERIFY(!result.error.isEmpty());
    QVERIFY2(!QFile::exists(out + QStringLiteral("/quaxel.ini")), "a version file was written");
    QVERIFY2(QDir(out).isEmpty(), "a package was written");
}

void TestRelease::aFileThatCannotBePutInPlaceLeavesThePreviousPair_data()
{
    // A folder stands where the release puts one of its files; the rows differ only in
    // that name. A folder in a final name stands in place of the previous file there.
    QTest::addColumn<QString>("blocked");

    QTest::newRow("the version file cannot be written") << ".quaxel.ini.new";
    // Fails only after the new package has been renamed into place: it must go again.
    QTest::newRow("the version file cannot be put in place") << "quaxel.ini";
    QTest::newRow("the package cannot be written") << ".quaxel_amd64.deb.new";
    QTest::newRow("the package cannot be put in place") << "quaxel_amd64.deb";
    QTest::newRow("the old package cannot be kept") << ".quaxel_amd64.deb.old";
}

void TestRelease::aFileThatCannotBePutInPlaceLeavesThePreviousPair()
{
    QFETCH(QString, blocked);
    const QString out = m_dir.filePath(QStringLiteral("area"));
    QCOMPARE(WriteRelease({ package(QStringLiteral("quaxel_1.0.9.1_amd64.deb")), m_key, out }).error, QString());
    const QString obstacle = out + QLatin1Char('/') + blocked;
    QFile::remove(obstacle);
    QVERIFY(QDir().mkpath(obstacle + QStringLiteral("/inside")));
    const QMap<QString, QByteArray> before = folderContents(out);

    const ReleaseResult result
        = WriteRelease({ package(QStringLiteral("quaxel_1.0.9.2_amd64.deb"), "newer"), m_key, out });

    QVERIFY(!result.error.isEmpty());
    QVERIFY2(result.error.contains(QStringLiteral("unchanged")), qPrintable(result.error));
    // The previous pair as it was, the folder in the way untouched, no temporary file.
    QCOMPARE(folderContents(out), before);

    // Once the way is clear, the next run replaces both.
    QVERIFY(QDir(obstacle).removeRecursively());
    QCOMPARE(
        WriteRelease({ package(QStringLiteral("quaxel_1.0.9.2_amd64.deb"), "newer"), m_key, out }).error, QString());
    QCOMPARE(readFile(out + QStringLiteral("/quaxel_amd64.deb")), QByteArray("newer"));
    QVERIFY(readFile(out + QStringLiteral("/quaxel.ini")).contains("Version=1092\r\n"));
    QCOMPARE(
        folderContents(out).keys(), QStringList({ QStringLiteral("quaxel.ini"), QStringLiteral("quaxel_amd64.deb") }));
}

void TestRelease::aFullDiskLeavesThePreviousRelease_data()
{
    QTest::addColumn<int>("newSize"); // bytes of the new package
    QTest::addColumn<int>("freePages"); // left free after the first release

    const int page = int(::sysconf(_SC_PAGESIZE));
    QTest::newRow("disk full") << 4000 << 0;
    QTest::newRow("the new package does not fit") << 40000 << 2;
    // The new package fills the free pages exactly; its version file finds none.
    QTest::newRow("only the version file does not fit") << 2 * page << 2;
}

void TestRelease::aFullDiskLeavesThePreviousRelease()
{
    if (!PrivateMounts::inChild())
        return PrivateMounts::runChild();
    QFETCH(int, newSize);
    QFETCH(int, freePages);
    const QString out = m_dir.filePath(QStringLiteral("area"));
    QVERIFY(QDir().mkpath(out));
    PrivateMounts::Tmpfs disk(out, "size=64k");
    if (!disk.isMounted())
        QSKIP("cannot mount a tmpfs in the private mount namespace");

    const QByteArray first = PackageBytes.left(4000);
    QCOMPARE(WriteRelease({ package(QStringLiteral("quaxel_1.0.9.1_amd64.deb"), first), m_key, out }).error, QString());
    const QByteArray firstIni = readFile(out + QStringLiteral("/quaxel.ini"));
    PrivateMounts::fill(out + QStringLiteral("/filler"), freePages);
    if (QTest::currentTestFailed())
        return;

    const ReleaseResult result
        = WriteRelease({ package(QStringLiteral("quaxel_1.0.9.2_amd64.deb"), QByteArray(newSize, 'n')), m_key, out });
    QVERIFY(!result.error.isEmpty());
    // The first release stays whole: nothing cut short, no empty version file.
    QCOMPARE(readFile(out + QStringLiteral("/quaxel.ini")), firstIni);
    QCOMPARE(readFile(out + QStringLiteral("/quaxel_amd64.deb")), first);
    QStringList files = QDir(out).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    QCOMPARE(files,
        QStringList({ QStringLiteral("filler"), QStringLiteral("quaxel.ini"), QStringLiteral("quaxel_amd64.deb") }));
}

void TestRelease::toolWritesTheReleaseAndNamesItsKey()
{
    const QString keyPath = m_dir.filePath(QStringLiteral("maker.pem"));
    QVERIFY(writeFile(keyPath, m_key));
    const QString out = m_dir.filePath(QStringLiteral("area"));
    const QString deb = package(QStringLiteral("quaxel_1.0.9.1_amd64.deb"));

    QProcess tool;
    tool.start(QStringLiteral(RELEASE_TOOL), { QStringLiteral("--key"), keyPath, QStringLiteral("--out"), out, deb });
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(tool.readAllStandardOutput().contains("public key:   " + Signature::publicKeyOf(m_key).toBase64()));
    QCOMPARE(readFile(out + QStringLiteral("/quaxel_amd64.deb")), PackageBytes);
    QVERIFY(readFile(out + QStringLiteral("/quaxel.ini")).startsWith("[KUZO]\r\nVersion=1091\r\n"));

    tool.start(QStringLiteral(RELEASE_TOOL), { QStringLiteral("--key"), keyPath, deb });
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 2);

    tool.start(QStringLiteral(RELEASE_TOOL),
        { QStringLiteral("--key"), m_dir.filePath(QStringLiteral("none.pem")), QStringLiteral("--out"), out, deb });
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY(tool.readAllStandardError().contains("cannot read the key"));
}

QTEST_GUILESS_MAIN(TestRelease)
#include "tst_release.moc"
