#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <functional>

// Where the internet update looks, whom it trusts and what it may touch. The defaults
// are the product's; the program's own tests put a loopback server, its certificate, a
// key of their own and fakes for the system in their place.

// The public half of the key the maker signs program files with (raw Ed25519, base64).
// The private half never leaves the maker.
inline constexpr char ProductUpdatePublicKey[] = "YdEYR+DsvJVQIlbUS+OCxtOCUdP0U9Mym3LAbJEHOTI=";

// How a verified download was handed to the system.
enum class InstallStart {
    NotStarted,
    StartedDirectly, // a program of its own, already running: its file may go
    HandedToInstaller, // a package, read by the installer later: its file must stay
};

// A package (.deb) goes to the desktop's software installer; anything else is made
// executable for its owner only and started directly, without arguments or shell.
InstallStart StartInstallation(const QString &path);

// The maker's web server, whose download area holds the updates: the host of the
// program's home page ("https://www.kuzo-software.de").
QString ProductUpdateServer();
// Milliseconds since the system started, as the temporary file names carry them.
quint32 SystemTickCount();
// The system's connection test.
bool SystemInternetConnected();
// The edition test of the running program.
bool RunningMorvelEdition();
// The running program's file name as on disk ("Quaxel"), as the download area names it.
QString RunningProgramFileName();

struct UpdateSettings
{
    QString server = ProductUpdateServer();
    QByteArray publicKey = QByteArray::fromBase64(ProductUpdatePublicKey);
    QList<QSslCertificate> caCertificates; // empty: the system's certificates
    int transferTimeoutMs = 15000;
    qint64 maxVersionFileSize = 64 * 1024;
    qint64 maxProgramSize = 256 * 1024 * 1024;

    std::function<bool()> internetConnected = &SystemInternetConnected;
    std::function<bool()> morvelEdition = &RunningMorvelEdition;
    std::function<quint32()> tickCount = &SystemTickCount;
    std::function<QString()> programFileName = &RunningProgramFileName;
    std::function<InstallStart(const QString &)> startInstallation = &StartInstallation;
};
