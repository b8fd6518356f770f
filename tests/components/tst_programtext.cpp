#include "components/fonts.h"
#include "components/programtext.h"

#include "modaldriver.h"

#include <QImage>
#include <QTest>

class TestProgramText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterProgramFonts();
        IgnoreOffscreenPlatformWarnings();
    }

    void enlargingKeepsWholeScalesCrisp_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("crisp");
        QTest::newRow("1") << 1.0 << QSize(3, 2) << true;
        QTest::newRow("1.25") << 1.25 << QSize(4, 3) << false;
        QTest::newRow("1.5") << 1.5 << QSize(5, 3) << false;
        QTest::newRow("2") << 2.0 << QSize(6, 4) << true;
        QTest::newRow("3") << 3.0 << QSize(9, 6) << true;
    }
    void enlargingKeepsWholeScalesCrisp()
    {
        // A stroke one pixel wide, as the bitmap face draws them.
        QFETCH(qreal, ratio);
        QFETCH(QSize, size);
        QFETCH(bool, crisp);
        QImage stroke(3, 2, QImage::Format_ARGB32_Premultiplied);
        stroke.fill(Qt::transparent);
        for (int y = 0; y < stroke.height(); ++y)
            stroke.setPixel(1, y, qRgb(0, 0, 0x80));

        const QImage enlarged = EnlargedText(stroke, ratio);
        QCOMPARE(enlarged.size(), size);
        if (!crisp)
            return;
        // Each pixel becomes a square of whole pixels of its own colour, nothing between.
        const int whole = int(ratio);
        for (int y = 0; y < enlarged.height(); ++y) {
            for (int x = 0; x < enlarged.width(); ++x)
                QCOMPARE(enlarged.pixel(x, y), stroke.pixel(x / whole, y / whole));
        }
    }
};

QTEST_MAIN(TestProgramText)
#include "tst_programtext.moc"
