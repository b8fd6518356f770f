/*
 * Checks HasDefaultRoute on text shaped like Linux's /proc/net/route (a header line, then
 * tab-separated hex fields) and /proc/net/ipv6_route (space-separated, no header). Helpers build
 * these tables: ipv4() puts the header in front of the given route lines, LocalIpv6 holds the
 * routes a machine has without any default, and ipv6Default() adds a default route with the given
 * flags and device. Rows vary one field at a time (flags, mask or device) to show which routes
 * count as a usable default.
 */
#include "core/routetable.h"

#include <QTest>

namespace {

// ipv4() puts this header first, so the parser meets the same first line as in the kernel's table.
const QByteArray Ipv4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

QByteArray ipv4(const QByteArray &routes)
{
    return Ipv4Header + routes;
}

// The routes every Linux machine has: the local network and the loopback's reject
// route for everything else.
const QByteArray LocalIpv6
    = "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 "
      "00000100 00000002 00000000 00000001     eth0\n"
      "00000000000000000000000000000001 80 00000000000000000000000000000000 00 00000000000000000000000000000000 "
      "00000000 00000002 00000000 80200001       lo\n"
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
      "ffffffff 00000001 00000000 00200200       lo\n";

QByteArray ipv6Default(const QByteArray &flags, const QByteArray &device)
{
    // Destination and prefix length are all zeros, making a default route with a fixed next hop.
    // Only the flags and the device vary between rows.
    return "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
           "fd000000000000000000000000000001 00000400 00000003 00000000 "
        + flags + "     " + device + "\n";
}

// A route with a non-zero destination and a non-zero mask, so it is never a default route.
const QByteArray LocalIpv4 = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";

} // namespace

class TestRouteTable : public QObject
{
    Q_OBJECT

private slots:
    void defaultRouteIsFoundInTheKernelsTables_data()
    {
        QTest::addColumn<QByteArray>("ipv4");
        QTest::addColumn<QByteArray>("ipv6");
        QTest::addColumn<bool>("found");
        QTest::newRow("gateway on the local network")
            << ipv4("eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n" + LocalIpv4) << LocalIpv6 << true;
        QTest::newRow("only local networks") << ipv4(LocalIpv4) << LocalIpv6 << false;
        // A zero gateway still counts, and an empty IPv6 table is not needed.
        QTest::newRow("default route without gateway (point to point)")
            << ipv4("ppp0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n") << QByteArray() << true;
        // Flags 0002 lack the 0x0001 bit, so the route counts as down. Flags 0201 add 0x0200,
        // which the next row treats as unreachable.
        QTest::newRow("default route that is down")
            << ipv4("eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n") << LocalIpv6 << false;
        QTest::newRow("unreachable default route")
            << ipv4("eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n") << LocalIpv6 << false;
        // A default route on the loopback device does not count.
        QTest::newRow("default route on the loopback")
            << ipv4("lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n") << LocalIpv6 << false;
        QTest::newRow("host route to 0.0.0.0 is no default route")
            << ipv4("eth0\t00000000\t010200C0\t0003\t0\t0\t0\tFFFFFFFF\t0\t0\t0\n") << LocalIpv6 << false;
        // The IPv4 table is only its header, so the IPv6 default route with flags 00000003 alone
        // gives the result.
        QTest::newRow("IPv6 only") << ipv4({}) << LocalIpv6 + ipv6Default("00000003", "eth0") << true;
        QTest::newRow("IPv6 default route that is down")
            << ipv4({}) << LocalIpv6 + ipv6Default("00000002", "eth0") << false;
        // Empty input gives false rather than an error.
        QTest::newRow("nothing readable") << QByteArray() << QByteArray() << false;
        // Lines with too few fields or the wrong separators are skipped without a match.
        QTest::newRow("lines of another shape")
            << QByteArray("eth0 00000000 0003\n\n00000000 00000000 00000000 00000000\n")
            << QByteArray("00000000000000000000000000000000 00 eth0\nlo\n") << false;
    }
    void defaultRouteIsFoundInTheKernelsTables()
    {
        QFETCH(QByteArray, ipv4);
        QFETCH(QByteArray, ipv6);
        QFETCH(bool, found);
        QCOMPARE(HasDefaultRoute(ipv4, ipv6), found);
    }
};

QTEST_GUILESS_MAIN(TestRouteTable)
#include "tst_routetable.moc"
