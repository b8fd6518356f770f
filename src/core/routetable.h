#pragma once

#include <QByteArray>

// Whether the kernel's routing tables hold a usable default route: one that is up, not
// a reject ("unreachable") route and not on the loopback device. Without one, nothing
// outside the local networks can be reached.
//
// ipv4: the text of /proc/net/route (a header line, then one route per line: device,
// destination, gateway, flags, ..., mask, in hexadecimal).
// ipv6: the text of /proc/net/ipv6_route (no header: destination, its prefix length,
// source, its prefix length, next hop, metric, use count, reference count, flags,
// device).
// Lines that do not have that shape are skipped.
bool HasDefaultRoute(const QByteArray &ipv4, const QByteArray &ipv6);
