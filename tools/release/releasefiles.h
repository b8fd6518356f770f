#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The maker's side of the internet update. For one release the download area holds
// two files side by side: the program file, under the name the installed program has,
// and a small version file named after the program in lower case with ".ini":
//
//   [KUZO]
//   Version=1091              the four version numbers written together
//   NewVersion=1.0.9.1        the version as the player reads it
//   Signature=<base64>        Ed25519 signature of the program file's bytes
//
// The program installs nothing whose signature does not verify against the public
// key built into it, so the private key never leaves the maker.

// "1.0.9.1" → 1091. Each of the four numbers must be a single digit: the program
// compares the numbers written together, so 1.0.10.0 would read as 10100.
std::optional<int> VersionNumberOf(const QString &version);

// The version file's text, lines ending in "\r\n".
QByteArray VersionFileText(int versionNumber, const QString &newVersion, const QByteArray &signature);

struct ReleaseRequest
{
    QString programPath; // the program file as it will be installed
    QString version; // "1.0.9.1"
    QByteArray privateKeyPem; // the maker's Ed25519 key
    QString outputDir; // the download area's folder for the program's category
};

struct ReleaseResult
{
    QString error; // empty on success; otherwise what went wrong, for the maker
    QString programFile;
    QString versionFile;
    QByteArray publicKey; // the public half of the key used, raw
};

// Signs the program file, copies it into the output folder and writes the version
// file beside it; both are replaced atomically. Before it reports success it checks
// the copied bytes against the signature it wrote.
ReleaseResult WriteRelease(const ReleaseRequest &request);
