/*
 * Checks ActivationToken's rules in Qt data-driven tests: which byte strings count as a token,
 * which launcher variable supplies one, how the number after the last "_TIME" of a startup id is
 * read, and how a removal message quotes an id. Each pair works the same way: the _data function
 * adds one row per case, and the matching slot fetches that row's columns and compares a single
 * ActivationToken call against the expected value.
 */
#include "core/activationtoken.h"

#include "environmentvalue.h"

#include <QTest>

class TestActivationToken : public QObject
{
    Q_OBJECT

private slots:
    // Tokens come from the environment a launcher set and go over the instance socket
    // as one line: anything that could break the line or run on is no token.
    void validity_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<bool>("valid");
        QTest::newRow("wayland") << QByteArray("3a0f4e0c-1d2b-4c5d-8e9f-0a1b2c3d4e5f") << true;
        QTest::newRow("startup id") << QByteArray("gnome-shell/Quaxel/2291-0-host_TIME123456") << true;
        // The two rows pin the length limit: MaxBytes bytes still pass and MaxBytes + 1 fail, so
        // the limit is inclusive.
        QTest::newRow("longest") << QByteArray(ActivationToken::MaxBytes, 'x') << true;
        QTest::newRow("too long") << QByteArray(ActivationToken::MaxBytes + 1, 'x') << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("space") << QByteArray("a b") << false;
        QTest::newRow("line break") << QByteArray("a\nraise") << false;
        // The escape byte 0x1B is a control character, so a terminal control sequence cannot pass
        // as a token.
        QTest::newRow("control") << QByteArray("a\x1b[2J") << false;
        // Bytes above 0x7F fail as well, so only ASCII is accepted.
        QTest::newRow("not ascii") << QByteArray("t\xc3\xb6ken") << false;
        // 0x7F lies just past the printable range and is rejected, which marks the upper end of
        // the allowed bytes.
        QTest::newRow("delete") << QByteArray("a\x7f") << false;
    }

    void validity()
    {
        QFETCH(QByteArray, token);
        QFETCH(bool, valid);
        QCOMPARE(ActivationToken::IsValid(token), valid);
    }

    void fromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("x11");
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray();
        // When both variables hold valid values, the Wayland one wins.
        QTest::newRow("wayland first") << QByteArray("w1") << QByteArray("x1_TIME5") << QByteArray("w1");
        QTest::newRow("x11 alone") << QByteArray() << QByteArray("x1_TIME5") << QByteArray("x1_TIME5");
        // "x1" would be valid on its own, yet the result is empty: an invalid Wayland value does
        // not fall back to the X11 variable.
        QTest::newRow("bad one is none") << QByteArray("w 1") << QByteArray("x1") << QByteArray();
    }

    void fromEnvironment()
    {
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, x11);
        QFETCH(QByteArray, token);
        // Both objects stay alive until the comparison below, so FromEnvironment reads this row's
        // pair of values.
        const EnvironmentValue w("XDG_ACTIVATION_TOKEN", wayland);
        const EnvironmentValue x("DESKTOP_STARTUP_ID", x11);
        QCOMPARE(ActivationToken::FromEnvironment(), token);
    }

    void startupTime_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<quint32>("time");
        QTest::newRow("plain") << QByteArray("host-1234-app_TIME987654") << 987654u;
        // Only the digits after the last marker count, so "_TIME1_TIME42" gives 42.
        QTest::newRow("last marker counts") << QByteArray("a_TIME1_TIME42") << 42u;
        QTest::newRow("largest") << QByteArray("a_TIME4294967295") << 4294967295u;
        // 4294967296 is 2^32, one past the largest quint32, and gives 0 rather than wrapping
        // around to 0 by overflow.
        QTest::newRow("beyond 32 bits") << QByteArray("a_TIME4294967296") << 0u;
        QTest::newRow("no marker") << QByteArray("3a0f4e0c") << 0u;
        QTest::newRow("no digits") << QByteArray("a_TIME") << 0u;
        // The digits must run to the end with nothing else: a sign or a trailing letter turns the
        // whole stamp into 0.
        QTest::newRow("sign") << QByteArray("a_TIME+12") << 0u;
        QTest::newRow("trailing") << QByteArray("a_TIME12x") << 0u;
    }

    void startupTime()
    {
        QFETCH(QByteArray, id);
        QFETCH(quint32, time);
        QCOMPARE(ActivationToken::StartupTime(id), time);
    }

    void removeMessageEscapes_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("plain") << QByteArray("app_TIME1") << QByteArray("remove: ID=\"app_TIME1\"");
        // Each quote and each backslash gets a backslash in front, so the id a"b\c is written as
        // "a\"b\\c" between the quotes.
        QTest::newRow("quote and backslash") << QByteArray("a\"b\\c") << QByteArray("remove: ID=\"a\\\"b\\\\c\"");
    }

    void removeMessageEscapes()
    {
        QFETCH(QByteArray, id);
        QFETCH(QByteArray, message);
        QCOMPARE(ActivationToken::StartupRemoveMessage(id), message);
    }
};

QTEST_GUILESS_MAIN(TestActivationToken)
#include "tst_activationtoken.moc"
