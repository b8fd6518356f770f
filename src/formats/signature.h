#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 signatures of files handed out for installation. The maker signs a program
// file with a private key that never leaves the maker; the program only holds the
// public half and installs nothing whose signature does not verify against it.
//
// Keys and signatures travel as raw bytes (public key 32, signature 64) in base64;
// private keys as PEM text (PKCS#8, as `openssl genpkey -algorithm ed25519` writes it).
// All cryptography is OpenSSL's.

namespace Signature {

constexpr int PublicKeySize = 32;
constexpr int SignatureSize = 64;

// True exactly when signature is a valid Ed25519 signature of message under publicKey.
// Wrong sizes, a malformed key or any failure inside give false.
bool verify(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);

// Reads the file whole (at most maxSize bytes; a larger file gives false) and verifies
// its bytes. A missing or unreadable file gives false.
bool verifyFile(
    const QString &path, const QByteArray &signature, const QByteArray &publicKey, qint64 maxSize = 256 * 1024 * 1024);

// Base64 of exactly the given number of bytes, strictly decoded (no stray characters,
// surrounding blanks allowed); an empty array on any error.
QByteArray decodeBase64(const QByteArray &text, int expectedSize);

// The maker's side: the signature of message under the PEM private key; empty when the
// key is not an Ed25519 private key.
QByteArray sign(const QByteArray &message, const QByteArray &privateKeyPem);

// The raw public key that belongs to a PEM private key; empty when it is none.
QByteArray publicKeyOf(const QByteArray &privateKeyPem);

// What the maker signs for a release, and what the program checks before it offers the
// release for installation: the announced version (the number the program compares and
// the text it shows) bound to the package's bytes, so that the signature of an older
// release cannot be carried over into a version file announcing it as newer. The
// message is, byte for byte:
//
//   "Quaxel release\n"
//   "Version=" <versionNumber in decimal> "\n"
//   "NewVersion=" <byte length of the UTF-8 text in decimal> ":" <the text in UTF-8> "\n"
//   <the package's bytes>
//
// The length makes the end of the text unambiguous whatever it holds.
QByteArray releaseMessage(qint64 versionNumber, const QString &newVersion, const QByteArray &packageBytes);

// Reads the package file whole (at most maxSize bytes; a larger file gives false) and
// verifies signature over releaseMessage() of the announced version and those bytes.
bool verifyRelease(const QString &path, qint64 versionNumber, const QString &newVersion, const QByteArray &signature,
    const QByteArray &publicKey, qint64 maxSize);

// A fresh private key as PEM text (for tests and for a maker setting up).
QByteArray generatePrivateKeyPem();

} // namespace Signature
