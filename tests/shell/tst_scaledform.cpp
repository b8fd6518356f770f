#include "shell/quaxelform.h"

#include "dialogs/entrydialog.h"
#include "dialogs/fonts.h"
#include "dialogs/gradientbutton.h"
#include "dialogs/statictext.h"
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
// rendered into a picture of device pixel ratio 1.

namespace {

// What a text adds to a picture of a window: the bounds of the pixels that change when
// the text is taken away, and how many they are.
struct Ink
{
    QRect bounds;
    int pixels = 0;
};

Ink inkOf(const std::function<QImage()> &picture, const std::function<void(bool shown)> &showText)
{
    const QImage with = picture();
    showText(false);
    const QImage without = picture();
    showText(true);
    Ink ink;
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

private:
    // Every edge of the ink where scale 1 puts it, times the scale: a text cut off at its
    // box, or drawn smaller, misses by far more than the rounding of the scale. And as
    // much ink per area: letters of scale 1 spread on the gaps of scale 2 reach almost as
    // far but hold a quarter of the ink. On failure the window is saved for a look.
    void inkGrowsWithTheScale(QWidget *window, const std::function<void(bool shown)> &showText)
    {
        const Ink plain = inkOf([window] { return plainPicture(window); }, showText);
        const Ink scaled = inkOf([window] { return scaledPicture(window); }, showText);
        QVERIFY(!plain.bounds.isEmpty());

        const QRectF expected = carried(plain.bounds, m_ratio);
        const QRectF found(scaled.bounds);
        constexpr qreal Slack = 2; // device pixels
        const bool inPlace = std::abs(found.left() - expected.left()) <= Slack
            && std::abs(found.top() - expected.top()) <= Slack && std::abs(found.right() - expected.right()) <= Slack
            && std::abs(found.bottom() - expected.bottom()) <= Slack;
        const qreal inkRatio = qreal(scaled.pixels) / plain.pixels / (m_ratio * m_ratio);
        const bool asMuchInk = inkRatio > 0.6 && inkRatio < 1.5;
        if (!inPlace || !asMuchInk) {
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
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TQuaxelForm> m_form;
    qreal m_ratio = 1;
};

QTEST_MAIN(TestScaledForm)
#include "tst_scaledform.moc"
