/*
 * Wraps OpenSSL's Ed25519 calls behind QByteArray interfaces. Every OpenSSL handle is held in a
 * unique_ptr with a matching deleter, so each early return frees it. verifyFile and verifyRelease
 * read the file through readWhole and then call verify. verifyRelease first prefixes the bytes
 * with releaseMessage's header. sign and publicKeyOf read the PEM key through readPrivateKey, and
 * generatePrivateKeyPem makes such a PEM.
 */
#include "signature.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <optional>

namespace {

struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree
{
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
struct PkeyCtxFree
{
    void operator()(EVP_PKEY_CTX *ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// Returns an empty pointer for an empty PEM, unreadable text, or a key of any type other than
// Ed25519, such as an RSA key.
Pkey readPrivateKey(const QByteArray &pem)
{
    if (pem.isEmpty())
        return {};
    // The memory BIO reads the PEM bytes in place, so pem must outlive bio, which it does within
    // this function.
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return {};
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return {};
    return key;
}

// The file's bytes, or nothing when it cannot be read whole or holds more than maxSize.
std::optional<QByteArray> readWhole(const QString &path, qint64 maxSize)
{
    QFile file(path);
    // The size check here refuses a large file before it is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxSize)
        return std::nullopt;
    // Reading maxSize + 1 bytes catches a file that grew after the size check.
    QByteArray content = file.read(maxSize + 1);
    if (content.size() > maxSize || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

} // namespace

namespace Signature {

bool verify(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    // Sizes are checked before any key is built, so a 31-byte key or a 63-byte signature fails at
    // once.
    if (signature.size() != SignatureSize || publicKey.size() != PublicKeySize)
        return false;
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), size_t(publicKey.size())));
    MdCtx ctx(EVP_MD_CTX_new());
    if (!key || !ctx)
        return false;
    // Ed25519 hashes internally: no digest is named, and the message goes in whole.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // EVP_DigestVerify gives 0 for a wrong signature and a negative value for an error, so only 1
    // counts as valid.
    return EVP_DigestVerify(
               ctx.get(), bytes(signature), size_t(signature.size()), bytes(message), size_t(message.size()))
        == 1;
}

bool verifyFile(const QString &path, const QByteArray &signature, const QByteArray &publicKey, qint64 maxSize)
{
    const auto content = readWhole(path, maxSize);
    return content && verify(*content, signature, publicKey);
}

QByteArray releaseMessage(qint64 versionNumber, const QString &newVersion, const QByteArray &packageBytes)
{
    const QByteArray text = newVersion.toUtf8();
    // Example: versionNumber 12 and newVersion "2.0" give "Quaxel
    // release\nVersion=12\nNewVersion=3:2.0\n" followed by the package bytes.
    const QByteArray header = "Quaxel release\nVersion=" + QByteArray::number(versionNumber)
        + "\nNewVersion=" + QByteArray::number(text.size()) + ':' + text + '\n';
    QByteArray message;
    message.reserve(header.size() + packageBytes.size());
    message += header;
    message += packageBytes;
    return message;
}

bool verifyRelease(const QString &path, qint64 versionNumber, const QString &newVersion, const QByteArray &signature,
    const QByteArray &publicKey, qint64 maxSize)
{
    const auto content = readWhole(path, maxSize);
    return content && verify(releaseMessage(versionNumber, newVersion, *content), signature, publicKey);
}

QByteArray decodeBase64(const QByteArray &text, int expectedSize)
{
    // trimmed removes surrounding blanks, and AbortOnBase64DecodingErrors refuses any other stray
    // character.
    const auto result = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // A decode that succeeds with the wrong length also gives an empty array, for example 31 bytes
    // where 32 are expected.
    if (!result || result.decoded.size() != expectedSize)
        return {};
    return result.decoded;
}

QByteArray sign(const QByteArray &message, const QByteArray &privateKeyPem)
{
    Pkey key = readPrivateKey(privateKeyPem);
    MdCtx ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    QByteArray signature(SignatureSize, '\0');
    // length goes in as the buffer size and comes back as the bytes written; anything other than
    // 64 is refused.
    size_t length = size_t(signature.size());
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &length, bytes(message),
            size_t(message.size()))
            != 1
        || length != size_t(SignatureSize))
        return {};
    return signature;
}

QByteArray publicKeyOf(const QByteArray &privateKeyPem)
{
    Pkey key = readPrivateKey(privateKeyPem);
    if (!key)
        return {};
    QByteArray publicKey(PublicKeySize, '\0');
    size_t length = size_t(publicKey.size());
    // The same in and out length rule as in sign, with 32 bytes.
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char *>(publicKey.data()), &length) != 1
        || length != size_t(PublicKeySize))
        return {};
    return publicKey;
}

QByteArray generatePrivateKeyPem()
{
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY *raw = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
        return {};
    // Pkey takes ownership of the generated key, so it is freed on the PEM failure path as well.
    Pkey key(raw);
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char *data = nullptr;
    // data points into the BIO's own buffer. The QByteArray copies it before bio is freed at the
    // return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, int(size));
}

} // namespace Signature
