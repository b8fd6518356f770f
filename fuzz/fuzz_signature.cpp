// A signature as the version file gives it: base64 text, strictly decoded, then checked
// against the file it is said to sign. Input: the signature's text, a line feed, the
// signed file's bytes.

#include "fuzzcheck.h"

#include "formats/signature.h"

namespace {

// One key and one signed file for the whole run: signing is the maker's side, and
// parsing its PEM key for every input would leave little time for the reader.
struct Signed
{
    QByteArray privatePem = Signature::generatePrivateKeyPem();
    QByteArray publicKey = Signature::publicKeyOf(privatePem);
    QByteArray message = QByteArrayLiteral("Quaxel 1.0.9.1");
    QByteArray good = Signature::sign(message, privatePem);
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
    static const Signed known;
    static const bool knownVerifies = known.publicKey.size() == Signature::PublicKeySize
        && Signature::verify(known.message, known.good, known.publicKey);
    FUZZ_CHECK(knownVerifies);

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

    // The decoded text verifies only as the maker's signature of the maker's file, and
    // the same bytes as a key of their own verify nothing the maker signed.
    const QByteArray signature = Signature::decodeBase64(text, Signature::SignatureSize);
    const bool genuine = message == known.message && signature == known.good;
    FUZZ_CHECK(Signature::verify(message, signature, known.publicKey) == genuine);
    FUZZ_CHECK(!Signature::verify(known.message, signature, known.publicKey) || signature == known.good);
    const QByteArray foreignKey = Signature::decodeBase64(text, Signature::PublicKeySize);
    FUZZ_CHECK(foreignKey == known.publicKey || !Signature::verify(known.message, known.good, foreignKey));
    return 0;
}
