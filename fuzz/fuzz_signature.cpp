// A signature as the version file gives it: base64 text, strictly decoded, then checked
// against the file it is said to sign. Input: the signature's text, a line feed, the
// signed file's bytes.

#include "fuzzcheck.h"

#include "services/signature.h"

namespace {

struct Key
{
    QByteArray privatePem = Signature::generatePrivateKeyPem();
    QByteArray publicKey = Signature::publicKeyOf(privatePem);
};

bool IsBase64Text(const QByteArray &text)
{
    for (const char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
            || c == '/' || c == '=';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const Key key;
    FUZZ_CHECK(key.publicKey.size() == Signature::PublicKeySize);

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QByteArray text = lineEnd < 0 ? input : input.left(lineEnd);
    const QByteArray message = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);

    for (const int expected : { Signature::SignatureSize, Signature::PublicKeySize }) {
        const QByteArray decoded = Signature::decodeBase64(text, expected);
        FUZZ_CHECK(decoded.isEmpty() || decoded.size() == expected);
        if (!decoded.isEmpty())
            FUZZ_CHECK(IsBase64Text(text.trimmed()));
    }

    // The maker's signature of the message verifies, a changed one does not, and the
    // decoded text verifies only when it is the maker's signature itself.
    const QByteArray good = Signature::sign(message, key.privatePem);
    FUZZ_CHECK(Signature::verify(message, good, key.publicKey));
    QByteArray changed = good;
    changed[qsizetype(size % Signature::SignatureSize)] ^= 0x01;
    FUZZ_CHECK(!Signature::verify(message, changed, key.publicKey));
    const QByteArray signature = Signature::decodeBase64(text, Signature::SignatureSize);
    FUZZ_CHECK(!Signature::verify(message, signature, key.publicKey) || signature == good);
    // The same bytes as a key of their own verify nothing the maker signed.
    const QByteArray foreignKey = Signature::decodeBase64(text, Signature::PublicKeySize);
    FUZZ_CHECK(foreignKey == key.publicKey || !Signature::verify(message, good, foreignKey));
    return 0;
}
