#include "inkcolumns.h"
#include "outlinewalk.h"
#include "shell/quaxelform.h"

#include "components/fonts.h"
#include "components/statictext.h"
#include "dialogs/entrydialog.h"
#include "dialogs/gradientbutton.h"
#include "dialogs/messagewindow.h"
#include "services/highscorefile.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

// The main window and the entry dialog on a screen of the scale the test runs at
// (QT_SCALE_FACTOR, set by the test's registration): the same layout as at scale 1, and
// every text as large as at scale 1 times the scale, inside its box. The scale-1 picture is the same window
// rendered into a picture of device pixel ratio 1. Every frame, edge and border stays a
// closed outline of even lines, also where a logical pixel covers one device pixel here
// and two there.

namespace {

// What a text adds to a picture of a window: the bounds of the pixels that change when
// the text is taken away, and how many they are.
struct Ink
{
    QRect bounds;
    int pixels = 0;
    QImage with;
    QImage without;
};

Ink inkOf(const std::function<QImage()> &picture, const std::function<void(bool shown)> &showText)
{
    const QImage with = picture();
    showText(false);
    const QImage without = picture();
    showText(true);
    Ink ink { {}, 0, with, without };
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ink.bounds |= QRect(x, y, 1, 1);
                ++ink.pixels;
            }
        }
    }
    return ink;
}

// The window as this screen shows it, and as a screen of scale 1 would.
QImage scaledPicture(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage plainPicture(QWidget *window)
{
    QImage picture(window->size(), QImage::Format_RGB32);
    window->render(&picture);
    return picture;
}

// The bounds of ink drawn at scale 1, carried to a device of the given ratio.
QRectF carried(const QRect &plain, qreal ratio)
{
    return { plain.x() * ratio, plain.y() * ratio, plain.width() * ratio, plain.height() * ratio };
}

using namespace OutlineWalk;

QRect geometryIn(const QWidget *window, const QWidget *control)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

const QRgb WindowColour = qRgb(0x33, 0x5E, 0xA8); // 0xA85E33
const QRgb PaleBlue = qRgb(0xD1, 0xE1, 0xFA); // 0xFAE1D1

} // namespace

class TestScaledForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterProgramFonts();
        QVERIFY(m_dir.isValid());
        m_form = std::make_unique<TQuaxelForm>();
        m_form->setHighScoreFile(HighScoreFile(m_dir.filePath("Quaxel.HSC")));
        m_form->LoadHighScore();
        m_form->control("labEnd")->show();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

        m_ratio = m_form->devicePixelRatio();
        QCOMPARE(m_ratio, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
        QCOMPARE(scaledPicture(m_form.get()).size(), (QSizeF(m_form->size()) * m_ratio).toSize());
    }

    void cleanupTestCase() { m_form.reset(); }

    void textsKeepTheirBoxesAndGrowWithTheScale_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // The boxes of the labels that size themselves are those of scale 1.
        QTest::newRow("heading Vorschau") << QStringLiteral("lb_vorschau") << QRect(266, 184, 57, 13);
        QTest::newRow("heading Punkte") << QStringLiteral("LabPunkte") << QRect(266, 336, 44, 13);
        QTest::newRow("heading Linien abgebaut") << QStringLiteral("lb_linien") << QRect(266, 369, 95, 13);
        QTest::newRow("heading Level") << QStringLiteral("lb_level") << QRect(266, 402, 35, 13);
        QTest::newRow("game-over notice") << QStringLiteral("labEnd") << QRect(266, 435, 58, 13);
        QTest::newRow("score") << QStringLiteral("LabScore") << QRect(266, 350, 87, 20);
        QTest::newRow("high-score names") << QStringLiteral("lb_bester") << QRect(262, 111, 57, 60);
        QTest::newRow("high scores") << QStringLiteral("lb_punkte") << QRect(327, 111, 37, 60);
        QTest::newRow("header line") << QStringLiteral("lb_kopf") << QRect(77, 17, 211, 13);
        QTest::newRow("button caption") << QStringLiteral("btn_neu") << QRect(261, 48, 106, 17);
    }
    void textsKeepTheirBoxesAndGrowWithTheScale()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QWidget *control = m_form->control(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);

        inkGrowsWithTheScale(m_form.get(), [control](bool shown) { control->setVisible(shown); });
    }

    void entryDialogTextsGrowWithTheScale_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("prompt") << QStringLiteral("lb_hs");
        QTest::newRow("name field") << QStringLiteral("edt_name");
        QTest::newRow("button caption") << QStringLiteral("btn_cancel");
        QTest::newRow("hint line") << QStringLiteral("lb_1");
    }
    void entryDialogTextsGrowWithTheScale()
    {
        QFETCH(QString, name);
        TEingabeForm dialog;
        dialog.lb_hs->setText(QStringLiteral("Du kannst dich in die\nBestenliste eintragen!"));
        dialog.lb_1->setText(QStringLiteral("Abbruch mit \"ESC\""));
        dialog.edt_name->setText(QStringLiteral("ANNA MÜLLER"));
        // Frames and backgrounds stay; only the texts come and go.
        std::function<void(bool)> showText;
        if (name == QLatin1String("edt_name")) {
            showText = [&dialog](
                           bool shown) { dialog.edt_name->setText(shown ? QStringLiteral("ANNA MÜLLER") : QString()); };
        } else if (name == QLatin1String("btn_cancel")) {
            showText
                = [&dialog](bool shown) { dialog.btn_cancel->setText(shown ? QStringLiteral("Abbruch") : QString()); };
        } else {
            TStaticText *label = name == QLatin1String("lb_hs") ? dialog.lb_hs : dialog.lb_1;
            showText = [label](bool shown) { label->setVisible(shown); };
        }
        inkGrowsWithTheScale(&dialog, showText);
    }

    void messageTextsGrowWithTheScale_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("centred");
        QTest::newRow("question") << QStringLiteral("Frage:") << QStringLiteral("Spiel beenden?") << true;
        QTest::newRow("help") << QStringLiteral("Hilfestellung")
                              << QStringLiteral("Pfeiltasten: bewegen\r\nS: neues Spiel\r\nP: Pause") << false;
    }
    void messageTextsGrowWithTheScale()
    {
        QFETCH(QString, heading);
        QFETCH(QString, text);
        QFETCH(bool, centred);
        TForm_Message window;
        window.prepare(text, MessageButton::Close, heading, centred);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString content = window.StaticText1->text();
        inkGrowsWithTheScale(
            &window, [&window, content](bool shown) { window.StaticText1->setText(shown ? content : QString()); });
    }

    void framesAreClosedOutlinesOfEvenLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("penWidth");
        for (const char *name : { "Shape1", "Shape2", "Shape3", "Shape4", "Shape5", "Shape6", "Shape7", "Shape8",
                 "Shape9", "Shape_left", "Shape_right" })
            QTest::newRow(name) << QString::fromLatin1(name) << 1;
        QTest::newRow("Shape_HG") << QStringLiteral("Shape_HG") << 2;
    }
    void framesAreClosedOutlinesOfEvenLines()
    {
        QFETCH(QString, name);
        QFETCH(int, penWidth);
        const QImage picture = scaledPicture(m_form.get());
        const QRect frame = geometryIn(m_form.get(), m_form->control(name));
        const int lineThickness = frameLineThickness(picture, m_form->control(QStringLiteral("Shape_left")));
        QVERIFY(lineThickness >= 1);

        for (Side side : AllSides) {
            const QList<int> ink = inkAcrossLine(picture, m_ratio, frame, side, 0, penWidth, PaleBlue);
            const int gap = firstGap(ink);
            if (gap >= 0)
                savePicture(picture, name);
            QVERIFY2(gap < 0,
                qPrintable(QStringLiteral("the %1 line has a gap %2 device pixels from its start")
                               .arg(QLatin1String(sideName(side)))
                               .arg(gap)));
            // Every line of a frame as thick as the others, and as every other frame's.
            if (penWidth == 1)
                QCOMPARE(thickness(ink), lineThickness);
            else
                QVERIFY(thickness(ink) > lineThickness);
        }
    }

    void windowBorderSurroundsTheFrameAllRound()
    {
        // Walked in from every pixel of the window's edge: the window's colour first, then
        // the pale frame that fills the client area's edge.
        const QImage picture = scaledPicture(m_form.get());
        const RingGap gap = edgeRingGap(picture, WindowColour, PaleBlue, int(std::ceil(3 * m_ratio)));
        if (gap.side >= 0)
            savePicture(picture, QStringLiteral("border"));
        QVERIFY2(gap.side < 0,
            qPrintable(QStringLiteral("the border or the frame inside it is missing on the %1 side, "
                                      "%2 device pixels along")
                           .arg(QLatin1String(sideName(Side(std::max(0, gap.side)))))
                           .arg(gap.along)));
    }

    void toolButtonEdgesAreClosed_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : { "bt_ende", "bt_minimize", "bt_mail", "bt_download", "btn_help" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void toolButtonEdgesAreClosed()
    {
        // A raised square: a white and a light grey ring on the left and top, a dark and a
        // middle grey ring on the right and bottom.
        QFETCH(QString, name);
        const QImage picture = scaledPicture(m_form.get());
        const QRect button = geometryIn(m_form.get(), m_form->control(name));
        const QRgb outer[] = { qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(105, 105, 105), qRgb(105, 105, 105) };
        const QRgb inner[] = { qRgb(227, 227, 227), qRgb(227, 227, 227), qRgb(160, 160, 160), qRgb(160, 160, 160) };
        for (Side side : AllSides) {
            for (int ring : { 0, 1 }) {
                const QRgb colour = ring == 0 ? outer[side] : inner[side];
                const int gap = firstGap(inkAcrossLine(picture, m_ratio, button, side, ring, 1, colour, 1));
                if (gap >= 0)
                    savePicture(picture, name);
                QVERIFY2(gap < 0,
                    qPrintable(QStringLiteral("ring %1 on the %2 has a gap %3 device pixels along")
                                   .arg(ring)
                                   .arg(QLatin1String(sideName(side)))
                                   .arg(gap)));
            }
        }
    }

    void messageWindowFrameIsClosedAndTheTextMeetsThePanel()
    {
        TForm_Message window;
        window.prepare(
            QStringLiteral("Spiel beenden?"), MessageButton::Yes + MessageButton::No, QStringLiteral("Frage:"), true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage picture = scaledPicture(&window);

        for (Side side : AllSides) {
            const int gap = firstGap(
                inkAcrossLine(picture, m_ratio, window.rect(), side, 0, TForm_Message::FrameWidth, WindowColour));
            if (gap >= 0)
                savePicture(picture, QStringLiteral("message"));
            QVERIFY2(gap < 0,
                qPrintable(QStringLiteral("the frame's %1 side has a gap %2 device pixels along")
                               .arg(QLatin1String(sideName(side)))
                               .arg(gap)));
        }
        // Where the text's background ends, the panel begins: no line of the frame's
        // colour between them. Looked at on the right half, where the panel's gradient
        // has left the frame's colour behind.
        const QRect text = geometryIn(&window, window.StaticText1);
        const int seamFirst = int(std::floor((text.bottom() - 2) * m_ratio));
        const int seamLast = int(std::ceil((text.bottom() + 3) * m_ratio));
        for (int x = picture.width() / 2; x < int(text.right() * m_ratio); ++x) {
            for (int y = seamFirst; y <= seamLast; ++y)
                QVERIFY2(picture.pixel(x, y) != WindowColour,
                    qPrintable(QStringLiteral("the frame's colour at %1,%2 between text and panel").arg(x).arg(y)));
        }
    }

    void entryDialogEdgesAreClosed()
    {
        TEingabeForm dialog;
        dialog.setMode(QStringLiteral("PUNKTE"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage picture = scaledPicture(&dialog);

        // The raised edge of the dialog, light above and left, dark below and right.
        const QRgb light = dialog.p_hs->palette().color(QPalette::Light).rgb();
        const QRgb dark = dialog.p_hs->palette().color(QPalette::Dark).rgb();
        const QRgb edge[] = { light, light, dark, dark };
        // The name field framed in the window's blue, the buttons in pale blue.
        const struct
        {
            const char *name;
            QRect rect;
            QRgb colours[4];
            int trim;
        } outlines[] = {
            { "dialog", dialog.rect(), { edge[0], edge[1], edge[2], edge[3] }, 1 },
            { "name field", geometryIn(&dialog, dialog.edt_name),
                { WindowColour, WindowColour, WindowColour, WindowColour }, 0 },
            { "ok", geometryIn(&dialog, dialog.btn_ok), { PaleBlue, PaleBlue, PaleBlue, PaleBlue }, 0 },
            { "Abbruch", geometryIn(&dialog, dialog.btn_cancel), { PaleBlue, PaleBlue, PaleBlue, PaleBlue }, 0 },
        };
        for (const auto &outline : outlines) {
            for (Side side : AllSides) {
                const int gap = firstGap(
                    inkAcrossLine(picture, m_ratio, outline.rect, side, 0, 1, outline.colours[side], outline.trim));
                if (gap >= 0)
                    savePicture(picture, QStringLiteral("entry"));
                QVERIFY2(gap < 0,
                    qPrintable(QStringLiteral("%1: the %2 side has a gap %3 device pixels along")
                                   .arg(QLatin1String(outline.name), QLatin1String(sideName(side)))
                                   .arg(gap)));
            }
        }
        // Nothing of the panel shows outside its edge: the dialog's last device pixels
        // are the dark edge.
        for (int y = picture.height() / 4; y < picture.height() * 3 / 4; ++y)
            QCOMPARE(QColor(picture.pixel(picture.width() - 1, y)), QColor(dark));
        for (int x = picture.width() / 4; x < picture.width() * 3 / 4; ++x)
            QCOMPARE(QColor(picture.pixel(x, picture.height() - 1)), QColor(dark));
    }

private:
    // How thick the lines of a 1-pixel frame are drawn at this scale.
    int frameLineThickness(const QImage &picture, const QWidget *frame) const
    {
        return thickness(inkAcrossLine(picture, m_ratio, geometryIn(m_form.get(), frame), Top, 0, 1, PaleBlue));
    }

    void savePicture(const QImage &picture, const QString &what) const
    {
        const QString file = QDir::temp().filePath(QStringLiteral("tst_scaledform-%1-x%2.png").arg(what).arg(m_ratio));
        picture.save(file);
        qInfo("picture at this scale saved to %s", qPrintable(file));
    }

    // Every edge of the ink where scale 1 puts it, times the scale: a text cut off at its
    // box, or drawn smaller, misses by far more than the rounding of the scale (a logical
    // pixel of the text engine's placing, and a device pixel). And as much ink per area:
    // letters of scale 1 spread on the gaps of scale 2 reach almost as far but hold a
    // quarter of the ink; letters smoothed to a fractional scale touch more pixels, faintly.
    // At a whole scale, letters drawn at the screen's size rather than scale 1's pixels
    // enlarged: blocky text repeats every pixel in a square, smooth text crosses the
    // squares with its edges. On failure the window is saved for a look.
    void inkGrowsWithTheScale(QWidget *window, const std::function<void(bool shown)> &showText)
    {
        const Ink plain = inkOf([window] { return plainPicture(window); }, showText);
        const Ink scaled = inkOf([window] { return scaledPicture(window); }, showText);
        QVERIFY(!plain.bounds.isEmpty());

        const QRectF expected = carried(plain.bounds, m_ratio);
        const QRectF found(scaled.bounds);
        const qreal slack = m_ratio + 1; // device pixels
        const bool inPlace = std::abs(found.left() - expected.left()) <= slack
            && std::abs(found.top() - expected.top()) <= slack && std::abs(found.right() - expected.right()) <= slack
            && std::abs(found.bottom() - expected.bottom()) <= slack;
        const qreal inkRatio = qreal(scaled.pixels) / plain.pixels / (m_ratio * m_ratio);
        const bool asMuchInk = inkRatio > 0.6 && inkRatio < 1.75;
        const int whole = qRound(m_ratio);
        const double enlarged
            = qFuzzyCompare(m_ratio, qreal(whole)) ? enlargedShare(scaled.with, scaled.without, whole) : 0;
        const bool smooth = enlarged < 0.5;
        if (!inPlace || !asMuchInk || !smooth) {
            const QString file = QDir::temp().filePath(
                QStringLiteral("tst_scaledform-%1-x%2.png").arg(QLatin1String(QTest::currentDataTag())).arg(m_ratio));
            scaledPicture(window).save(file);
            qInfo("window at this scale saved to %s", qPrintable(file));
        }
        const QString where = QStringLiteral("ink %1,%2 %3x%4 at this scale, %5,%6 %7x%8 expected")
                                  .arg(found.x())
                                  .arg(found.y())
                                  .arg(found.width())
                                  .arg(found.height())
                                  .arg(expected.x())
                                  .arg(expected.y())
                                  .arg(expected.width())
                                  .arg(expected.height());
        QVERIFY2(inPlace, qPrintable(where));
        QVERIFY2(asMuchInk, qPrintable(QStringLiteral("ink ratio %1").arg(inkRatio)));
        QVERIFY2(smooth,
            qPrintable(QStringLiteral("%1 of the squares the text touches are one pixel enlarged").arg(enlarged)));
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TQuaxelForm> m_form;
    qreal m_ratio = 1;
};

QTEST_MAIN(TestScaledForm)
#include "tst_scaledform.moc"
