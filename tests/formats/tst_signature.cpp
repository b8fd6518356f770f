#include "formats/signature.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The first bytes of a package, a NUL and a high byte among them.
QByteArray PackageStart()
{
    static const char start[] = "!<arch>\ndebian-binary\0\xff";
    return QByteArray(start, sizeof start - 1);
}

// The first test vector of RFC 8032 (an empty message).
const QByteArray VectorSeed = QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
const QByteArray VectorPublic = QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
const QByteArray VectorSignature = QByteArray::fromHex(
    "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24"
    "655141438e7a100b");

// PKCS#8 wrapping of a raw Ed25519 seed, as PEM.
QByteArray pemOfSeed(const QByteArray &seed)
{
    const QByteArray der = QByteArray::fromHex("302e020100300506032b657004220420") + seed;
    return "-----BEGIN PRIVATE KEY-----\n" + der.toBase64() + "\n-----END PRIVATE KEY-----\n";
}

QByteArray flipped(QByteArray data, int index)
{
    data[index] = char(data[index] ^ 0x01);
    return data;
}

} // namespace

class TestSignature : public QObject
{
    Q_OBJECT

private slots:
    void knownVectorVerifiesAndSigns();
    void verification_data();
    void verification();
    void filesAreVerifiedWholeAndWithinTheirCap();
    void base64IsDecodedStrictly_data();
    void base64IsDecodedStrictly();
    void keysThatAreNotEd25519SignNothing();
    void aReleaseSignatureBindsTheAnnouncedVersionToTheBytes_data();
    void aReleaseSignatureBindsTheAnnouncedVersionToTheBytes();
};

void TestSignature::knownVectorVerifiesAndSigns()
{
    QVERIFY(Signature::verify({}, VectorSignature, VectorPublic));
    QCOMPARE(Signature::sign({}, pemOfSeed(VectorSeed)).toHex(), VectorSignature.toHex());
    QCOMPARE(Signature::publicKeyOf(pemOfSeed(VectorSeed)).toHex(), VectorPublic.toHex());
}

void TestSignature::verification_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QByteArray>("publicKey");
    QTest::addColumn<bool>("valid");

    const QByteArray pem = Signature::generatePrivateKeyPem();
    const QByteArray other = Signature::generatePrivateKeyPem();
    QVERIFY(!pem.isEmpty() && pem != other);
    const QByteArray key = Signature::publicKeyOf(pem);
    const QByteArray message("Quaxel 1.0.9.1\0binary\x7f", 22);
    const QByteArray good = Signature::sign(message, pem);
    QCOMPARE(good.size(), Signature::SignatureSize);

    QTest::newRow("signed by the key") << message << good << key << true;
    QTest::newRow("one bit of the file changed") << flipped(message, 3) << good << key << false;
    QTest::newRow("a byte appended") << message + '\0' << good << key << false;
    QTest::newRow("file cut short") << message.left(21) << good << key << false;
    QTest::newRow("one bit of the signature changed") << message << flipped(good, 40) << key << false;
    QTest::newRow("signed by another key") << message << Signature::sign(message, other) << key << false;
    QTest::newRow("signature too short") << message << good.left(63) << key << false;
    QTest::newRow("signature too long") << message << good + 'x' << key << false;
    QTest::newRow("no signature") << message << QByteArray() << key << false;
    QTest::newRow("all-zero signature") << message << QByteArray(64, '\0') << key << false;
    QTest::newRow("key too short") << message << good << key.left(31) << false;
    QTest::newRow("no key") << message << good << QByteArray() << false;
}

void TestSignature::verification()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, signature);
    QFETCH(QByteArray, publicKey);
    QFETCH(bool, valid);
    QCOMPARE(Signature::verify(message, signature, publicKey), valid);
}

