#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The maker's side of the internet update. For one release the download area holds,
// side by side, the game's Debian package of each architecture under a name without
// version ("quaxel_amd64.deb"), and one small version file named after the package
// ("quaxel.ini"):
//
//   [KUZO]
//   Version=1091              the four version numbers written together
//   NewVersion=1.0.9.1        the version as the player reads it
//   Signature_amd64=<base64>  Ed25519 signature of Signature::releaseMessage(1091,
//                             "1.0.9.1", the bytes of quaxel_amd64.deb)
//
// One signature line per architecture: a release for a second architecture of the same
// version keeps the lines already there. The program installs nothing whose signature
// does not verify against the public key built into it, so the private key never
// leaves the maker.

// "1.0.9.1" → 1091. Each of the four numbers must be a single digit: the program
// compares the numbers written together, so 1.0.10.0 would read as 10100.
std::optional<int> VersionNumberOf(const QString &version);

// What a package's file name says, as CPack names it: "<name>_<version>_<arch>.deb".
struct PackageName
{
    QString name; // "quaxel"
    QString version; // "1.0.9.1"
    QString architecture; // "amd64"
};
std::optional<PackageName> ParsePackageFileName(const QString &fileName);

// The version file's text, lines ending in "\r\n". signatureLines are whole lines
// ("Signature_amd64=...") in the order given.
QByteArray VersionFileText(int versionNumber, const QString &newVersion, const QList<QByteArray> &signatureLines);

struct ReleaseRequest
{
    QString packagePath; // the package CPack built: quaxel_1.0.9.1_amd64.deb
    QByteArray privateKeyPem; // the maker's Ed25519 key
    QString outputDir; // the download area's folder for the program's category
};

struct ReleaseResult
{
    QString error; // empty on success; otherwise what went wrong, for the maker
    QString packageFile; // where the package was put: <out>/quaxel_amd64.deb
    QString versionFile; // <out>/quaxel.ini
    QByteArray publicKey; // the public half of the key used, raw
};

// Signs the package for the version its name carries, puts it into the output folder
// under its name without version and writes the version file beside it. Both files
// are replaced, or neither: they are written under hidden temporary names beside their
// own (".quaxel_amd64.deb.new", ".quaxel.ini.new"), checked against the signature as
// written, and renamed into place only once both are wholly on disk, the package
// first and the version file last. Until the version file is in place the old package
// is kept as ".quaxel_amd64.deb.old"; any failure puts it back, so the folder holds
// the old pair as it was and no temporary file.
ReleaseResult WriteRelease(const ReleaseRequest &request);
