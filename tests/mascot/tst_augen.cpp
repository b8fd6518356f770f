#include "mascot/augen.h"
#include "paintcounter.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

// The eyes control: its geometry and pupil positions as pure functions, then the control
// on a small stand-in for the bird window with a fake pointer. The pixel checks hold at
// the screen scale the test runs at (QT_SCALE_FACTOR, set by the test's registration).

namespace {

// The bird's pupil colour, steel blue, as the program stores colours (red in the low byte).
constexpr quint32 SteelBlue = 0xA56E3A;
const QColor SteelBlueColour(0x3A, 0x6E, 0xA5);
const QColor Grey(0x80, 0x80, 0x80);
const QColor Background(0x20, 0xC0, 0x40);

// A window like the bird's: the eyes, 25 x 17 at (16, 2), in steel blue over a plain
// background, following a pointer that the test moves.
struct BirdWindow
{
    QWidget window;
    TAugen *eyes = new TAugen(&window);
    QPoint pointer { 400, 300 };
    int pointerReads = 0;

    BirdWindow()
    {
        window.setGeometry(100, 120, 55, 85);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Background);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        eyes->setGeometry(16, 2, 25, 17);
        eyes->setPupilColor(SteelBlue);
        eyes->setCursorSource([this] {
            ++pointerReads;
            return pointer;
        });
    }
    Q_DISABLE_COPY_MOVE(BirdWindow)

    [[nodiscard]] bool showWithPupils()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window) && waitForPupils();
    }

    [[nodiscard]] bool waitForPupils()
    {
        return QTest::qWaitFor([this] { return eyes->LastPupils().has_value(); }, 2000);
    }

    QPoint origin() const { return eyes->mapToGlobal(QPoint(0, 0)); }

    // Puts the pointer where the left pupil can sit right under it, at offset in the
    // eyes' own pixels, and waits until it sits there and the window has painted it.
    [[nodiscard]] bool restLeftPupilAt(QPoint offset)
    {
        pointer = origin() + offset;
        const bool there = QTest::qWaitFor(
            [this, offset] { return eyes->LastPupils() && eyes->LastPupils()->at(0) == offset; }, 5000);
        QCoreApplication::processEvents();
        return there;
    }

    // Where the pupils belong for the pointer as it stands, in the eyes' own pixels.
    std::array<QPoint, 2> expectedPupils() const
    {
        const EyeGeometry g = EyeGeometryFor(eyes->size());
        return { PupilPosition(g, origin(), 0, pointer) - origin(), PupilPosition(g, origin(), 1, pointer) - origin() };
    }
};

// The window as the screen shows it, and a reader of one logical pixel's colour (the
// middle of its device pixels).
struct Picture
{
    QImage image;
    qreal ratio;

    explicit Picture(QWidget &window)
        : image(window.grab().toImage().convertToFormat(QImage::Format_RGB32))
        , ratio(image.devicePixelRatio())
    { }

    QColor at(int x, int y) const { return image.pixelColor(int((x + 0.5) * ratio), int((y + 0.5) * ratio)); }

    // The logical bounds of the pixels within the logical area that are not background.
    QRectF inkBounds(const QRect &area) const
    {
        QRect bounds;
        const QRect device(
            int(area.x() * ratio), int(area.y() * ratio), int(area.width() * ratio), int(area.height() * ratio));
        for (int y = device.top(); y <= device.bottom(); ++y)
            for (int x = device.left(); x <= device.right(); ++x)
                if (image.pixelColor(x, y) != Background)
                    bounds |= QRect(x, y, 1, 1);
        return { bounds.x() / ratio, bounds.y() / ratio, bounds.width() / ratio, bounds.height() / ratio };
    }
};

using Setting = std::function<void(TAugen &)>;

// Counts the timer events that reach the object it filters: each one woke the program.
class TimerCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

Q_DECLARE_METATYPE(Setting)

class TestAugen : public QObject
{
    Q_OBJECT

private slots:
    void geometryFollowsTheSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("leftEyeRight");
        QTest::addColumn<int>("rightEyeLeft");
        QTest::addColumn<int>("leftCentreX");
        QTest::addColumn<int>("rightCentreX");
        QTest::addColumn<double>("centreY");
        QTest::addColumn<int>("pupilRadius");
        QTest::addColumn<int>("pupilMargin");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");

