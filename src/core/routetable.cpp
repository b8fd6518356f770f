/*
 * Scans the kernel's IPv4 and IPv6 route tables as text, line by line, for a default route that
 * passes the usable-route test; a route in either family is enough.
 */
#include "routetable.h"

#include <QList>

namespace {

// Route flags of the kernel (linux/route.h, linux/ipv6_route.h).
constexpr quint32 RouteUp = 0x0001;
constexpr quint32 RouteReject = 0x0200;

bool Usable(const QByteArray &flagsHex, const QByteArray &device)
{
    bool ok = false;
    const quint32 flags = flagsHex.toUInt(&ok, 16);
    // Flags that are not hexadecimal make the route unusable; "0003" (up, gateway) passes, while
    // "0201" fails on the reject bit.
    return ok && (flags & RouteUp) && !(flags & RouteReject) && device != "lo";
}

bool IsZeroHex(const QByteArray &text, qsizetype digits)
{
    if (text.size() != digits)
        return false;
    for (const char c : text) {
        if (c != '0')
            return false;
    }
    return true;
}

bool HasIpv4DefaultRoute(const QByteArray &table)
{
    const QList<QByteArray> lines = table.split('\n');
    for (const QByteArray &line : lines) {
        // simplified() folds the column padding into single spaces, so the split gives one field
        // per column; a default route has destination and mask 00000000.
        const QList<QByteArray> f = line.simplified().split(' ');
        // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
        if (f.size() < 8 || f.at(0) == "Iface")
            continue;
        if (IsZeroHex(f.at(1), 8) && IsZeroHex(f.at(7), 8) && Usable(f.at(3), f.at(0)))
            return true;
    }
    return false;
}

bool HasIpv6DefaultRoute(const QByteArray &table)
{
    const QList<QByteArray> lines = table.split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 10)
            continue;
        // A default IPv6 route has the destination :: (32 zero digits) and the prefix length 00.
        if (IsZeroHex(f.at(0), 32) && IsZeroHex(f.at(1), 2) && Usable(f.at(8), f.at(9)))
            return true;
    }
    return false;
}

} // namespace

bool HasDefaultRoute(const QByteArray &ipv4, const QByteArray &ipv6)
{
    return HasIpv4DefaultRoute(ipv4) || HasIpv6DefaultRoute(ipv6);
}
