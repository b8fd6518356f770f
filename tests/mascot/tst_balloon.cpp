/*
 * Tests the mascot's speech balloons on two levels. The geometry functions LayOutBalloon,
 * PlaceBalloon, BalloonShape, BalloonOutline and BalloonIcon are checked against worked numbers.
 * Real TBalloon windows, shown through ShowAt or TBalloonControl, are checked for tip position,
 * mask, label placement, painting, timed and clicked closing, and minimising. The widget tests
 * compare each window's geometry and mask with the geometry functions, so both levels must agree.
 * No test deletes its balloons; cleanup closes every open one and flushes deferred deletes, so
 * each test starts with OpenBalloons empty.
 */
#include "mascot/balloon.h"
#include "mascot/balloonlayout.h"

#include "components/fonts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

// QTest::addColumn and QFETCH need the enum registered as a metatype; without this the data-driven
// tests on position do not compile.
Q_DECLARE_METATYPE(TBalloonPosition)

namespace {

// Shows an info balloon whose arrow tip sits on the given point and returns it without a parent;
// the caller never deletes it, because cleanup closes it after the test. A duration of 0 leaves it
// open until closed, as durationClosesTheBalloonInTime shows.
TBalloon *showBalloon(const QString &title, const QString &text, int duration = 0,
    TBalloonPosition position = blnArrowTopRight, QPoint tip = { 400, 300 })
{
    // Raw new with no owner: the balloon is destroyed only by closing, through a deferred delete.
    auto *balloon = new TBalloon;
    // Coordinates are screen pixels of the tip; the window's top-left is derived from them and the
    // chosen position.
    balloon->ShowAt(tip.x(), tip.y(), title, text, blnInfo, duration, position);
    return balloon;
}

} // namespace

