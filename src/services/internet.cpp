#include "internet.h"

#include "core/routetable.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkInformation>

namespace {

QByteArray ReadProcFile(const char *path)
{
    QFile file(QString::fromLatin1(path));
    // Files under /proc report a size of 0; readAll reads them to their end anyway.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loads the reachability backend once; Qt keeps it for the rest of the program.
QNetworkInformation *Reachability()
{
    static const bool loaded = QCoreApplication::instance()
        && QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    return loaded ? QNetworkInformation::instance() : nullptr;
}

} // namespace

bool IsInternetConnected()
{
    if (QNetworkInformation *info = Reachability()) {
        switch (info->reachability()) {
        case QNetworkInformation::Reachability::Online:
            return true;
        case QNetworkInformation::Reachability::Disconnected:
        case QNetworkInformation::Reachability::Local:
        case QNetworkInformation::Reachability::Site:
            return false;
        case QNetworkInformation::Reachability::Unknown:
            break;
        }
    }
    return HasDefaultRoute(ReadProcFile("/proc/net/route"), ReadProcFile("/proc/net/ipv6_route"));
}
