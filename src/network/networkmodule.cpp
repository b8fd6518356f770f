/*
 * Implements the network module's three services by passing the work on: fetch hands the transfer
 * to FetchFile, reachability reads Qt's network information backend, and verifyRelease decodes a
 * base64 signature before Signature checks the release file against it.
 */
#include "networkmodule.h"

#include "transfer.h"

#include "formats/signature.h"

#include <QCoreApplication>
#include <QNetworkInformation>

DownloadResult NetworkModule::fetch(const QUrl &url, const QString &path, const DownloadOptions &options,
    const DownloadProgress &progress, QString *errorString)
{
    return FetchFile(url, path, options, progress, errorString);
}

NetworkReachability NetworkModule::reachability()
{
    // The backend is loaded once; Qt keeps it for the rest of the program.
    static const bool loaded = QCoreApplication::instance()
        && QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    // Without a loaded backend or its instance the answer is Unknown, not Offline.
    if (!loaded || !QNetworkInformation::instance())
        return NetworkReachability::Unknown;
    switch (QNetworkInformation::instance()->reachability()) {
    case QNetworkInformation::Reachability::Online:
        return NetworkReachability::Online;
    case QNetworkInformation::Reachability::Disconnected:
    // Local and Site count as offline, since only Online means the wider network is reachable.
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        return NetworkReachability::Offline;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return NetworkReachability::Unknown;
}

bool NetworkModule::verifyRelease(const QString &path, qint64 versionNumber, const QString &newVersion,
    const QByteArray &signatureBase64, const QByteArray &publicKey, qint64 maxSize)
{
    // The signature arrives as base64 text and is decoded against SignatureSize before
    // Signature::verifyRelease checks the file.
    const QByteArray signature = Signature::decodeBase64(signatureBase64, Signature::SignatureSize);
    return Signature::verifyRelease(path, versionNumber, newVersion, signature, publicKey, maxSize);
}
