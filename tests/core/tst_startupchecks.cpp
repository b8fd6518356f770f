/*
 * Table-driven tests of StartupRefusal and RefusalMessage. StartupRefusal takes the Windows
 * version flag, the WOW64 flag, the dots per inch, the screen size in device pixels and the scale.
 * It is expected to return the text of the first requirement that fails, or an empty string when
 * the program may run. The rows pin the order version, dpi, screen, how fractional dpi values are
 * rounded, and how a scaled desktop is judged by the room the window takes. RefusalMessage is
 * expected to put a fixed sentence and an empty line before a refusal.
 */
#include "core/startupchecks.h"

#include <QTest>

namespace {

// Each expected text is compared whole, so any changed character, including the \r\n breaks, fails
// every row that uses it.
const QString VersionRefusal = QStringLiteral("Diese Anwendung erfordert mindestens eine Windowsversion 32 Bit!");
const QString DpiRefusal = QStringLiteral(
    "Das Programm läuft optimal bei einer DPI-Einstellung von \"96\"!\r\n"
    "Ändern Sie die Einstellung, wie nachfolgend beschrieben und\r\n"
    "starten sie anschließend Ihren Rechner sowie das Pogramm erneut!\r\n"
    "(Rechtsklick auf dem Desktop - im Menü \"Eigenschaften\" - Reiter \"Einstellungen\" - Schalter \"Erweitert\" - "
    "dpi-einstellung)");
const QString ScreenRefusal = QStringLiteral("Sie benötigen eine Bildschirmauflösung \r\n"
                                             "von mindestens 800 x 600 Bildpunkten!\r\n"
                                             "Bitte ändern Sie diese in den Einstellungen der Systemsteuerung!");

} // namespace