        QTest::newRow("the bird's eyes, 25 x 17")
            << QSize(25, 17) << 11 << 13 << 6 << 19 << 8.5 << 2 << 2 << 3.5 << 6.5;
        QTest::newRow("even size, 24 x 16") << QSize(24, 16) << 11 << 13 << 6 << 19 << 8.0 << 2 << 2 << 3.5 << 6.0;
        QTest::newRow("a new control, 100 x 100")
            << QSize(100, 100) << 49 << 51 << 25 << 76 << 50.0 << 10 << 11 << 13.5 << 39.0;
        QTest::newRow("margin rounds down, 60 x 60")
            << QSize(60, 60) << 29 << 31 << 15 << 46 << 30.0 << 6 << 7 << 7.5 << 23.0;
        QTest::newRow("large, 200 x 200")
            << QSize(200, 200) << 99 << 101 << 50 << 151 << 100.0 << 20 << 23 << 26.5 << 77.0;
        QTest::newRow("11 wide is not small") << QSize(11, 40) << 4 << 6 << 2 << 8 << 20.0 << 2 << 2 << 0.0 << 18.0;
        QTest::newRow("10 wide is small") << QSize(10, 40) << 4 << 6 << 2 << 8 << 20.0 << 1 << 1 << 1.0 << 19.0;
        QTest::newRow("10 high is small") << QSize(40, 10) << 19 << 21 << 10 << 31 << 5.0 << 1 << 1 << 8.5 << 4.0;
        QTest::newRow("too small for the margin, 4 x 4")
            << QSize(4, 4) << 1 << 3 << 1 << 4 << 2.0 << 1 << 1 << 0.0 << 1.0;
    }

    void geometryFollowsTheSize()
    {
        QFETCH(QSize, size);
        QFETCH(int, leftEyeRight);
        QFETCH(int, rightEyeLeft);
        QFETCH(int, leftCentreX);
        QFETCH(int, rightCentreX);
        QFETCH(double, centreY);
        QFETCH(int, pupilRadius);
        QFETCH(int, pupilMargin);
        QFETCH(double, a);
        QFETCH(double, b);

        const EyeGeometry g = EyeGeometryFor(size);
        QCOMPARE(g.leftEyeRight, leftEyeRight);
        QCOMPARE(g.rightEyeLeft, rightEyeLeft);
        QCOMPARE(g.leftEye, QRect(0, 0, leftEyeRight, size.height()));
        QCOMPARE(g.rightEye, QRect(rightEyeLeft, 0, size.width() - rightEyeLeft, size.height()));
        QCOMPARE(g.centreX[0], leftCentreX);
        QCOMPARE(g.centreX[1], rightCentreX);
        QCOMPARE(g.centreY, centreY);
        QCOMPARE(g.pupilRadius, pupilRadius);
        QCOMPARE(g.pupilMargin, pupilMargin);
        QCOMPARE(g.rangeA, a);
        QCOMPARE(g.rangeB, b);
    }

    void pupilFollowsThePointerWithinItsRange_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<int>("eye");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("expected");

        // The bird's eyes with their client origin at (100, 200): the left eye's centre is
        // at (106, 208.5), the right one's at (119, 208.5); a = 3.5, b = 6.5.
        const QSize bird(25, 17);
        const QPoint at(100, 200);
        QTest::newRow("inside the range: under the pointer") << bird << at << 0 << QPoint(107, 210) << QPoint(107, 210);
        QTest::newRow("inside the range, up and left") << bird << at << 0 << QPoint(104, 206) << QPoint(104, 206);
        // 109.4999, 208.5133
        QTest::newRow("far right: on the edge") << bird << at << 0 << QPoint(500, 210) << QPoint(109, 208);
        QTest::newRow("far right, right eye") << bird << at << 1 << QPoint(500, 210) << QPoint(122, 208);
        // 102.5000, 208.4957
        QTest::newRow("far left: on the edge") << bird << at << 0 << QPoint(-300, 208) << QPoint(102, 208);
        // 109.0828, 211.5777
        QTest::newRow("far down and right: on the edge") << bird << at << 0 << QPoint(406, 508) << QPoint(109, 211);
        QTest::newRow("straight above: clamped to b") << bird << at << 0 << QPoint(106, 0) << QPoint(106, 202);
        QTest::newRow("straight below: clamped to b") << bird << at << 0 << QPoint(106, 1000) << QPoint(106, 215);
        // Left of the primary screen truncation goes towards zero: -297.4999, 58.4975.
        QTest::newRow("left of the screen: truncated towards zero")
            << bird << QPoint(-300, 50) << 0 << QPoint(-1000, 58) << QPoint(-297, 58);
        QTest::newRow("left of and above the screen")
            << bird << QPoint(-300, 50) << 0 << QPoint(-1000, -400) << QPoint(-297, 56);

        // An even height puts the centre on a whole pixel: (106, 208), a = 3.5, b = 6.
        const QSize even(24, 16);
        QTest::newRow("on the centre: at the centre") << even << at << 0 << QPoint(106, 208) << QPoint(106, 208);
        QTest::newRow("level and far right: centre + a") << even << at << 0 << QPoint(900, 208) << QPoint(109, 208);
        QTest::newRow("level and far left: centre - a") << even << at << 0 << QPoint(-900, 208) << QPoint(102, 208);
        QTest::newRow("level and near: under the pointer") << even << at << 0 << QPoint(103, 208) << QPoint(103, 208);
        QTest::newRow("straight above, right eye") << even << at << 1 << QPoint(119, -50) << QPoint(119, 202);
        QTest::newRow("straight below and near") << even << at << 1 << QPoint(119, 213) << QPoint(119, 213);

        QTest::newRow("too small for the margin: at the centre")
            << QSize(4, 4) << at << 0 << QPoint(500, 500) << QPoint(101, 202);
        QTest::newRow("squeezed to a point: at the centre")
            << QSize(2, 2) << at << 0 << QPoint(500, 500) << QPoint(100, 201);
    }

    void pupilFollowsThePointerWithinItsRange()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, origin);
        QFETCH(int, eye);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, expected);

        QCOMPARE(PupilPosition(EyeGeometryFor(size), origin, eye, pointer), expected);
    }

    void farPointerPutsThePupilOnTheRangeEdgeTowardsIt_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("the bird's eyes, 25 x 17") << QSize(25, 17);
        QTest::newRow("a new control, 100 x 100") << QSize(100, 100);
        QTest::newRow("wide, 300 x 60") << QSize(300, 60);
    }

    void farPointerPutsThePupilOnTheRangeEdgeTowardsIt()
    {
        QFETCH(QSize, size);

        const EyeGeometry g = EyeGeometryFor(size);
        const QPoint origin(1000, 1000);
        for (int eye : { 0, 1 }) {
            const double ex = origin.x() + g.centreX[eye];
            const double ey = origin.y() + g.centreY;
            for (int degrees = 1; degrees < 360; degrees += 7) {
                const double angle = degrees * std::numbers::pi / 180;
                const QPoint pointer(int(ex + 800 * std::cos(angle)), int(ey + 800 * std::sin(angle)));
                const QPoint pupil = PupilPosition(g, origin, eye, pointer);
                const double px = pupil.x() - ex;
                const double py = pupil.y() - ey;
                // Truncation moves the pupil by less than a pixel on each axis.
                const double onEdge = (px * px) / (g.rangeA * g.rangeA) + (py * py) / (g.rangeB * g.rangeB);
                QVERIFY2(std::abs(std::sqrt(onEdge) - 1) < 2.0 / std::min(g.rangeA, g.rangeB),
                    qPrintable(QStringLiteral("eye %1 at %2 degrees: %3").arg(eye).arg(degrees).arg(onEdge)));
                const double towards = std::atan2(pointer.y() - ey, pointer.x() - ex);
                const double miss = std::abs(std::sin(std::atan2(py, px) - towards)) * std::hypot(px, py);
                QVERIFY2(miss < 1.5,
                    qPrintable(
                        QStringLiteral("eye %1 at %2 degrees: off the line by %3").arg(eye).arg(degrees).arg(miss)));
            }
        }
    }

    void newControlIs100By100WithWhiteEyesAndBlackPupils()
    {
        TAugen eyes;
        QCOMPARE(eyes.size(), QSize(100, 100));
        QCOMPARE(eyes.sizeHint(), QSize(100, 100));
        QCOMPARE(eyes.active(), true);
        QCOMPARE(eyes.eyeColor(), quint32(0xFFFFFF));
        QCOMPARE(eyes.pupilColor(), quint32(0));
        QCOMPARE(eyes.geometryOfEyes().pupilRadius, 10);
    }

    void heightIsNeverAboveTheWidth_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        for (const bool shown : { true, false }) {
            const char *when = shown ? "shown" : "hidden until shown";
            QTest::addRow("30 x 50 is cut, %s", when) << shown << QSize(30, 50) << QSize(30, 30);
            QTest::addRow("50 x 30 stays, %s", when) << shown << QSize(50, 30) << QSize(50, 30);
            QTest::addRow("40 x 40 stays, %s", when) << shown << QSize(40, 40) << QSize(40, 40);
        }
    }

    void heightIsNeverAboveTheWidth()
    {
        QFETCH(bool, shown);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);

        QWidget window;
        window.resize(120, 120);
        TAugen eyes(&window);
        if (shown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        eyes.setGeometry(QRect(QPoint(5, 5), requested));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(eyes.size(), expected);
        // The eyes are laid out for the size they have, not the one asked for.
        QCOMPARE(eyes.geometryOfEyes().centreY, expected.height() / 2.0);
    }

    void eyesAndPupilsArePaintedOverTheParent()
    {
        BirdWindow bird;
        QVERIFY(bird.showWithPupils());
        // Left pupil under the pointer at (6, 9); the right pupil at its range's left edge.
        QVERIFY(bird.restLeftPupilAt(QPoint(6, 9)));
        QCOMPARE(bird.eyes->LastPupils()->at(1), QPoint(15, 8));
        const Picture picture(bird.window);

        // Each eye fills exactly its box: the left one (16..26, 2..18) in the window, the
        // right one (29..40, 2..18); the two columns between show the window.
        QCOMPARE(picture.inkBounds(QRect(0, 0, 28, 40)), QRectF(16, 2, 11, 17));
        QCOMPARE(picture.inkBounds(QRect(27, 0, 2, 40)), QRectF());
        QCOMPARE(picture.inkBounds(QRect(28, 0, 27, 40)), QRectF(29, 2, 12, 17));
        // Grey outlines at the edges, white inside, steel blue pupils 4 pixels across.
        QCOMPARE(picture.at(16, 10), Grey);
        QCOMPARE(picture.at(26, 10), Grey);
        QCOMPARE(picture.at(29, 13), Grey);
        QCOMPARE(picture.at(40, 10), Grey);
        QCOMPARE(picture.at(21, 2), Grey);
        QCOMPARE(picture.at(21, 18), Grey);
        QCOMPARE(picture.at(21, 5), QColor(Qt::white));
        QCOMPARE(picture.at(35, 15), QColor(Qt::white));
        QCOMPARE(picture.at(16 + 6, 2 + 9), SteelBlueColour);
        QCOMPARE(picture.at(16 + 5, 2 + 8), SteelBlueColour);
        QCOMPARE(picture.at(16 + 6, 2 + 6), QColor(Qt::white));
        QCOMPARE(picture.at(16 + 6, 2 + 12), QColor(Qt::white));
        QCOMPARE(picture.at(29 + 2, 2 + 8), SteelBlueColour);
        QCOMPARE(picture.at(29 + 1, 2 + 7), SteelBlueColour);
        QCOMPARE(picture.at(29 + 5, 2 + 8), QColor(Qt::white));
    }

    void pupilsAreRepaintedOnlyWhenThePointerMoves()
    {
        BirdWindow bird;
        QVERIFY(bird.showWithPupils());
        QCoreApplication::processEvents();
        PaintCounter counter;
        bird.eyes->installEventFilter(&counter);

        // Over three ticks with the pointer resting: read every tick, never repainted.
        const int readsBefore = bird.pointerReads;
        QTRY_VERIFY2(bird.pointerReads >= readsBefore + 3, "the pointer is polled");
        QCOMPARE(counter.paints, 0);

        bird.pointer += QPoint(3, 2);
        QTRY_COMPARE(counter.paints, 1);
        QCOMPARE(*bird.eyes->LastPupils(), bird.expectedPupils());
        // Two more ticks: the pupils stay as painted.
        const int readsAfterMove = bird.pointerReads;
        QTRY_VERIFY(bird.pointerReads >= readsAfterMove + 2);
        QCOMPARE(counter.paints, 1);
    }

    void movingTheWindowUnderARestingPointerAimsThePupilsAnew()
    {
        BirdWindow bird;
        QVERIFY(bird.showWithPupils());
        QVERIFY(bird.restLeftPupilAt(QPoint(6, 9)));

        bird.window.move(bird.window.pos() + QPoint(40, 0));
        // The pointer is now 40 pixels left of where the left pupil sat.
        QTRY_COMPARE(bird.eyes->LastPupils()->at(0), QPoint(2, 8));
        QCOMPARE(*bird.eyes->LastPupils(), bird.expectedPupils());
    }

    void inactiveEyesShowNoPupilsAndDoNotPoll()
    {
        BirdWindow bird;
        QVERIFY(bird.showWithPupils());
        QVERIFY(bird.restLeftPupilAt(QPoint(6, 9)));
        PaintCounter counter;
        bird.eyes->installEventFilter(&counter);

        bird.eyes->setActive(false);
        QCOMPARE(bird.eyes->active(), false);
        QTRY_COMPARE(counter.paints, 1);
        QVERIFY(!bird.eyes->LastPupils());
        QCOMPARE(Picture(bird.window).at(16 + 6, 2 + 9), QColor(Qt::white));

        const int reads = bird.pointerReads;
        const int paints = counter.paints;
        bird.pointer += QPoint(-20, 30);
        QTest::qWait(350);
        QCOMPARE(bird.pointerReads, reads);
        QCOMPARE(counter.paints, paints);
        QVERIFY(!bird.eyes->LastPupils());

        // Back on: the pupils return with the next tick, aimed at the pointer as it is now.
        bird.eyes->setActive(true);
        QCOMPARE(bird.eyes->active(), true);
        QVERIFY(bird.waitForPupils());
        QCOMPARE(*bird.eyes->LastPupils(), bird.expectedPupils());
    }

    // Eyes nobody can see do not wake the program ten times a second; shown again, they
    // follow the pointer with the next tick.
    void eyesThatCannotBeSeenDoNotPoll_data()
    {
        QTest::addColumn<Setting>("putAway");
        QTest::addColumn<Setting>("bringBack");
        QTest::newRow("window hidden") << Setting([](TAugen &e) { e.window()->hide(); })
                                       << Setting([](TAugen &e) { e.window()->show(); });
        QTest::newRow("eyes hidden") << Setting([](TAugen &e) { e.hide(); }) << Setting([](TAugen &e) { e.show(); });
        QTest::newRow("window minimised") << Setting([](TAugen &e) { e.window()->showMinimized(); })
                                          << Setting([](TAugen &e) { e.window()->showNormal(); });
    }
    void eyesThatCannotBeSeenDoNotPoll()
    {
        QFETCH(Setting, putAway);
        QFETCH(Setting, bringBack);
        BirdWindow bird;
        QVERIFY(bird.showWithPupils());
        TimerCounter ticks;
        bird.eyes->installEventFilter(&ticks);
        QTRY_VERIFY(ticks.count > 0);

        putAway(*bird.eyes);
        QCoreApplication::processEvents();
        ticks.count = 0;
        QTest::qWait(350);
        QCOMPARE(ticks.count, 0);
        QVERIFY(bird.eyes->active());

        bringBack(*bird.eyes);
        QVERIFY(QTest::qWaitForWindowExposed(&bird.window));
        bird.pointer += QPoint(3, 2);
        QTRY_VERIFY(ticks.count > 0);
        QVERIFY(bird.waitForPupils());
        QCOMPARE(*bird.eyes->LastPupils(), bird.expectedPupils());
    }

    void eyesNeverShownDoNotPoll()
    {
        TAugen eyes;
        TimerCounter ticks;
        eyes.installEventFilter(&ticks);
        QTest::qWait(350);
        QCOMPARE(ticks.count, 0);
    }

    void aChangedSettingRepaintsWithoutPupilsUntilTheNextTick_data()
    {
        QTest::addColumn<Setting>("setSame");
        QTest::addColumn<Setting>("setOther");
        QTest::addColumn<QColor>("pupilPixel");
        QTest::newRow("EyeColor") << Setting([](TAugen &e) { e.setEyeColor(0xFFFFFF); })
                                  << Setting([](TAugen &e) { e.setEyeColor(0x00FFFF); }) << QColor(255, 255, 0);
        QTest::newRow("PupilColor") << Setting([](TAugen &e) { e.setPupilColor(SteelBlue); })
                                    << Setting([](TAugen &e) { e.setPupilColor(0x0000FF); }) << QColor(Qt::white);
        QTest::newRow("size") << Setting([](TAugen &e) { e.resize(25, 17); })
                              << Setting([](TAugen &e) { e.resize(25, 18); }) << QColor(Qt::white);
    }

    void aChangedSettingRepaintsWithoutPupilsUntilTheNextTick()
    {
        QFETCH(Setting, setSame);
        QFETCH(Setting, setOther);
        QFETCH(QColor, pupilPixel);

        BirdWindow bird;
        QVERIFY(bird.showWithPupils());
        QVERIFY(bird.restLeftPupilAt(QPoint(6, 9)));
        PaintCounter counter;
        bird.eyes->installEventFilter(&counter);

        setSame(*bird.eyes);
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        QVERIFY(bird.eyes->LastPupils());

        setOther(*bird.eyes);
        QVERIFY(!bird.eyes->LastPupils());
        QCoreApplication::processEvents();
        QVERIFY(counter.paints > 0);
        bird.eyes->removeEventFilter(&counter);
        QCOMPARE(Picture(bird.window).at(16 + 6, 2 + 9), pupilPixel);

        // The pointer has not moved; the next tick brings the pupils back all the same.
        QVERIFY(bird.waitForPupils());
        QCOMPARE(*bird.eyes->LastPupils(), bird.expectedPupils());
    }
};

QTEST_MAIN(TestAugen)
#include "tst_augen.moc"