void TestSignature::filesAreVerifiedWholeAndWithinTheirCap()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quaxel"));
    const QByteArray content(100'000, 'q');
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    const QByteArray pem = Signature::generatePrivateKeyPem();
    const QByteArray key = Signature::publicKeyOf(pem);
    const QByteArray signature = Signature::sign(content, pem);

    QVERIFY(Signature::verifyFile(path, signature, key));
    QVERIFY(Signature::verifyFile(path, signature, key, content.size()));
    QVERIFY2(!Signature::verifyFile(path, signature, key, content.size() - 1), "a file over the cap counts");
    QVERIFY(!Signature::verifyFile(dir.filePath(QStringLiteral("missing")), signature, key));
    QVERIFY2(!Signature::verifyFile(dir.path(), signature, key), "a folder counts as a file");
}

void TestSignature::base64IsDecodedStrictly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray raw = QByteArray::fromHex("000102ff");
    QTest::newRow("exact") << QByteArray("AAEC/w==") << 4 << raw;
    QTest::newRow("blanks around") << QByteArray("  AAEC/w==\r\n") << 4 << raw;
    QTest::newRow("wrong length") << QByteArray("AAEC/w==") << 5 << QByteArray();
    QTest::newRow("stray character") << QByteArray("AAE*C/w==") << 4 << QByteArray();
    QTest::newRow("blank inside") << QByteArray("AAEC /w==") << 4 << QByteArray();
    QTest::newRow("empty") << QByteArray() << 4 << QByteArray();
}

void TestSignature::base64IsDecodedStrictly()
{
    QFETCH(QByteArray, text);
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    QCOMPARE(Signature::decodeBase64(text, size), expected);
}

void TestSignature::keysThatAreNotEd25519SignNothing()
{
    QVERIFY(Signature::sign("x", QByteArray()).isEmpty());
    QVERIFY(Signature::sign("x", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n").isEmpty());
    // An X25519 key is a valid PEM private key of the same size, but not for signing.
    const QByteArray x25519 = "-----BEGIN PRIVATE KEY-----\n"
        + QByteArray::fromHex("302e020100300506032b656e04220420" + VectorSeed.toHex()).toBase64()
        + "\n-----END PRIVATE KEY-----\n";
    QVERIFY(Signature::sign("x", x25519).isEmpty());
    QVERIFY(Signature::publicKeyOf(x25519).isEmpty());
}

void TestSignature::aReleaseSignatureBindsTheAnnouncedVersionToTheBytes_data()
{
    QTest::addColumn<qint64>("version");
    QTest::addColumn<QString>("newVersion");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    // Signed: 1.0.9.1 with these bytes.
    const QByteArray bytes = PackageStart();
    QTest::newRow("as signed") << qint64(1091) << "1.0.9.1" << bytes << true;
    QTest::newRow("announced as a higher number") << qint64(1099) << "1.0.9.1" << bytes << false;
    QTest::newRow("announced under another name") << qint64(1091) << "1.0.9.9" << bytes << false;
    QTest::newRow("other bytes") << qint64(1091) << "1.0.9.1" << flipped(bytes, 0) << false;
    // The text's length keeps its end apart from the package's start.
    QTest::newRow("a byte moved from the package into the text") << qint64(1091) << "1.0.9.1!" << bytes.mid(1) << false;
}

void TestSignature::aReleaseSignatureBindsTheAnnouncedVersionToTheBytes()
{
    QFETCH(qint64, version);
    QFETCH(QString, newVersion);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);

    const QByteArray pem = Signature::generatePrivateKeyPem();
    const QByteArray original = PackageStart();
    const QByteArray signature
        = Signature::sign(Signature::releaseMessage(1091, QStringLiteral("1.0.9.1"), original), pem);
    QCOMPARE(Signature::releaseMessage(1091, QStringLiteral("1.0.9.1"), original),
        QByteArray("Quaxel release\nVersion=1091\nNewVersion=7:1.0.9.1\n") + original);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("quaxel_amd64.deb"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    const QByteArray key = Signature::publicKeyOf(pem);
    QCOMPARE(Signature::verifyRelease(path, version, newVersion, signature, key, 1024), valid);
    QVERIFY2(!Signature::verifyRelease(path, version, newVersion, signature, key, bytes.size() - 1),
        "a file over the cap counts");
}

QTEST_GUILESS_MAIN(TestSignature)
#include "tst_signature.moc"
