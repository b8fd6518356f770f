#pragma once

#include <quaxel_version.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Where the internet update looks, whom it trusts and what it may touch. The defaults
// are the product's; the program's own tests put a loopback server, its certificate, a
// key of their own and fakes for the system in their place.

// The public half of the key the maker signs releases with (raw Ed25519, base64), set
// in the build (QUAXEL_UPDATE_PUBLIC_KEY in the top CMakeLists.txt). The private half
// never leaves the maker.
inline constexpr char ProductUpdatePublicKey[] = QUAXEL_UPDATE_PUBLIC_KEY;

// How a package's handover to the desktop's software installer went.
enum class InstallerStart {
    // xdg-open reported that the installer started (exit code 0), or still waits for it
    // when its wait ends: the installer reads the file later, so it must stay.
    Started,
    // The desktop names no program for Debian packages: nothing was opened.
    NoInstaller,
    // The desktop names one, but it could not be started: xdg-open failed (an exit code,
    // a crash; a stale entry for the installer) or, without xdg-utils, Qt found no
    // opener. Also a file that is no package, which is not handed over at all.
    Failed,
};

// Hands a verified package (a file ending in ".deb") to the desktop's software
// installer: the program registered for Debian packages (xdg-mime), opened as a browser
// opens a downloaded package (xdg-open). Both tools are waited for as desktoptool.h
// says: the windows paint, take no keys or clicks, and the program's end ends the wait
// (while xdg-mime asks: NoInstaller, nothing opened; while xdg-open runs: Started, the
// installer may be on its way).
InstallerStart HandToSoftwareInstaller(const QString &packagePath);

// The maker's web server, whose download area holds the updates: the host of the
// program's home page ("https://www.kuzo-software.de").
QString ProductUpdateServer();
// The player's own folder for downloaded packages (in the user's cache folder). Each
// download gets a folder of its own there, so that the package keeps its name.
QString UpdatePackageFolder();
// Removes what earlier updates left in folder (the packages handed to the installer,
// or whose handover failed) once it is older than maxAgeMs: the installer has long
// read it by then.
void RemoveOldUpdatePackages(const QString &folder, qint64 maxAgeMs = 24LL * 60 * 60 * 1000);
// Milliseconds since the system started, as the temporary file names carry them.
quint32 SystemTickCount();
// The system's connection test.
bool SystemInternetConnected();
// The edition test of the running program.
bool RunningMorvelEdition();

struct UpdateSettings
{
    QString server = ProductUpdateServer();
    QByteArray publicKey = QByteArray::fromBase64(ProductUpdatePublicKey);
    QList<QByteArray> caCertificates; // PEM texts; empty: the system's certificates
    int transferTimeoutMs = 15000; // no byte arrived for so long: the fetch fails
    int versionDeadlineMs = 60 * 1000; // the whole fetch of the version file
    int packageDeadlineMs = 30 * 60 * 1000; // the whole fetch of the package
    qint64 maxVersionFileSize = 64 * 1024;
    qint64 maxPackageSize = 256 * 1024 * 1024;
    // The package fetched is <server>/downloads/<category>/<packageName>_<architecture>.deb.
    QString packageName = QStringLiteral(QUAXEL_PACKAGE_NAME);
    QString architecture = QStringLiteral(QUAXEL_PACKAGE_ARCH);
    QString packageFolder = UpdatePackageFolder();

    std::function<bool()> internetConnected = &SystemInternetConnected;
    std::function<bool()> morvelEdition = &RunningMorvelEdition;
    std::function<quint32()> tickCount = &SystemTickCount;
    std::function<InstallerStart(const QString &)> handToInstaller = &HandToSoftwareInstaller;
};
