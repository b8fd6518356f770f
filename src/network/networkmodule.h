#pragma once

#include "services/networkaccess.h"

#include <QObject>

// The network module's entry: everything the program does online, behind the
// NetworkAccess interface that the program loads it by.
class NetworkModule : public QObject, public NetworkAccess
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuaxelNetworkAccess_iid)
    Q_INTERFACES(NetworkAccess)

public:
    DownloadResult fetch(const QUrl &url, const QString &path, const DownloadOptions &options,
        const DownloadProgress &progress, QString *errorString) override;
    NetworkReachability reachability() override;
    bool verifyRelease(const QString &path, qint64 versionNumber, const QString &newVersion,
        const QByteArray &signatureBase64, const QByteArray &publicKey, qint64 maxSize) override;
};