// Each private slot is a test. A slot ending in _data supplies the rows for the slot of the same
// name without the suffix.
class TestBalloon : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. Every later measurement of label sizes follows the fonts in
    // use at that point.
    void initTestCase() { RegisterProgramFonts(); }

    // Runs after every test function, including each data row, so balloons left by one row never
    // count in the next.
    void cleanup()
    {
        // Closing marks the balloons for deletion; the flush on the next line makes that deletion
        // happen now instead of in a later event loop.
        CloseAllBalloons();
        // Balloons closed otherwise are deleted once events run; no test leaves one behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Guards every test: a balloon that survived close, or that OpenBalloons still lists after
        // deletion, fails here.
        QCOMPARE(OpenBalloons().size(), 0);
    }

    // Rows are worked layouts for a title box and a text box. Title sits at x 34 beside a 16-pixel
    // icon at (10, 10), and text at x 10. The width is the larger right edge plus a 10 margin:
    // text 10 + 100 + 10 = 120. The offset moves the window's top-left from the tip: the tip lies
    // 20 in from the arrow's side.
    void layoutFollowsTitleTextAndArrow_data()
    {
        QTest::addColumn<TBalloonPosition>("position");
        QTest::addColumn<QSize>("title");
        QTest::addColumn<QSize>("text");
        QTest::addColumn<bool>("titleBlank");
        QTest::addColumn<QPoint>("titlePos");
        QTest::addColumn<QPoint>("textPos");
        QTest::addColumn<QPoint>("iconPos");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("offset");

        // Both boxes are one line high (13); the text is wider than the title, so it sets the
        // width in the first eight rows.
        const QSize title(40, 13);
        const QSize text(100, 13);
        // Arrow at the bottom: text under the title (12 + 13 + 8), 20 rows for the arrow.
        QTest::newRow("top left, title") << blnArrowTopLeft << title << text << false << QPoint(34, 12)
                                         << QPoint(10, 33) << QPoint(10, 10) << QSize(120, 76) << QPoint(-100, -76);
        // Arrow on the left side: tip 20 from the left, so x offset -20; top-left variants put the
        // tip 20 from the right, 120 - 20 = 100.
        QTest::newRow("top right, title") << blnArrowTopRight << title << text << false << QPoint(34, 12)
                                          << QPoint(10, 33) << QPoint(10, 10) << QSize(120, 76) << QPoint(-20, -76);
        // Arrow on top: everything 20 rows lower, the window as high, its top 2 above the tip.
        QTest::newRow("bottom left, title") << blnArrowBottomLeft << title << text << false << QPoint(34, 32)
                                            << QPoint(10, 53) << QPoint(10, 30) << QSize(120, 76) << QPoint(-100, -2);
        // Height stays 76 because the 20 arrow rows move from below the body to above it; only the
        // content and y offset shift.
        QTest::newRow("bottom right, title") << blnArrowBottomRight << title << text << false << QPoint(34, 32)
                                             << QPoint(10, 53) << QPoint(10, 30) << QSize(120, 76) << QPoint(-20, -2);
        // A blank title gives its line to the text.
        QTest::newRow("top left, blank") << blnArrowTopLeft << QSize(3, 13) << text << true << QPoint(34, 12)
                                         << QPoint(10, 12) << QPoint(10, 10) << QSize(120, 55) << QPoint(-100, -55);
        // Blank title: the text takes row 12, and the height drops by the title line and gap, 76 -
        // (13 + 8) = 55.
        QTest::newRow("top right, blank") << blnArrowTopRight << QSize(3, 13) << text << true << QPoint(34, 12)
                                          << QPoint(10, 12) << QPoint(10, 10) << QSize(120, 55) << QPoint(-20, -55);
        // Even with the arrow on top, the y offset stays -2 whatever the height.
        QTest::newRow("bottom left, blank") << blnArrowBottomLeft << QSize(3, 13) << text << true << QPoint(34, 32)
                                            << QPoint(10, 32) << QPoint(10, 30) << QSize(120, 55) << QPoint(-100, -2);
        // A blank title still keeps its title position, although nothing is drawn there.
        QTest::newRow("bottom right, blank") << blnArrowBottomRight << QSize(3, 13) << text << true << QPoint(34, 32)
                                             << QPoint(10, 32) << QPoint(10, 30) << QSize(120, 55) << QPoint(-20, -2);
        // A title reaching further right than the text decides the width: 34 + 150 + 10.
        QTest::newRow("wide title") << blnArrowTopRight << QSize(150, 13) << QSize(50, 13) << false << QPoint(34, 12)
                                    << QPoint(10, 33) << QPoint(10, 10) << QSize(194, 76) << QPoint(-20, -76);
        // A short text under a blank title still leaves room for the blank's width.
        QTest::newRow("short text, blank") << blnArrowTopLeft << QSize(3, 13) << QSize(20, 13) << true << QPoint(34, 12)
                                           << QPoint(10, 12) << QPoint(10, 10) << QSize(47, 55) << QPoint(-27, -55);
        // A three-line text (39 high) adds 26 rows: 76 + 26 = 102. The title's right edge 34 + 40
        // + 10 = 84 beats the text's 10 + 60 + 10 = 80.
        QTest::newRow("three lines") << blnArrowBottomRight << title << QSize(60, 39) << false << QPoint(34, 32)
                                     << QPoint(10, 53) << QPoint(10, 30) << QSize(84, 102) << QPoint(-20, -2);
    }

    // Checks every field of the layout row by row. showIcon must be the inverse of titleBlank, so
    // an icon appears only beside a real title.
    void layoutFollowsTitleTextAndArrow()
    {
        QFETCH(TBalloonPosition, position);
        QFETCH(QSize, title);
        QFETCH(QSize, text);
        QFETCH(bool, titleBlank);
        // LayOutBalloon takes measured sizes, not strings, so no widget or font is needed here.
        const BalloonLayout layout = LayOutBalloon(title, text, titleBlank, position);
        QTEST(layout.titlePos, "titlePos");
        QTEST(layout.textPos, "textPos");
        QTEST(layout.iconPos, "iconPos");
        QCOMPARE(layout.showIcon, !titleBlank);
        QTEST(layout.size, "size");
        QTEST(layout.offset, "offset");
    }

    // Rows run the placement with a fixed 120 x 55 balloon (blank title, one 100-wide text line).
    // Each gives the requested position, the tip, the usable screen area, and the position and
    // top-left that must result. A way round fits when the whole window lies inside the area; the
    // edges count as inside.
    void balloonStaysOnTheScreen_data()
    {
        QTest::addColumn<TBalloonPosition>("wanted");
        QTest::addColumn<QPoint>("tip");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<TBalloonPosition>("position");
        QTest::addColumn<QPoint>("topLeft");

        // A balloon of 120 x 55 (a line of text, no title): 20 from the tip to the arrow's
        // edge, 55 above the tip or 2 above it when it hangs below.
        const QRect screen(0, 0, 1024, 768);
        // Top right means body above and right of the tip: (400 - 20, 300 - 55) = (380, 245),
        // inside 1024 x 768.
        QTest::newRow("fits as asked") << blnArrowTopRight << QPoint(400, 300) << screen << blnArrowTopRight
                                       << QPoint(380, 245);
        // Above would start at y 6 - 55 = -49, off the screen. Below starts 2 above the tip: (60 -
        // 20, 6 - 2) = (40, 4).
        QTest::newRow("window parked at the top: below the tip instead")
            << blnArrowTopRight << QPoint(60, 6) << screen << blnArrowBottomRight << QPoint(40, 4);
        // To the right the window would span 980..1099, past 1024. To the left it starts at 1000 -
        // 100 = 900.
        QTest::newRow("at the right edge: left of the tip instead")
            << blnArrowTopRight << QPoint(1000, 300) << screen << blnArrowTopLeft << QPoint(900, 245);
        // Both the vertical and the horizontal switch apply at once.
        QTest::newRow("in the top right corner: below and left")
            << blnArrowTopRight << QPoint(1000, 6) << screen << blnArrowBottomLeft << QPoint(900, 4);
        // Below would run 758..812, past 768. Above gives 760 - 55 = 705.
        QTest::newRow("hanging below at the bottom: above instead")
            << blnArrowBottomRight << QPoint(400, 760) << screen << blnArrowTopRight << QPoint(380, 705);
        // The area starts at y 30, so above (60 - 55 = 5) fails. Below gives 58.
        QTest::newRow("a panel along the top of the screen")
            << blnArrowTopRight << QPoint(400, 60) << QRect(0, 30, 1024, 738) << blnArrowBottomRight << QPoint(380, 58);
        // 85 - 55 = 30 equals the area's top, so the top edge counts as fitting and no switch
        // happens.
        QTest::newRow("exactly room above")
            << blnArrowTopRight << QPoint(400, 85) << QRect(0, 30, 1024, 738) << blnArrowTopRight << QPoint(380, 30);
        // No way round fits: the one closest to fitting, moved onto the screen.
        QTest::newRow("tip at the left edge of a second screen")
            << blnArrowTopRight << QPoint(1030, 5) << QRect(1024, 0, 1280, 1024) << blnArrowBottomRight
            << QPoint(1024, 3);
        // Neither 120 wide nor 55 high fits in 100 x 50. The result is the top-left corner, with
        // bottom right kept as the position.
        QTest::newRow("larger than the screen")
            << blnArrowTopRight << QPoint(50, 25) << QRect(0, 0, 100, 50) << blnArrowBottomRight << QPoint(0, 0);
        // An empty QRect means no area to test, so the wanted position stands even at y 6 - 55 =
        // -49.
        QTest::newRow("no screen known: no bounds")
            << blnArrowTopRight << QPoint(400, 6) << QRect() << blnArrowTopRight << QPoint(380, -49);
    }
    // Besides the chosen position and top-left, checks that the placement carries a layout built
    // for the chosen position, not the wanted one.
    void balloonStaysOnTheScreen()
    {
        QFETCH(TBalloonPosition, wanted);
        QFETCH(QPoint, tip);
        QFETCH(QRect, area);
        // Sizes match the rows' 120 x 55 balloon: blank title, text 10 + 100 + 10 wide.
        const BalloonPlacement placement = PlaceBalloon(tip, QSize(3, 13), QSize(100, 13), true, wanted, area);
        QTEST(placement.position, "position");
        QTEST(placement.topLeft, "topLeft");
        QCOMPARE(placement.layout.size, QSize(120, 55));
        QCOMPARE(
            placement.layout.titlePos, LayOutBalloon(QSize(3, 13), QSize(100, 13), true, placement.position).titlePos);
    }

    // Same case as "window parked at the top", but on a real window on the primary screen's
    // available area. The balloon must switch below its tip and take the mask of the switched
    // position.
    void balloonNearTheScreenTopHangsBelowItsTip()
    {
        // The hint of a window that the desktop keeps one pixel below the screen's top.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The arrow tip is 6 below the area's top, less than the 55-row height, so top right
        // cannot fit.
        TBalloon *b = showBalloon(
            QString(), QStringLiteral("E-Mail an Autor"), 0, blnArrowTopRight, screen.topLeft() + QPoint(76, 6));
        // geometry() is in screen coordinates for this top-level window, so it compares directly
        // with availableGeometry.
        const QRect g = b->geometry();
        QVERIFY2(screen.contains(g),
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
        // Tip minus 20 horizontally and minus 2 vertically: the offsets of the bottom right
        // layout.
        QCOMPARE(g.topLeft(), screen.topLeft() + QPoint(76 - 20, 6 - 2));
        // The window's mask is the shape for its final size and position, so clicks and painting
        // follow the rounded body and arrow.
        QCOMPARE(b->mask(), BalloonShape(g.size(), blnArrowBottomRight));
    }

    // Rows probe single pixels of a 120 x 76 shape. The corners are cut by two pixels on the first
    // row and one on the second. The arrow is a narrow wedge whose upright side is column 99 for
    // top-left and column 20 for top-right, and the tip lies 20 in from the window's side.
    void shapeIsRoundedBodyWithArrow_data()
    {
        QTest::addColumn<TBalloonPosition>("position");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<bool>("inside");

        // All in a 120 x 76 window. Arrow at the bottom: body rows 0..57.
        QTest::newRow("TL corner cut") << blnArrowTopLeft << QPoint(0, 0) << false;
        // Row 0 starts at x 2 and row 1 at x 1: a two-step rounding, not a single missing pixel.
        QTest::newRow("TL corner row 0 from x 2") << blnArrowTopLeft << QPoint(2, 0) << true;
        QTest::newRow("TL corner row 1 from x 1") << blnArrowTopLeft << QPoint(1, 1) << true;
        QTest::newRow("TL corner row 1 not x 0") << blnArrowTopLeft << QPoint(0, 1) << false;
        QTest::newRow("TL top right corner cut") << blnArrowTopLeft << QPoint(119, 0) << false;
        QTest::newRow("TL body edge") << blnArrowTopLeft << QPoint(0, 30) << true;
        QTest::newRow("TL body bottom row") << blnArrowTopLeft << QPoint(60, 57) << true;
        // Row 58 is the first arrow row; only the wedge is filled there, so the middle column is
        // outside.
        QTest::newRow("TL below body") << blnArrowTopLeft << QPoint(60, 58) << false;
        QTest::newRow("TL bottom corner cut") << blnArrowTopLeft << QPoint(0, 57) << false;
        // The wedge narrows toward the tip: at row 70 it reaches x 98 but not 90.
        QTest::newRow("TL arrow") << blnArrowTopLeft << QPoint(98, 70) << true;
        QTest::newRow("TL arrow near tip") << blnArrowTopLeft << QPoint(99, 73) << true;
        QTest::newRow("TL beside arrow, left") << blnArrowTopLeft << QPoint(90, 70) << false;
        // Column 100 is outside even beside the tip: the upright side stays at column 99.
        QTest::newRow("TL beside arrow, right") << blnArrowTopLeft << QPoint(100, 70) << false;
        QTest::newRow("TR arrow") << blnArrowTopRight << QPoint(21, 70) << true;
        QTest::newRow("TR arrow near tip") << blnArrowTopRight << QPoint(20, 74) << true;
        QTest::newRow("TR beside arrow, left") << blnArrowTopRight << QPoint(19, 70) << false;
        QTest::newRow("TR beside arrow, right") << blnArrowTopRight << QPoint(30, 70) << false;
        // Only one arrow is cut out; the other side's position stays empty.
        QTest::newRow("TR where the other arrow would be") << blnArrowTopRight << QPoint(98, 70) << false;
        // Arrow on top: body rows 22..75.
        QTest::newRow("BL above body") << blnArrowBottomLeft << QPoint(60, 21) << false;
        // Here the body's top corner cut lies at row 22, the first body row after the arrow.
        QTest::newRow("BL body top corner cut") << blnArrowBottomLeft << QPoint(0, 22) << false;
        QTest::newRow("BL body top row") << blnArrowBottomLeft << QPoint(2, 22) << true;
        QTest::newRow("BL bottom corner cut") << blnArrowBottomLeft << QPoint(119, 75) << false;
        QTest::newRow("BL bottom row") << blnArrowBottomLeft << QPoint(60, 75) << true;
        // The wedge mirrors vertically: column 99 near the top, narrowing upward.
        QTest::newRow("BL arrow") << blnArrowBottomLeft << QPoint(99, 5) << true;
        QTest::newRow("BL beside arrow, left") << blnArrowBottomLeft << QPoint(90, 5) << false;
        QTest::newRow("BL beside arrow, right") << blnArrowBottomLeft << QPoint(101, 5) << false;
        QTest::newRow("BR arrow") << blnArrowBottomRight << QPoint(21, 5) << true;
        QTest::newRow("BR beside arrow, left") << blnArrowBottomRight << QPoint(19, 5) << false;
        QTest::newRow("BR beside arrow, right") << blnArrowBottomRight << QPoint(30, 5) << false;
        // Row 0 above the tip column is empty: the tip stops short of the window's top.
        QTest::newRow("BR above the tip") << blnArrowBottomRight << QPoint(20, 0) << false;
    }

    // Besides each row's pixel, the shape must never reach outside the window; a mask pixel
    // outside would be lost.
    void shapeIsRoundedBodyWithArrow()
    {
        QFETCH(TBalloonPosition, position);
        QFETCH(QPoint, pixel);
        QFETCH(bool, inside);
        const QRegion shape = BalloonShape(QSize(120, 76), position);
        QCOMPARE(shape.contains(pixel), inside);
        // QRect::contains of a rect is true only when the bounding box lies wholly within 0..119 x
        // 0..75.
        QVERIFY(QRect(0, 0, 120, 76).contains(shape.boundingRect()));
    }

    // Each row starts in the body beside the arrow's upright side and walks toward the tip, one
    // row per step.
    void arrowJoinsTheBody_data()
    {
        QTest::addColumn<TBalloonPosition>("position");
        QTest::addColumn<QPoint>("from"); // a pixel of the body next to the arrow
        QTest::addColumn<int>("step"); // towards the tip
        QTest::newRow("top left") << blnArrowTopLeft << QPoint(99, 50) << 1;
        QTest::newRow("top right") << blnArrowTopRight << QPoint(20, 50) << 1;
        QTest::newRow("bottom left") << blnArrowBottomLeft << QPoint(99, 30) << -1;
        QTest::newRow("bottom right") << blnArrowBottomRight << QPoint(20, 30) << -1;
    }

    // The walk stops at row 73 going down or 4 going up, exclusive. A body and wedge drawn as
    // separate pieces with a gap row fails here and reports the missing row.
    void arrowJoinsTheBody()
    {
        // The column beside the upright side runs without a gap from the body to the tip.
        QFETCH(TBalloonPosition, position);
        QFETCH(QPoint, from);
        QFETCH(int, step);
        const QRegion shape = BalloonShape(QSize(120, 76), position);
        // These are the last rows the test requires; the tip's own last pixels lie beyond them.
        const int end = step > 0 ? 73 : 4;
        for (int y = from.y(); y != end; y += step)
            QVERIFY2(shape.contains(QPoint(from.x(), y)), qPrintable(QString::number(y)));
    }

    // The outline is the one-pixel rim of a region: for a 10 x 5 rectangle, the rectangle minus
    // its 8 x 3 interior.
    void outlineIsTheShapesEdgePixels()
    {
        QCOMPARE(BalloonOutline(QRegion(0, 0, 10, 5)), QRegion(0, 0, 10, 5) - QRegion(1, 1, 8, 3));

        const QRegion shape = BalloonShape(QSize(120, 76), blnArrowTopRight);
        const QRegion outline = BalloonOutline(shape);
        // Subtracting the shape leaves nothing, so every outline pixel belongs to the shape.
        QCOMPARE(outline - shape, QRegion());
        QVERIFY(outline.contains(QPoint(60, 0)));
        QVERIFY(outline.contains(QPoint(0, 30)));
        QVERIFY(outline.contains(QPoint(119, 30)));
        QVERIFY(outline.contains(QPoint(60, 57)));
        QVERIFY(outline.contains(QPoint(2, 0))); // along the rounded corner
        QVERIFY(outline.contains(QPoint(1, 1)));
        QVERIFY(!outline.contains(QPoint(60, 30)));
        QVERIFY(!outline.contains(QPoint(3, 3)));
        // At (25, 57) the arrow continues below the body row, so the pixel is interior and not
        // rim.
        QVERIFY(!outline.contains(QPoint(25, 57))); // where the arrow joins, the body goes on
    }

    void balloonPutsItsTipOnThePoint_data()
    {
        QTest::addColumn<TBalloonPosition>("position");
        QTest::newRow("top left") << blnArrowTopLeft;
        QTest::newRow("top right") << blnArrowTopRight;
        QTest::newRow("bottom left") << blnArrowBottomLeft;
        QTest::newRow("bottom right") << blnArrowBottomRight;
    }

    // For every position the arrow tip lands on (400, 300). The mask matches the shape, and each
    // child label lies strictly inside the body, clear of the outline that is painted over it.
    void balloonPutsItsTipOnThePoint()
    {
        QFETCH(TBalloonPosition, position);
        // Default tip from the helper, (400, 300).
        TBalloon *b = showBalloon(QStringLiteral("Info"), QStringLiteral("Hallo, hier spricht Quaxel!"), 0, position);
        const QRect g = b->geometry();
        const bool arrowOnTop = position == blnArrowBottomLeft || position == blnArrowBottomRight;
        // The top-left positions put the body left of the tip, so the arrow sits on the window's
        // right side, 20 from the right edge.
        const bool arrowRight = position == blnArrowTopLeft || position == blnArrowBottomLeft;
        QCOMPARE(arrowRight ? g.x() + g.width() - 20 : g.x() + 20, 400);
        // With the arrow on top, the tip is 2 below the window's top; otherwise the window's
        // bottom edge (y + height) is the tip row.
        QCOMPARE(arrowOnTop ? g.y() + 2 : g.y() + g.height(), 300);
        QCOMPARE(b->mask(), BalloonShape(g.size(), position));
        QVERIFY(b->isVisible());
        // The labels lie inside the body, clear of the outline.
        const QRegion inner = BalloonShape(g.size(), position) - BalloonOutline(BalloonShape(g.size(), position));
        QCOMPARE(QRegion(b->TitleLabel->geometry()) - inner, QRegion());
        QCOMPARE(QRegion(b->TextLabel->geometry()) - inner, QRegion());
        QCOMPARE(QRegion(b->IconImage->geometry()) - inner, QRegion());
    }

    // Rows give a title, a position, the expected top of the text label when no title line comes
    // first (12 with the arrow below, 32 with it on top), and whether the icon shows. A title of
    // only spaces counts as blank, like an empty one.
    void blankTitleShowsNoIconAndLiftsTheText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<TBalloonPosition>("position");
        QTest::addColumn<int>("textTop");
        QTest::addColumn<bool>("icon");
        QTest::newRow("blank, arrow below") << QStringLiteral("  ") << blnArrowTopRight << 12 << false;
        QTest::newRow("blank, arrow on top") << QString() << blnArrowBottomRight << 32 << false;
        QTest::newRow("title, arrow below") << QStringLiteral("Info") << blnArrowTopLeft << 12 << true;
        QTest::newRow("title, arrow on top") << QStringLiteral("Info") << blnArrowBottomLeft << 32 << true;
    }

    void blankTitleShowsNoIconAndLiftsTheText()
    {
        QFETCH(QString, title);
        QFETCH(TBalloonPosition, position);
        QFETCH(int, textTop);
        QFETCH(bool, icon);
        TBalloon *b = showBalloon(title, QStringLiteral("Spielpause"), 0, position);
        QCOMPARE(b->IconImage->isVisible(), icon);
        if (icon) {
            // With a title, the text goes under the title label plus an 8-pixel gap, matching the
            // 12 + 13 + 8 = 33 of the layout rows when the title is 13 high.
            QCOMPARE(b->TextLabel->y(), textTop + b->TitleLabel->height() + 8);
            QCOMPARE(b->IconImage->pixmap().size(), QSize(16, 16));
        } else {
            QCOMPARE(b->TextLabel->y(), textTop);
        }
    }

    // Rows cover the three known types and 7, which the test treats as beyond blnWarning, so it
    // must fall back to the info icon.
    void iconsAreTransparentWhereTheirCornerIs_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("info") << int(blnInfo);
        QTest::newRow("error") << int(blnError);
        QTest::newRow("warning") << int(blnWarning);
        QTest::newRow("unknown gives info") << 7;
    }

    // Every icon is 16 x 16, with a transparent bottom-left pixel and an opaque centre. Known
    // non-info types must differ from the info icon, and unknown types must equal it.
    void iconsAreTransparentWhereTheirCornerIs()
    {
        QFETCH(int, type);
        // The int is cast straight to the enum, so BalloonIcon itself receives the out-of-range
        // value.
        const QImage icon = BalloonIcon(TBalloonType(type)).toImage();
        QCOMPARE(icon.size(), QSize(16, 16));
        QCOMPARE(qAlpha(icon.pixel(0, 15)), 0);
        QCOMPARE(qAlpha(icon.pixel(8, 8)), 255);
        // Relies on blnWarning being the highest of the three known values.
        if (type > blnWarning)
            QCOMPARE(icon, BalloonIcon(blnInfo).toImage());
        else if (type != blnInfo)
            QVERIFY(icon != BalloonIcon(blnInfo).toImage());
    }

    // grab() renders the widget into a pixmap. The middle of row 0 and both side columns at row 20
    // lie on the white rim; points 5 pixels inside lie on the blue fill.
    void balloonIsPaintedBlueWithAWhiteOutline()
    {
        // A blank title and the default top right position, so rows 0..34 are body and row 20 is
        // well inside it.
        TBalloon *b = showBalloon(QString(), QStringLiteral("Hilfe"));
        const QImage image = b->grab().toImage();
        const int w = b->width();
        QCOMPARE(image.pixelColor(w / 2, 0), QColor(Qt::white));
        QCOMPARE(image.pixelColor(0, 20), QColor(Qt::white));
        QCOMPARE(image.pixelColor(w - 1, 20), QColor(Qt::white));
        QCOMPARE(image.pixelColor(w / 2, 5), QColor(0x3A, 0x6E, 0xA5));
        QCOMPARE(image.pixelColor(5, 20), QColor(0x3A, 0x6E, 0xA5));
    }

    // TBalloonControl builds its balloon from a list of lines. Each line is trimmed of surrounding
    // whitespace and the lines are joined with a newline. The label uses plain text, so markup
    // shows as literal characters, and its size must fit both lines and the tags' width.
    void textLinesAreJoinedTrimmedAndShownPlain()
    {
        TBalloonControl control;
        control.Text = { QStringLiteral("  <b>Erste</b> Zeile"), QStringLiteral("Zweite Zeile \t") };
        control.PixelCoordinateX = 300;
        control.PixelCoordinateY = 300;
        // The returned balloon is unused; OpenBalloons must list exactly the one it showed.
        control.ShowBalloon();
        const auto balloons = OpenBalloons();
        QCOMPARE(balloons.size(), 1);
        QLabel *text = balloons.first()->TextLabel;
        QCOMPARE(text->text(), QStringLiteral("<b>Erste</b> Zeile\nZweite Zeile"));
        QCOMPARE(text->textFormat(), Qt::PlainText);
        const QFontMetrics fm(text->font());
        // Two lines need at least one line height plus one more line spacing.
        QVERIFY(text->height() >= fm.height() + fm.lineSpacing()); // two lines
        QVERIFY(text->width() >= fm.horizontalAdvance(QStringLiteral("<b>Erste</b> Zeile")));
        // The settings of the control, as a window puts it: arrow top left, no title, no icon.
        QCOMPARE(balloons.first()->geometry().bottomRight(), QPoint(balloons.first()->geometry().right(), 299));
        QVERIFY(!balloons.first()->IconImage->isVisible());
    }

    // A duration of 2 must not close before 1.5 s but must close within the next 3 s. A duration
    // of 0 must survive the same time and stay visible.
    void durationClosesTheBalloonInTime()
    {
        // QPointer turns null once the balloon is deleted, which is how closing is observed here.
        QPointer<TBalloon> timed = showBalloon(QString(), QStringLiteral("Zwei Sekunden"), 2);
        QPointer<TBalloon> lasting = showBalloon(QString(), QStringLiteral("Bleibt"), 0);
        QTest::qWait(1500);
        QVERIFY(timed);
        // QTRY polls while running the event loop, so the timer and the deferred delete both get
        // to run.
        QTRY_VERIFY_WITH_TIMEOUT(!timed, 3000);
        QTest::qWait(500);
        QVERIFY(lasting);
        QVERIFY(lasting->isVisible());
    }

    // Rows name which part of a titled balloon receives the click: the balloon itself, its title,
    // its text or its icon label.
    void clickOnAnyPartClosesTheBalloon_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("background") << QStringLiteral("background");
        QTest::newRow("title") << QStringLiteral("title");
        QTest::newRow("text") << QStringLiteral("text");
        QTest::newRow("icon") << QStringLiteral("icon");
    }

    void clickOnAnyPartClosesTheBalloon()
    {
        QFETCH(QString, part);
        QPointer<TBalloon> b = showBalloon(QStringLiteral("Info"), QStringLiteral("Klick mich"));
        QWidget *target = b;
        // For the balloon itself, x at the middle of row 3 is inside the body under the default
        // top right layout, above the labels and clear of the cut corners.
        QPoint at(b->width() / 2, 3);
        if (part == QLatin1String("title"))
            target = b->TitleLabel;
        else if (part == QLatin1String("text"))
            target = b->TextLabel;
        else if (part == QLatin1String("icon"))
            target = b->IconImage;
        // Child labels are clicked at their own centre, in their own coordinates.
        if (target != b)
            at = target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        // Passes only once the balloon is deleted, not merely hidden.
        QTRY_VERIFY(!b);
    }

    // CloseAllBalloons returns how many balloons it closed itself. With none open it returns 0,
    // and a balloon already closed by other means is not counted.
    void closeAllBalloonsCountsWhatItClosed()
    {
        QCOMPARE(CloseAllBalloons(), 0);
        // Only the first is tracked by QPointer; the others are found through the top-level widget
        // list afterwards.
        QPointer<TBalloon> a = showBalloon(QString(), QStringLiteral("eins"));
        showBalloon(QString(), QStringLiteral("zwei"), 0, blnArrowBottomLeft);
        showBalloon(QString(), QStringLiteral("drei"), 5, blnArrowTopLeft, { 100, 100 });
        QPointer<TBalloon> clicked = showBalloon(QString(), QStringLiteral("vier"));
        clicked->close(); // already on its way out: not counted again
        // Four were shown and one was closing, so 3 are counted.
        QCOMPARE(CloseAllBalloons(), 3);
        QVERIFY(!a);
        // A closed balloon may still exist until deferred deletion runs, but none may be visible.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TBalloon *>(w) || !w->isVisible());
        // A second call right away finds nothing new to close, so counting cannot repeat.
        QCOMPARE(CloseAllBalloons(), 0);
    }

    // The window manager minimises a balloon with the window it belongs to, when the
    // player clicks that window's minimise button while its hint shows. The balloon
    // closes and leaves its owner minimised: shown again, it would restore its owner
    // with it. A balloon inside its owner is part of the owner's window: it is minimised
    // and restored with it and stays open.
    void balloonMinimisedWithItsOwnerClosesAndLeavesItMinimised_data()
    {
        // Whether the balloon is a child inside its owner or a window of its own.
        QTest::addColumn<bool>("insideOwner");
        QTest::newRow("own window") << false;
        QTest::newRow("inside its owner") << true;
    }

    // Minimises the owner and, for a separate balloon, the balloon as well. After deferred deletes
    // run, the separate balloon must be gone and the owner still minimised. A balloon inside its
    // owner must survive, not be closing, be visible once the owner is restored, and be the only
    // open balloon.
    void balloonMinimisedWithItsOwnerClosesAndLeavesItMinimised()
    {
        QFETCH(bool, insideOwner);
        QWidget owner;
        owner.setGeometry(300, 300, 300, 200);
        owner.show();
        // The owner must be exposed before the balloon is shown against it.
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        TBalloonControl control;
        control.Owner = &owner;
        control.InsideOwner = insideOwner;
        control.Text = { QStringLiteral("Anwendung minimieren") };
        // Inside the owner the tip is a point inside the owner's 300 x 200 area. Otherwise it is a
        // screen point just above the owner's top edge at y 300.
        control.PixelCoordinateX = insideOwner ? 150 : 400;
        control.PixelCoordinateY = insideOwner ? 20 : 298;
        QPointer<TBalloon> b = control.ShowBalloon();
        QVERIFY(b && b->isVisible());

        owner.setWindowState(Qt::WindowMinimized);
        if (!insideOwner)
            b->setWindowState(Qt::WindowMinimized); // as the window manager does with it
        // Gives the state-change events time to arrive; the flush then turns a close into an
        // actual deletion, so the QPointer check can see it.
        QTest::qWait(100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(owner.isMinimized());
        if (!insideOwner) {
            QVERIFY(!b);
            return;
        }
        QVERIFY(b && !b->isClosing());
        owner.setWindowState(Qt::WindowNoState);
        // Restoring the owner shows its child balloon again, without reopening or re-showing it.
        QVERIFY(b->isVisible());
        QCOMPARE(OpenBalloons(), QList<TBalloon *>({ b.data() }));
    }
};

// Generates main(), which creates the QApplication the widget tests need and runs every slot in
// order.
QTEST_MAIN(TestBalloon)
#include "tst_balloon.moc"
