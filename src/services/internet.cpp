#include "internet.h"

#include "core/routetable.h"
#include "services/networkaccess.h"

#include <QFile>

namespace {

QByteArray ReadProcFile(const char *path)
{
    QFile file(QString::fromLatin1(path));
    // Files under /proc report a size of 0; readAll reads them to their end anyway.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool IsInternetConnected()
{
    if (NetworkAccess *network = LoadedNetworkAccess()) {
        switch (network->reachability()) {
        case NetworkReachability::Online:
            return true;
        case NetworkReachability::Offline:
            return false;
        case NetworkReachability::Unknown:
            break;
        }
    }
    return HasDefaultRoute(ReadProcFile("/proc/net/route"), ReadProcFile("/proc/net/ipv6_route"));
}