class TestStartupChecks : public QObject
{
    Q_OBJECT

private slots:
    // Each row is one call. The first five columns form the argument in this order, and refusal is
    // the expected answer, where an empty string means the program runs.
    void theFirstFailedRequirementIsTold_data()
    {
        QTest::addColumn<bool>("versionSupported");
        QTest::addColumn<bool>("wow64");
        QTest::addColumn<qreal>("dpi");
        QTest::addColumn<QSize>("screen"); // device pixels
        QTest::addColumn<qreal>("scale"); // device pixels per logical pixel
        QTest::addColumn<QString>("refusal");

        const QSize large(1920, 1200);
        QTest::newRow("a usual desktop runs") << true << false << 96.0 << large << 1.0 << QString();
        // 800 x 600 itself runs, while 799 x 600 and 800 x 599 refuse, so both bounds are
        // inclusive.
        QTest::newRow("exactly 800 x 600 runs") << true << false << 96.0 << QSize(800, 600) << 1.0 << QString();
        QTest::newRow("a Windows before 2000 refuses") << false << false << 96.0 << large << 1.0 << VersionRefusal;
        // With wow64 set, the same unsupported version flag that refuses in the row above is
        // expected to run.
        QTest::newRow("a 32-bit process on 64-bit Windows runs") << false << true << 96.0 << large << 1.0 << QString();
        QTest::newRow("120 dpi refuses even on a large screen") << true << false << 120.0 << large << 1.0 << DpiRefusal;
        QTest::newRow("97 dpi refuses") << true << false << 97.0 << large << 1.0 << DpiRefusal;
        QTest::newRow("95 dpi refuses") << true << false << 95.0 << large << 1.0 << DpiRefusal;
        // The dpi is rounded to a whole number before it is compared with 96. 96.4 and 95.5 give
        // 96, and 96.5 gives 97, so halves go up.
        QTest::newRow("96.4 dpi counts as 96") << true << false << 96.4 << large << 1.0 << QString();
        QTest::newRow("95.5 dpi counts as 96") << true << false << 95.5 << large << 1.0 << QString();
        QTest::newRow("96.5 dpi counts as 97") << true << false << 96.5 << large << 1.0 << DpiRefusal;
        QTest::newRow("1024 x 576 refuses") << true << false << 96.0 << QSize(1024, 576) << 1.0 << ScreenRefusal;
        QTest::newRow("799 x 600 refuses") << true << false << 96.0 << QSize(799, 600) << 1.0 << ScreenRefusal;
        QTest::newRow("800 x 599 refuses") << true << false << 96.0 << QSize(800, 599) << 1.0 << ScreenRefusal;
        // An empty QSize has width and height -1, so it is below the minimum on both sides.
        QTest::newRow("no screen at all refuses") << true << false << 96.0 << QSize() << 1.0 << ScreenRefusal;
        // When several checks fail, only one text comes back, picked in the order version, dpi,
        // screen.
        QTest::newRow("version and dpi fail: the version is told")
            << false << false << 120.0 << large << 1.0 << VersionRefusal;
        QTest::newRow("dpi and screen fail: the dpi is told")
            << true << false << 120.0 << QSize(640, 480) << 1.0 << DpiRefusal;
        QTest::newRow("all three fail: the version is told")
            << false << false << 120.0 << QSize(640, 480) << 1.0 << VersionRefusal;

        // A scaled desktop (Qt scales, so the logical dots per inch stay 96): the screen
        // is judged in device pixels, the window by the device pixels it takes.
        QTest::newRow("1024 x 768 at 144 dpi (scale 1.5) runs: the window takes 566 x 692")
            << true << false << 96.0 << QSize(1024, 768) << 1.5 << QString();
        // The sizes in these names match a window of 377 x 461 logical pixels times the scale,
        // rounded up. For example, 461 x 1.25 = 576.25 gives 577.
        QTest::newRow("800 x 600 at 120 dpi (scale 1.25) runs: the window takes 472 x 577")
            << true << false << 96.0 << QSize(800, 600) << 1.25 << QString();
        QTest::newRow("1920 x 1080 at scale 2 runs: the window takes 754 x 922")
            << true << false << 96.0 << QSize(1920, 1080) << 2.0 << QString();
        QTest::newRow("a screen exactly as tall as the window at scale 1.75 runs")
            << true << false << 96.0 << QSize(1024, 807) << 1.75 << QString();
        // At 1.75 the window needs 807 device pixels of height, so 806 leaves no room. The screen
        // still meets 800 x 600, so the dpi text is told.
        QTest::newRow("one device pixel less at scale 1.75: no room, the dpi setting is told")
            << true << false << 96.0 << QSize(1024, 806) << 1.75 << DpiRefusal;
        // 800 x 600 passes the resolution check, but the window needs 692 device pixels of height
        // at 1.5 and only 600 are there.
        QTest::newRow("800 x 600 at scale 1.5: no room, the dpi setting is told, not the resolution it has")
            << true << false << 96.0 << QSize(800, 600) << 1.5 << DpiRefusal;
        QTest::newRow("1366 x 768 at scale 2: no room, the dpi setting is told")
            << true << false << 96.0 << QSize(1366, 768) << 2.0 << DpiRefusal;
        // 640 x 480 fails in device pixels before the room is looked at, so the resolution text
        // wins.
        QTest::newRow("640 x 480 at scale 1.25 lacks the resolution")
            << true << false << 96.0 << QSize(640, 480) << 1.25 << ScreenRefusal;
        // The width alone decides here: 799 is short even though 1200 gives ample height.
        QTest::newRow("799 x 1200 at scale 1.5 lacks the resolution")
            << true << false << 96.0 << QSize(799, 1200) << 1.5 << ScreenRefusal;
    }

    void theFirstFailedRequirementIsTold()
    {
        QFETCH(bool, versionSupported);
        QFETCH(bool, wow64);
        QFETCH(qreal, dpi);
        QFETCH(QSize, screen);
        QFETCH(qreal, scale);
        QFETCH(QString, refusal);
        // The five values go in as a brace list, so their order must follow the fields of the
        // argument's type.
        QCOMPARE(StartupRefusal({ versionSupported, wow64, dpi, screen, scale }), refusal);
    }

    void theMessageStartsWithTheSentenceAndAnEmptyLine()
    {
        // Two \r\n pairs follow the fixed sentence: one ends it and one forms the empty line. The
        // refusal text follows unchanged.
        QCOMPARE(RefusalMessage(ScreenRefusal),
            QStringLiteral("Programm wird nicht ausgeführt.\r\n\r\nSie benötigen eine Bildschirmauflösung \r\n"
                           "von mindestens 800 x 600 Bildpunkten!\r\n"
                           "Bitte ändern Sie diese in den Einstellungen der Systemsteuerung!"));
    }
};

// QTEST_GUILESS_MAIN creates only a core application: every input here is passed as a value, so no
// screen is queried.
QTEST_GUILESS_MAIN(TestStartupChecks)
#include "tst_startupchecks.moc"
