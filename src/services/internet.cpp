#include "internet.h"

#include <QFile>

namespace {

// A default route in the kernel's table: destination 0 in the IPv4 table, ::/0 in the
// IPv6 one, other than through the loopback device.
bool HasDefaultRoute(const QString &table, int destinationColumn, const QByteArray &zero)
{
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() > destinationColumn && fields.at(destinationColumn) == zero && !fields.constLast().isEmpty()
            && fields.constLast() != "lo" && fields.constFirst() != "lo")
            return true;
    }
    return false;
}

} // namespace

bool IsInternetConnected()
{
    return HasDefaultRoute(QStringLiteral("/proc/net/route"), 1, "00000000")
        || HasDefaultRoute(QStringLiteral("/proc/net/ipv6_route"), 0, "00000000000000000000000000000000");
}
