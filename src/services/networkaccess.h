#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// What only the network features need (Qt Network with OpenSSL, the system's proxy and
// Kerberos libraries, the reachability backend) lives in a module that is loaded when
// one of those features is first used: the update, the logo's web page, the mail
// button. A start that never goes online neither loads nor relocates any of it.
//
// The module implements NetworkAccess; the program reaches it only through the
// functions of download.h and internet.h and through VerifyDownloadedRelease below,
// each of which has an answer of its own for a missing module.

struct DownloadOptions
{
    int transferTimeoutMs = 15000;
    qint64 maxSize = 256 * 1024 * 1024;
    QList<QByteArray> caCertificates; // PEM texts; empty: the system's authorities
    int deadlineMs = 10 * 60 * 1000; // the whole transfer; 0: none
};

// The binding statuses of a transfer, numbered as the update's progress callback knows them.
enum class DownloadStatus { FindingResource = 1, Connecting = 2, BeginDownloadData = 4, DownloadingData = 5 };

enum class DownloadResult { Fetched, FileExists, FileError, NotHttps, Aborted, TimedOut, TooLarge, HttpError, Failed };

// Answers true to go on, false to abort. maximum is 0 while the length is unknown.
using DownloadProgress = std::function<bool(DownloadStatus status, qint64 progress, qint64 maximum)>;

enum class NetworkReachability { Online, Offline, Unknown };

class NetworkAccess
{
public:
    virtual ~NetworkAccess() = default;

    // One transfer, as FileDownload::fetch describes it; errorString gets the network
    // layer's words for what went wrong.
    virtual DownloadResult fetch(const QUrl &url, const QString &path, const DownloadOptions &options,
        const DownloadProgress &progress, QString *errorString)
        = 0;

    // The system's own view of the connection, when it has one.
    virtual NetworkReachability reachability() = 0;

    // Whether the package file at path is the release the version file announced, as
    // Signature::verifyRelease checks it; signatureBase64 is the version file's text.
    virtual bool verifyRelease(const QString &path, qint64 versionNumber, const QString &newVersion,
        const QByteArray &signatureBase64, const QByteArray &publicKey, qint64 maxSize)
        = 0;
};

#define QuaxelNetworkAccess_iid "de.kuzo_software.Quaxel.NetworkAccess/1"
Q_DECLARE_INTERFACE(NetworkAccess, QuaxelNetworkAccess_iid)

// The module, loaded at the first call and kept for the rest of the run; null when it
// cannot be loaded (missing, or built for another program), and null again at every
// later call then, without another try.
NetworkAccess *LoadedNetworkAccess();

// Where the module is looked for, in this order, for a program in programFolder: beside
// the installed program (the library folder next to its own), and, for a program that
// runs inside the build tree it was built in, that build's module. Nothing that comes
// from outside the program (no environment, no working folder) can add a place.
QStringList NetworkModuleCandidates(const QString &programFolder);

// Verifies a downloaded release through the module; false when it cannot be loaded, so
// that nothing unchecked is ever offered for installation.
bool VerifyDownloadedRelease(const QString &path, qint64 versionNumber, const QString &newVersion,
    const QByteArray &signatureBase64, const QByteArray &publicKey, qint64 maxSize);
