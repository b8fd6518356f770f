/*
 * Tests the gradient panel TShader and the free functions it draws with. The panel rounds each
 * band's offset to a pixel and lets a later band overdraw an earlier one. It fills a second half
 * from the mirror colours, runs towards near-white when an end colour is clNone, and takes system
 * colours from the palette. It also repaints only for a changed setting, draws its caption on one
 * line, and reports a fixed version. renderPanel draws the panel onto a magenta image, and
 * inkBounds finds the box of pixels that differ from a background colour. colourRef builds colours
 * in the panel's stored layout.
 */
#include "components/shader.h"
#include "paintcounter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

namespace {

// A colour value as the program stores it: red in the low byte.
constexpr quint32 colourRef(int red, int green, int blue)
{
    // For example, colourRef(0, 0, 100) is 100 << 16, which is 0x640000.
    return quint32(red) | quint32(green) << 8 | quint32(blue) << 16;
}

QImage renderPanel(TShader &panel)
{
    // Magenta marks any pixel the panel leaves unpainted, so that pixel fails a colour comparison.
    QImage image(panel.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    panel.render(&image);
    return image;
}

// The bounding box of the pixels that differ from the background colour.
QRect inkBounds(const QImage &image, QRgb background)
{
    // Starts as a null rectangle and joins each differing pixel into it; when no pixel differs, it
    // stays empty, as the caption and no-start-colour tests rely on.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

using PanelChange = std::function<void(TShader &)>;

} // namespace

// Lets a setter wrapped in a std::function serve as a column in the repaint test.
Q_DECLARE_METATYPE(PanelChange)

class TestShader : public QObject
{
    Q_OBJECT

private slots:
    void bandsFallOnPixelsByRoundedOffsets_data()
    {
        QTest::addColumn<int>("extent");
        QTest::addColumn<bool>("leftToRight");
        QTest::addColumn<int>("position");
        QTest::addColumn<QColor>("expected");

        // From (0, 0, 100) towards (64, 255, 36): the red and blue steps are +-0.5, so
        // band colours meet halves too. 64 pixels: band size 0.5, offsets 0, 0, 1, 2, 2, 2,
        // 3, 4, 4, ...; a pixel shows the last band drawn on it.
        for (const bool leftToRight : { true, false }) {
            const char *dir = leftToRight ? "left to right" : "top to bottom";
            // A band size of 64/128 and of 300/128 shows that the panel lays down 128 bands
            // whatever its step count. Halves round to the even neighbour: 0.5 goes to 0, 1.5 to 2
            // and 2.5 to 2. Bands 0 and 1 therefore both start at pixel 0, and band 1 wins there,
            // while bands 3 to 5 all start at 2, so band 5 wins.
            QTest::addRow("64, %s, pixel 0 is band 1", dir) << 64 << leftToRight << 0 << QColor(0, 2, 100);
            QTest::addRow("64, %s, pixel 1 is band 2", dir) << 64 << leftToRight << 1 << QColor(1, 4, 99);
            QTest::addRow("64, %s, pixel 2 is band 5", dir) << 64 << leftToRight << 2 << QColor(2, 10, 98);
            QTest::addRow("64, %s, pixel 3 is band 6", dir) << 64 << leftToRight << 3 << QColor(3, 12, 97);
            QTest::addRow("64, %s, pixel 31 is band 62", dir) << 64 << leftToRight << 31 << QColor(31, 124, 69);
            QTest::addRow("64, %s, pixel 63 is band 126", dir) << 64 << leftToRight << 63 << QColor(63, 251, 37);
        }
        // 300 pixels: band size 2.34375, bands 3 pixels wide at round(i * 2.34375).
        QTest::newRow("300, pixel 0 is band 0") << 300 << true << 0 << QColor(0, 0, 100);
        QTest::newRow("300, pixel 1 is band 0") << 300 << true << 1 << QColor(0, 0, 100);
        // Band 1 starts at round(2.34375) = 2, band 2 at round(4.6875) = 5 and band 3 at
        // round(7.03) = 7, which gives the pixels in these rows.
        QTest::newRow("300, pixel 2 is band 1") << 300 << true << 2 << QColor(0, 2, 100);
        QTest::newRow("300, pixel 4 is band 1") << 300 << true << 4 << QColor(0, 2, 100);
        QTest::newRow("300, pixel 5 is band 2") << 300 << true << 5 << QColor(1, 4, 99);
        QTest::newRow("300, pixel 7 is band 3") << 300 << true << 7 << QColor(2, 6, 98);
        QTest::newRow("300, pixel 150 is band 64") << 300 << true << 150 << QColor(32, 128, 68);
        QTest::newRow("300, pixel 297 is band 126") << 300 << true << 297 << QColor(63, 251, 37);
        // Band 127 starts at round(297.66) = 298, so band 126 covers pixel 297. A 3-pixel band 127
        // would reach past 300 and is cut at the panel's edge.
        QTest::newRow("300, last pixel is the clipped last band") << 300 << true << 299 << QColor(64, 253, 36);
        QTest::newRow("300 high, last row is the clipped last band") << 300 << false << 299 << QColor(64, 253, 36);
    }

    void bandsFallOnPixelsByRoundedOffsets()
    {
        QFETCH(int, extent);
        QFETCH(bool, leftToRight);
        QFETCH(int, position);
        QFETCH(QColor, expected);

        TShader panel;
        panel.setFromColor(colourRef(0, 0, 100));
        panel.setToColor(colourRef(64, 255, 36));
        panel.setDirection(leftToRight);
        // The cross extent of 8 pixels lets the test read the middle of the panel and its far
        // edge.
        panel.resize(leftToRight ? QSize(extent, 8) : QSize(8, extent));
        const QImage image = renderPanel(panel);

        const QPoint at = leftToRight ? QPoint(position, 4) : QPoint(4, position);
        QCOMPARE(image.pixelColor(at), expected);
        // The bands run across the whole panel.
        const QPoint otherEdge = leftToRight ? QPoint(position, 7) : QPoint(7, position);
        QCOMPARE(image.pixelColor(otherEdge), expected);
    }

    void mirrorColoursFillTheSecondHalf_data()
    {
        QTest::addColumn<bool>("leftToRight");
        QTest::newRow("left to right") << true;
        QTest::newRow("top to bottom") << false;
    }

    void mirrorColoursFillTheSecondHalf()
    {
        QFETCH(bool, leftToRight);

        // 201 pixels: the first gradient takes 100 of them, the second 101.
        TShader panel;
        panel.setDirection(leftToRight);
        panel.setFromColor(colourRef(255, 0, 0));
        panel.setToColor(colourRef(0, 0, 255));
        panel.setFromColorMirror(colourRef(0, 128, 0));
        panel.resize(leftToRight ? QSize(201, 6) : QSize(6, 201));
        const QImage image = renderPanel(panel);
        const auto pixel
            = [&](int position) { return image.pixelColor(leftToRight ? QPoint(position, 3) : QPoint(3, position)); };

        QCOMPARE(pixel(0), QColor(255, 0, 0));
        // Pixel 99 is close to the blue end but not equal to it, because the last band stops short
        // of the end colour, and the mirror start colour begins exactly at pixel 100.
        QCOMPARE(pixel(99), QColor(2, 0, 253));
        QCOMPARE(pixel(100), QColor(0, 128, 0));
        // No mirror end colour: the second half runs towards white.
        QCOMPARE(pixel(200), QColor(253, 254, 253));
    }

    void noEndColourRunsTowardsWhite()
    {
        TShader panel;
        panel.setDirection(true);
        panel.setFromColor(colourRef(0, 128, 0));
        // With clNone as the end colour, the far pixel is (253, 254, 253), short of white in the
        // same way that the last band stops short of any end colour.
        panel.setToColor(clNone);
        panel.resize(101, 4);
        const QImage image = renderPanel(panel);

        QCOMPARE(image.pixelColor(0, 0), QColor(0, 128, 0));
        QCOMPARE(image.pixelColor(100, 0), QColor(253, 254, 253));
    }

    void noStartColourLeavesThePlainBackground()
    {
        TShader panel;
        // A mirror colour is set, yet with no start colour nothing is drawn, not even the mirror
        // half.
        panel.setFromColor(clNone);
        panel.setFromColorMirror(colourRef(255, 0, 0));
        panel.resize(40, 20);
        const QImage image = renderPanel(panel);

        // The compared background is the palette's Window colour, so an empty box means every
        // pixel has that colour and none stays magenta.
        const QColor background = panel.palette().color(QPalette::Window);
        QCOMPARE(inkBounds(image, background.rgb()), QRect());
    }

    void systemColoursComeFromThePalette_data()
    {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QPalette::ColorRole>("role");
        // Values with the top bit set stand for palette roles, paired here with the role the test
        // changes.
        QTest::newRow("button face") << quint32(0x8000000F) << QPalette::Button;
        QTest::newRow("window") << quint32(0x80000005) << QPalette::Base;
        QTest::newRow("highlight") << quint32(0x8000000D) << QPalette::Highlight;
        QTest::newRow("button text") << quint32(0x80000012) << QPalette::ButtonText;
    }

    void systemColoursComeFromThePalette()
    {
        QFETCH(quint32, colour);
        QFETCH(QPalette::ColorRole, role);

        // The palette is restored before the comparisons, so a failing QCOMPARE does not leave the
        // changed palette for later tests.
        const QPalette original = QGuiApplication::palette();
        QPalette palette = original;
        palette.setColor(QPalette::All, role, QColor(12, 34, 56));
        QApplication::setPalette(palette);
        TShader panel;
        panel.setFromColor(colour);
        panel.setToColor(colour);
        panel.resize(30, 30);
        const QImage image = renderPanel(panel);
        QApplication::setPalette(original);

        QCOMPARE(image.pixelColor(0, 0), QColor(12, 34, 56));
        QCOMPARE(image.pixelColor(29, 29), QColor(12, 34, 56));
    }

    // A system value that has no matching role comes out as black.
    void unknownSystemColourIsBlack() { QCOMPARE(ColorFromRef(0x800000FF), QColor(Qt::black)); }

    void changingStepsChangesNoPixel()
    {
        TShader panel;
        panel.setDirection(true);
        panel.resize(300, 40);
        const QImage before = renderPanel(panel);
        // The step count is stored and read back, but the pixels stay the same, because the band
        // count does not depend on it.
        panel.setSteps(1000);
        QCOMPARE(panel.steps(), quint16(1000));
        QCOMPARE(renderPanel(panel), before);
    }

    void aChangedSettingRepaintsAndAnEqualOneDoesNot_data()
    {
        QTest::addColumn<PanelChange>("setSame");
        QTest::addColumn<PanelChange>("setOther");
        // Each setSame sets the value a new panel already has, which
        // defaultsAreBlueToBlackTopToBottom confirms for the first six; each setOther sets a
        // different value.
        QTest::newRow("FromColor") << PanelChange([](TShader &p) { p.setFromColor(0xFF0000); })
                                   << PanelChange([](TShader &p) { p.setFromColor(0x00FF00); });
        QTest::newRow("ToColor") << PanelChange([](TShader &p) { p.setToColor(0); })
                                 << PanelChange([](TShader &p) { p.setToColor(0xFFFFFF); });
        QTest::newRow("FromColorMirror") << PanelChange([](TShader &p) { p.setFromColorMirror(clNone); })
                                         << PanelChange([](TShader &p) { p.setFromColorMirror(0x00FF00); });
        QTest::newRow("ToColorMirror") << PanelChange([](TShader &p) { p.setToColorMirror(clNone); })
                                       << PanelChange([](TShader &p) { p.setToColorMirror(0x00FF00); });
        QTest::newRow("Steps") << PanelChange([](TShader &p) { p.setSteps(20); })
                               << PanelChange([](TShader &p) { p.setSteps(100); });
        QTest::newRow("Direction") << PanelChange([](TShader &p) { p.setDirection(false); })
                                   << PanelChange([](TShader &p) { p.setDirection(true); });
        QTest::newRow("caption") << PanelChange([](TShader &p) { p.setCaption(QString()); })
                                 << PanelChange([](TShader &p) { p.setCaption(QStringLiteral("Quaxel")); });
    }

    void aChangedSettingRepaintsAndAnEqualOneDoesNot()
    {
        QFETCH(PanelChange, setSame);
        QFETCH(PanelChange, setOther);

        TShader panel;
        panel.resize(60, 30);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The first paint after exposure is flushed before the counter is installed, so it does
        // not count.
        QCoreApplication::processEvents();
        PaintCounter counter;
        panel.installEventFilter(&counter);

        setSame(panel);
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        setOther(panel);
        QCoreApplication::processEvents();
        // Exactly one paint: the change schedules a repaint, and a second call with the same value
        // would not.
        QCOMPARE(counter.paints, 1);
    }

    void captionIsOneLineCentredVerticallyAndAlignedAsSet_data()
    {
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::newRow("left") << Qt::Alignment(Qt::AlignLeft);
        QTest::newRow("right") << Qt::Alignment(Qt::AlignRight);
        QTest::newRow("centre") << Qt::Alignment(Qt::AlignHCenter);
        QTest::newRow("not set: centred") << Qt::Alignment();
    }

    void captionIsOneLineCentredVerticallyAndAlignedAsSet()
    {
        QFETCH(Qt::Alignment, alignment);

        TShader panel;
        panel.setFromColor(0xFFFFFF);
        panel.setToColor(0xFFFFFF);
        // The caption contains a line break but must still be drawn as one line, which shows in an
        // ink height below one font line.
        panel.setCaption(QStringLiteral("Hallo\r\nWelt"));
        if (alignment)
            panel.setCaptionAlignment(alignment);
        panel.resize(240, 80);
        const QRect ink = inkBounds(renderPanel(panel), qRgb(255, 255, 255));

        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.height() < panel.fontMetrics().height(), "the caption takes one line");
        // The panel is 80 high, so a vertically centred caption has its ink centre within 3 pixels
        // of 40; when centred, the horizontal centre lies within 2 pixels of 120.
        QVERIFY2(qAbs(ink.center().y() - 40) <= 3, qPrintable(QString::number(ink.center().y())));
        const int slack = 4;
        if (alignment == Qt::AlignLeft)
            QVERIFY2(ink.left() <= slack, qPrintable(QString::number(ink.left())));
        else if (alignment == Qt::AlignRight)
            QVERIFY2(ink.right() >= 239 - slack, qPrintable(QString::number(ink.right())));
        else
            QVERIFY2(qAbs(ink.center().x() - 120) <= 2, qPrintable(QString::number(ink.center().x())));
    }

    void versionIsFixedWhateverIsAssigned()
    {
        TShader panel;
        panel.setVersion(QStringLiteral("9.9.9.9"));
        QCOMPARE(panel.Version(), QStringLiteral("1.4.1.0"));
        // The number packs the same four parts as the string, one per byte starting at the high
        // byte.
        QCOMPARE(TShader::VersionNumber(), quint32(0x01040100));
    }

    void defaultsAreBlueToBlackTopToBottom()
    {
        TShader panel;
        // In the stored layout 0xFF0000 is blue 255 and red 0, which gives the blue in the test's
        // name.
        QCOMPARE(panel.fromColor(), quint32(0xFF0000));
        QCOMPARE(panel.toColor(), quint32(0));
        QCOMPARE(panel.fromColorMirror(), clNone);
        QCOMPARE(panel.toColorMirror(), clNone);
        QCOMPARE(panel.steps(), quint16(20));
        QCOMPARE(panel.direction(), false);
    }

    // 131072 / 128 gives a spacing of 1024 with each band 1025 wide. Band 63 starts at 63 * 1024 =
    // 64512, while band 64 at 65536 keeps only its low 16 bits, 0, and lands at the rectangle's
    // left edge.
    void bandOffsetsKeepTheirLow16Bits()
    {
        // 131072 pixels in 128 bands: band 64 would start at 65536, which wraps to 0.
        const auto bands = GradientBands(qRgb(0, 0, 0), qRgb(255, 255, 255), 128, QRect(10, 0, 131072, 1), true);
        QCOMPARE(bands.size(), std::size_t(128));
        QCOMPARE(bands[63].rect, QRect(10 + 64512, 0, 1025, 1));
        QCOMPARE(bands[64].rect, QRect(10, 0, 1025, 1));
    }

    void zeroBandsCountAsOne()
    {
        // A band count of 0 yields a single band that covers the whole rectangle in the start
        // colour.
        const auto bands = GradientBands(qRgb(1, 2, 3), qRgb(255, 255, 255), 0, QRect(5, 6, 10, 20), false);
        QCOMPARE(bands.size(), std::size_t(1));
        QCOMPARE(bands[0].rect, QRect(5, 6, 10, 20));
        QCOMPARE(bands[0].colour, qRgb(1, 2, 3));
    }

    void drawGradientPaintsOnlyInsideItsRectangle()
    {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // The ink box must equal the rectangle passed in, which shows that no band spills
            // outside it.
            DrawGradient(painter, colourRef(0, 0, 0), colourRef(0, 0, 0), 128, QRect(10, 10, 20, 20), true);
        }
        QCOMPARE(inkBounds(image, qRgb(255, 255, 255)), QRect(10, 10, 20, 20));
    }
};

// Creates the application object that the widget tests need, then runs every slot of TestShader.
QTEST_MAIN(TestShader)
#include "tst_shader.moc"
