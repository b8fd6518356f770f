#include "core/keystamps.h"

#include <QTest>

namespace {

constexpr quint64 Wrap = quint64(1) << 32; // X11's millisecond clock starts again here

} // namespace

class TestKeyStamps : public QObject
{
    Q_OBJECT

private slots:
    // A key is handled at `handled` (window-system stamp) and the handler flushes
    // `busy` ms later; then a key stamped `queued` arrives.
    void keysBeforeTheFlushAreDroppedAcrossTheClockWrap_data()
    {
        QTest::addColumn<quint64>("handled");
        QTest::addColumn<qint64>("busy");
        QTest::addColumn<quint64>("queued");
        QTest::addColumn<bool>("dropped");

        QTest::newRow("repeat queued while the handler ran") << quint64(1000) << qint64(30) << quint64(1020) << true;
        QTest::newRow("key at the very moment of the flush") << quint64(1000) << qint64(30) << quint64(1030) << true;
        QTest::newRow("key after the flush") << quint64(1000) << qint64(30) << quint64(1031) << false;
        QTest::newRow("first key after the wrap") << Wrap - 16 << qint64(0) << quint64(5) << false;
        QTest::newRow("first key after the wrap, slow handler") << Wrap - 16 << qint64(30) << quint64(15) << false;
        QTest::newRow("old key from just before the wrap") << Wrap - 16 << qint64(0) << Wrap - 32 << true;
        QTest::newRow("flush past the wrap: key from just before it") << Wrap - 16 << qint64(30) << Wrap - 2 << true;
        QTest::newRow("flush past the wrap: key from just after it") << Wrap - 16 << qint64(30) << quint64(13) << true;
        QTest::newRow("clock started again far below") << quint64(900'000'000) << qint64(30) << quint64(5000) << false;
        QTest::newRow("a minute before the mark is still the queue")
            << quint64(200'000) << qint64(0) << quint64(200'000 - KeyStampMark::QueueWindowMs) << true;
        QTest::newRow("farther back the clock has started again")
            << quint64(200'000) << qint64(0) << quint64(200'000 - KeyStampMark::QueueWindowMs - 1) << false;
    }

    void keysBeforeTheFlushAreDroppedAcrossTheClockWrap()
    {
        QFETCH(quint64, handled);
        QFETCH(qint64, busy);
        QFETCH(quint64, queued);
        QFETCH(bool, dropped);

        KeyStampMark stamps;
        QCOMPARE(stamps.keyEvent(handled, 500), false);
        stamps.flush(500 + busy);
        QCOMPARE(stamps.keyEvent(queued, 500 + busy + 1), dropped);
    }

    void flushWorksAgainAfterTheClockWraps()
    {
        KeyStampMark stamps;
        QCOMPARE(stamps.keyEvent(Wrap - 16, 0), false);
        stamps.flush(10);
        // The first key after the wrap is handled, and its flush drops what queued meanwhile.
        QCOMPARE(stamps.keyEvent(5, 21), false);
        stamps.flush(51);
        QCOMPARE(stamps.mark(), quint64(35));
        QCOMPARE(stamps.keyEvent(30, 52), true);
        QCOMPARE(stamps.keyEvent(36, 60), false);
    }

    void firstKeyAfterTheMarkEndsTheFlush()
    {
        KeyStampMark stamps;
        QCOMPARE(stamps.keyEvent(1000, 0), false);
        stamps.flush(30);
        QCOMPARE(stamps.keyEvent(1010, 31), true);
        QCOMPARE(stamps.keyEvent(1040, 40), false);
        QCOMPARE(stamps.mark(), std::nullopt);
        // The same key as its next event (press after shortcut check) is not dropped.
        QCOMPARE(stamps.keyEvent(1040, 40), false);
    }

    void mouseEventsTellTheTimeButAreNeverDropped()
    {
        KeyStampMark stamps;
        stamps.flush(0);
        QCOMPARE(stamps.mark(), std::nullopt); // nothing seen yet: no time to mark
        QCOMPARE(stamps.keyEvent(1000, 0), false);
        stamps.inputEvent(1500, 100);
        stamps.inputEvent(1400, 110); // a little out of order: the latest stamp stays
        stamps.flush(120);
        QCOMPARE(stamps.mark(), quint64(1520));
        QCOMPARE(stamps.keyEvent(1510, 121), true);
    }
};

QTEST_GUILESS_MAIN(TestKeyStamps)
#include "tst_keystamps.moc"
