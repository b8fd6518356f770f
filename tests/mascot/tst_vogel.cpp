#include "modaldriver.h"
#include "playedtone.h"

#include "components/formcontrols.h"
#include "components/statictext.h"
#include "dialogs/messagewindow.h"
#include "mascot/augen.h"
#include "mascot/balloon.h"
#include "mascot/vogel.h"
#include "services/sound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

// The balloons a player sees.
QList<TBalloon *> openBalloons()
{
    QList<TBalloon *> shown = OpenBalloons();
    shown.removeIf([](TBalloon *balloon) { return !balloon->isVisible(); });
    return shown;
}

// Notes every modal window that comes up while it lives, and closes it, so that a
// notice nobody expects cannot block the test.
class ModalWatch
{
public:
    ModalWatch()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++m_seen;
                modal->close();
            }
        });
        m_poll.start(5);
    }
    int seen() const { return m_seen; }

private:
    QTimer m_poll;
    int m_seen = 0;
};

} // namespace

// The bird on the offscreen screen (800 x 800). The process starts on a system without
// sound (ALSA_CONFIG_PATH names a card that does not exist); the sound tests switch to
// a device of their own (the exclusive test device, which a test can hold to make
// playing fail while the device is there).
class TestVogel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        IgnoreOffscreenPlatformWarnings();
        QVERIFY(m_dir.isValid());
        m_noDeviceConfig = qEnvironmentVariable("ALSA_CONFIG_PATH");
        m_lock = m_dir.filePath("device.lock");
        m_out = m_dir.filePath("out.raw");
        m_deviceConfig = m_dir.filePath("asound.conf");
        QFile conf(m_deviceConfig);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("pcm_type.exclusive { lib \"%1\" }\n"
                                  "pcm.!default { type exclusive lock \"%2\" file \"%3\" }\n")
                       .arg(QStringLiteral(EXCLUSIVE_DEVICE_MODULE), m_lock, m_out)
                       .toUtf8());
    }

    void cleanup()
    {
        m_bird.reset();
        CloseAllBalloons();
        CloseSoundOutput();
        qputenv("ALSA_CONFIG_PATH", m_noDeviceConfig.toLocal8Bit());
        QFile::remove(m_out);
    }

    void windowIsAFramelessToolAboveOthersCentredWhenFirstShown()
    {
        m_bird = std::make_unique<TForm_Vogel>();
        const Qt::WindowFlags flags = m_bird->windowFlags();
        QCOMPARE(m_bird->windowType(), Qt::Tool);
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(m_bird->size(), QSize(55, 85));
        QCOMPARE(m_bird->Vogel->geometry(), QRect(0, 0, 55, 85));
        QVERIFY(!m_bird->isVisible());
        // Created: the top-left corner at the middle of the screen.
        QCOMPARE(m_bird->pos(), QPoint(400, 400));

        m_bird->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_bird.get()));
        QCOMPARE(m_bird->pos(), QPoint((800 - 55) / 2, (800 - 85) / 2));
        // Later showings leave the bird where it was put.
        m_bird->hide();
        m_bird->move(10, 20);
        m_bird->show();
        QCOMPARE(m_bird->pos(), QPoint(10, 20));
    }

    void pressingAndDraggingTheBirdDoesNotMoveIt()
    {
        showBird(100, 100);
        QTest::mousePress(m_bird->Vogel, Qt::LeftButton, {}, QPoint(27, 60));
        QTest::mouseMove(m_bird->Vogel, QPoint(60, 90));
        QTest::mouseRelease(m_bird->Vogel, Qt::LeftButton, {}, QPoint(60, 90));
        QCOMPARE(m_bird->pos(), QPoint(100, 100));
    }

    void windowShapeIsTheBird_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top-left corner") << QPoint(0, 0) << false;
        QTest::newRow("top-right corner") << QPoint(54, 0) << false;
        QTest::newRow("bottom-left corner") << QPoint(0, 84) << false;
        QTest::newRow("below the feet") << QPoint(27, 84) << false;
        QTest::newRow("beside the head") << QPoint(5, 20) << false;
        QTest::newRow("belly") << QPoint(27, 55) << true;
        QTest::newRow("left eye") << QPoint(22, 10) << true;
        QTest::newRow("right eye") << QPoint(34, 10) << true;
        QTest::newRow("beak") << QPoint(27, 23) << true;
    }

    void windowShapeIsTheBird()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        showBird(100, 100);
        const QRegion mask = m_bird->windowHandle()->mask();
        QVERIFY(!mask.isEmpty());
        QCOMPARE(mask.contains(point), inside);
    }

    void shapeOfAFrameIsItsOpaquePixelsCentredAndCut()
    {
        // A frame of 5 x 4 with a pixel on its left edge and one in its middle, in a
        // control narrower and taller than the frame: one column is cut off at each side
        // and the frame sits two rows down.
        QImage frame(5, 4, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        frame.setPixel(0, 1, qRgb(0, 0, 255));
        frame.setPixel(2, 2, qRgba(0, 0, 255, 1));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("frame.png"));
        QVERIFY(frame.save(file));
        QCOMPARE(BirdShapes(file, QSize(3, 8)), QList<QRegion> { QRegion(1, 4, 1, 1) });

        // The bird's own animation, frame by frame: exactly the opaque pixels.
        const QList<QRegion> shapes = BirdShapes(BirdPicturePath, QSize(55, 85));
        QCOMPARE(shapes.size(), 3);
        QImageReader reader(BirdPicturePath);
        QImage bird;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(reader.read(&bird));
            QCOMPARE(bird.size(), QSize(57, 80));
            for (int y = 0; y < 85; ++y)
                for (int x = 0; x < 55; ++x) {
                    const QPoint source(x + 1, y - 2);
                    const bool opaque = bird.rect().contains(source) && qAlpha(bird.pixel(source)) != 0;
                    if (shapes[i].contains(QPoint(x, y)) != opaque)
                        QFAIL(qPrintable(QStringLiteral("frame %1, pixel %2,%3").arg(i).arg(x).arg(y)));
                }
        }
    }

    void shapeFollowsTheFrameOnTheScreen()
    {
        showBird(100, 100);
        const QList<QRegion> shapes = BirdShapes(BirdPicturePath, QSize(55, 85));
        // The grinning bird holds its wings otherwise: one shape for all frames would
        // show the key colour beside the wings.
        QVERIFY(shapes[0] != shapes[1]);
        QMovie *animation = m_bird->Vogel->animation();
        for (const int frame : { 1, 2, 0 }) {
            QVERIFY(animation->jumpToFrame(frame));
            QCOMPARE(m_bird->windowHandle()->mask(), shapes[frame]);
        }
        // Speaking restarts the animation; it comes to rest on its last frame.
        m_bird->SayText(QStringLiteral("Hallo"), false);
        QTRY_COMPARE(m_bird->Vogel->animation()->state(), QMovie::NotRunning);
        QCOMPARE(m_bird->windowHandle()->mask(), shapes[2]);
    }

    void eyesSitOverThePaintedEyes()
    {
        showBird(100, 100);
        TAugen *eyes = m_bird->Augen;
        QCOMPARE(eyes->geometry(), QRect(16, 2, 25, 17));
        QCOMPARE(eyes->pupilColor(), 0xA56E3Au);
        QCOMPARE(eyes->eyeColor(), 0xFFFFFFu);
        QVERIFY(eyes->active());
        QCOMPARE(eyes->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(m_bird->Vogel->cursor().shape(), Qt::PointingHandCursor);
        // The painted eyes' pupils lie where the live pupils rest, at the eyes' centres.
        const QImage picture(BirdPicturePath);
        const EyeGeometry geometry = EyeGeometryFor(eyes->size());
        const QPoint pictureOrigin((55 - picture.width()) / 2, (85 - picture.height()) / 2);
        for (int eye = 0; eye < 2; ++eye) {
            const QPoint centre = eyes->pos() + QPoint(geometry.centreX[eye], int(geometry.centreY)) - pictureOrigin;
            const QColor pupil = picture.pixelColor(centre);
            QVERIFY2(pupil.alpha() == 255 && pupil.lightness() < 128, qPrintable(QString::number(eye)));
            const QColor white = picture.pixelColor(centre + QPoint(0, -4));
            QVERIFY2(white.lightness() > 200, qPrintable(QString::number(eye)));
        }
    }

    void titleInfoOnlyForTextsStartingWithTipp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("Tipp at the start") << QStringLiteral("Tipp: P hält das Spiel an.") << QStringLiteral("Info");
        QTest::newRow("just Tipp") << QStringLiteral("Tipp") << QStringLiteral("Info");
        QTest::newRow("Tipp after a blank") << QStringLiteral(" Tipp: P") << QString();
        QTest::newRow("lower case") << QStringLiteral("tipp: P") << QString();
        QTest::newRow("Tip") << QStringLiteral("Tip: P") << QString();
        QTest::newRow("plain text") << QStringLiteral("Hallo") << QString();
    }

    void titleInfoOnlyForTextsStartingWithTipp()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        showBird(100, 100);
        m_bird->SayText(text, false);
        QCOMPARE(m_bird->bh_1->Title, title);
        QCOMPARE(m_bird->bh_1->Text, QStringList { text });
        const QList<TBalloon *> balloons = openBalloons();
        QCOMPARE(balloons.size(), 1);
        QCOMPARE(balloons[0]->TitleLabel->text(), title);
    }

    void balloonOpensTowardsTheWiderSide_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("birdPos");
        QTest::addColumn<int>("position");
        QTest::addColumn<QPoint>("tip");
        const QRect plain(0, 0, 800, 800);
        const QRect odd(0, 0, 801, 600);
        const QRect right(1000, 0, 800, 600);
        // The tip: half the picture's width (27) beside the left edge, 10 further out.
        QTest::newRow("at the centre") << plain << QPoint(400, 300) << int(blnArrowTopLeft) << QPoint(417, 300);
        QTest::newRow("one pixel left") << plain << QPoint(399, 300) << int(blnArrowTopRight) << QPoint(436, 300);
        QTest::newRow("left edge") << plain << QPoint(0, 50) << int(blnArrowTopRight) << QPoint(37, 50);
        QTest::newRow("right half") << plain << QPoint(700, 700) << int(blnArrowTopLeft) << QPoint(717, 700);
        QTest::newRow("odd width, centre rounds down")
            << odd << QPoint(400, 10) << int(blnArrowTopLeft) << QPoint(417, 10);
        QTest::newRow("second screen, its centre")
            << right << QPoint(1400, 100) << int(blnArrowTopLeft) << QPoint(1417, 100);
        QTest::newRow("second screen, left of its centre")
            << right << QPoint(1399, 100) << int(blnArrowTopRight) << QPoint(1436, 100);
    }

    void balloonOpensTowardsTheWiderSide()
    {
        QFETCH(QRect, screen);
        QFETCH(QPoint, birdPos);
        QFETCH(int, position);
        QFETCH(QPoint, tip);
        showBird(birdPos.x(), birdPos.y());
        m_bird->setScreenSource([screen] { return screen; });
        m_bird->SayText(QStringLiteral("Hallo"), false);
        QCOMPARE(int(m_bird->bh_1->Position), position);
        QCOMPARE(QPoint(m_bird->bh_1->PixelCoordinateX, m_bird->bh_1->PixelCoordinateY), tip);
        QCOMPARE(openBalloons().size(), 1);
    }

    void newTextReplacesTheBalloon()
    {
        showBird(100, 100);
        m_bird->SayText(QStringLiteral("Hallo"), false);
        m_bird->SayText(QStringLiteral("Windows\r\nBitte warten!"), false);
        const QList<TBalloon *> balloons = openBalloons();
        QCOMPARE(balloons.size(), 1);
        QVERIFY(balloons[0]->TextLabel->text().contains(QLatin1String("Bitte warten!")));
        QVERIFY(!balloons[0]->TextLabel->text().contains(QLatin1String("Hallo")));
    }

    void blankTextOnlyClosesTheBalloon_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
        QTest::newRow("line breaks and tab") << QStringLiteral("\r\n\t\r\n");
    }

    void blankTextOnlyClosesTheBalloon()
    {
        QFETCH(QString, text);
        showBird(100, 100);
        m_bird->SayText(QStringLiteral("Tipp: Hallo"), false);
        QCOMPARE(openBalloons().size(), 1);
        m_bird->SayText(text, false);
        QCOMPARE(openBalloons().size(), 0);
        // Nothing else was set up for a balloon.
        QCOMPARE(m_bird->bh_1->Text, QStringList { QStringLiteral("Tipp: Hallo") });
        QCOMPARE(m_bird->bh_1->Title, QStringLiteral("Info"));
    }

    void birdThatCannotBeSeenIgnoresSayText_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("never shown") << QStringLiteral("new");
        QTest::newRow("hidden") << QStringLiteral("hidden");
        QTest::newRow("disabled") << QStringLiteral("disabled");
    }

    void birdThatCannotBeSeenIgnoresSayText()
    {
        QFETCH(QString, state);
        if (state == QLatin1String("new")) {
            m_bird = std::make_unique<TForm_Vogel>();
        } else {
            showBird(100, 100);
            m_bird->SayText(QStringLiteral("Hallo"), false);
            if (state == QLatin1String("hidden"))
                m_bird->hide();
            else
                m_bird->setEnabled(false);
            // Not even a blank text closes the balloon that is up.
            m_bird->SayText(QString(), false);
            QCOMPARE(openBalloons().size(), 1);
            CloseAllBalloons();
        }
        m_bird->SayText(QStringLiteral("Tipp: Hallo"), true);
        QCOMPARE(openBalloons().size(), 0);
        QCOMPARE(m_bird->bh_1->Title, QString());
        const QString said = state == QLatin1String("new") ? QStringLiteral("Hallo!") : QStringLiteral("Hallo");
        QCOMPARE(m_bird->bh_1->Text, QStringList { said });
    }

    // The window system keeps the balloon with the bird; where the compositor places
    // the windows (Wayland), the balloon is placed from the bird's corner, not the screen's.
    void balloonBelongsToTheBird()
    {
        showBird(100, 100);
        m_bird->SayText(QStringLiteral("Hallo"), false);
        const QList<TBalloon *> balloons = openBalloons();
        QCOMPARE(balloons.size(), 1);
        QCOMPARE(balloons[0]->windowHandle()->transientParent(), m_bird->windowHandle());
    }

    // Where the compositor places the windows, the balloon is drawn inside the bird's
    // window, beside the bird: nowhere the compositor puts that window can one cover
    // the other, and the bird does not move when the window grows or shrinks.
    void speakingInsideItsOwnWindow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("greeting") << QStringLiteral("Hallo");
        QTest::newRow("several lines, taller than the bird")
            << QStringLiteral("Linux 6.1\r\nQt 6.4\r\nPipeWire\r\nmutter\r\nBitte warten!");
        QTest::newRow("hint with a title") << QStringLiteral("Tipp: Hallo");
    }

    void speakingInsideItsOwnWindow()
    {
        QFETCH(QString, text);
        showBird(100, 100);
        m_bird->setSpeaksInOwnWindow(true);
        m_bird->SayText(text, false);
        const QList<TBalloon *> balloons = openBalloons();
        QCOMPARE(balloons.size(), 1);
        TBalloon *balloon = balloons[0];
        QVERIFY(!balloon->isWindow());
        QCOMPARE(balloon->window(), m_bird.get());
        QVERIFY(balloon->TextLabel->text().startsWith(text.left(5)));

        const QRect bird = m_bird->Vogel->geometry();
        QCOMPARE(bird, QRect(0, 0, 55, 85));
        QCOMPARE(m_bird->pos(), QPoint(100, 100));
        QVERIFY(!balloon->geometry().intersects(bird));
        QVERIFY(m_bird->rect().contains(balloon->geometry()));
        QCOMPARE(m_bird->rect(), bird | balloon->geometry());
        // Its arrow points up beside the head.
        QVERIFY(balloon->geometry().top() < 10);

        // The balloon takes clicks like the bird; the gap between them does not.
        const QRegion mask = m_bird->windowHandle()->mask();
        QVERIFY(mask.contains(balloon->geometry().center()));
        QVERIFY(mask.contains(QPoint(27, 55)));
        QVERIFY(!mask.contains(QPoint(bird.right() + 2, balloon->geometry().center().y())));

        // Clicked away, the window is the bird's again.
        QTest::mouseClick(balloon, Qt::LeftButton, {}, balloon->rect().center());
        QTRY_VERIFY(openBalloons().isEmpty());
        QTRY_COMPARE(m_bird->size(), QSize(55, 85));
        QCOMPARE(m_bird->windowHandle()->mask().boundingRect(), m_bird->windowHandle()->mask().boundingRect() & bird);
        QCOMPARE(m_bird->pos(), QPoint(100, 100));
    }

    // A new text replaces the balloon inside the window, and a bird that goes while its
    // clicked balloon has not yet been deleted takes it along.
    void balloonInsideTheWindowIsReplacedAndGoesWithTheBird()
    {
        showBird(100, 100);
        m_bird->setSpeaksInOwnWindow(true);
        m_bird->SayText(QStringLiteral("Linux 6.1\r\nQt 6.4\r\nPipeWire\r\nmutter\r\nBitte warten!"), false);
        const QSize tall = m_bird->size();
        QVERIFY(tall.height() > 85);
        m_bird->SayText(QStringLiteral("Hallo"), false);
        QCOMPARE(openBalloons().size(), 1);
        QVERIFY(m_bird->height() < tall.height());
        QCOMPARE(m_bird->rect(), m_bird->Vogel->geometry() | openBalloons().constFirst()->geometry());

        QPointer<TBalloon> clicked(openBalloons().constFirst());
        QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
        QVERIFY(clicked); // closing, not yet deleted
        m_bird.reset();
        QVERIFY(!clicked);
    }

    void destroyingTheBirdTakesItsBalloonAway()
    {
        showBird(100, 100);
        m_bird->SayText(QStringLiteral("Hallo"), false);
        const QList<TBalloon *> balloons = openBalloons();
        QCOMPARE(balloons.size(), 1);
        const QPointer<TBalloon> balloon(balloons[0]);
        m_bird.reset();
        // Gone at once, not at some later turn of the event loop.
        QVERIFY(!balloon);
    }

    void withoutASoundDeviceTheGreetingIsSkippedQuietly()
    {
        QVERIFY(!SoundDeviceAvailable());
        showBird(100, 100);
        const ModalWatch watch;
        m_bird->SayText(QStringLiteral("Hallo"), true);
        QCOMPARE(openBalloons().size(), 1);
        QTest::qWait(50);
        QCOMPARE(watch.seen(), 0);
    }

    void greetingPlaysTheWholeSoundOnce()
    {
        useTestDevice();
        showBird(100, 100);
        const ModalWatch watch;
        m_bird->SayText(QStringLiteral("Hallo"), true);
        CloseSoundOutput();
        QFile out(m_out);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // The greeting's samples, and the silence the output plays after every sound.
        QCOMPARE(out.size(), 7424 + SilenceAfterSound().size());
        QCOMPARE(watch.seen(), 0);
        QCOMPARE(openBalloons().size(), 1);
    }

    void greetingThatCannotPlayGivesTheResourceNotice()
    {
        useTestDevice();
        // Another program holds the device: it is there, but playing fails.
        const int holder = ::open(QFile::encodeName(m_lock).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
        const auto release = qScopeGuard([holder] { ::close(holder); });
        QVERIFY(SoundDeviceAvailable());

        showBird(100, 100);
        QString notice;
        WhenModalShown<TForm_Message>([&](TForm_Message *w) {
            notice = w->StaticText1->text();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        m_bird->SayText(QStringLiteral("Hallo"), true);
        QVERIFY2(notice.contains(QLatin1String("Ressourcenfehler!")), qPrintable(notice));
        QCOMPARE(openBalloons().size(), 1);
    }

    void delayHandlesEventsAtLeastOnceAndWaitsTheAbsoluteTime_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("zero") << 0;
        QTest::newRow("30 ms") << 30;
        QTest::newRow("minus 30 ms") << -30;
    }

    void delayHandlesEventsAtLeastOnceAndWaitsTheAbsoluteTime()
    {
        QFETCH(int, ms);
        bool handled = false;
        QObject receiver;
        QMetaObject::invokeMethod(
            &receiver, [&handled] { handled = true; }, Qt::QueuedConnection);
        QElapsedTimer clock;
        clock.start();
        TForm_Vogel::DelayMs(ms);
        QVERIFY(handled);
        QVERIFY(clock.elapsed() >= std::abs(ms));
    }

private:
    void showBird(int left, int top)
    {
        m_bird = std::make_unique<TForm_Vogel>();
        m_bird->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_bird.get()));
        m_bird->move(left, top);
        QCOMPARE(m_bird->pos(), QPoint(left, top));
    }

    void useTestDevice()
    {
        CloseSoundOutput();
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(m_deviceConfig));
    }

    QTemporaryDir m_dir;
    QString m_noDeviceConfig;
    QString m_deviceConfig;
    QString m_lock;
    QString m_out;
    std::unique_ptr<TForm_Vogel> m_bird;
};

QTEST_MAIN(TestVogel)
#include "tst_vogel.moc"
