#include "components/formcontrols.h"
#include "shell/quaxelform.h"

#include "components/fonts.h"
#include "services/highscorefile.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The main window fitted to its monitor with Ctrl+Alt+M. The test runs on offscreen
// monitors as high as the window (461 pixels) times 1, 1.25, 1.5 and 2 (fitscreens.json),
// side by side and wide enough that the height sets the scale.

namespace {

QScreen *screenNamed(const QString &name)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

QStringList linesOf(const TTextLabel *label)
{
    return label->text().split(QStringLiteral("\r\n"));
}

} // namespace

class TestFittedForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterProgramFonts();
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        QFile::remove(m_dir.filePath("Quaxel.HSC"));
        m_form = std::make_unique<TQuaxelForm>();
    }

    void cleanup() { m_form.reset(); }

    void textsStandWholeInTheirBoxes_data() { scales(); }
    void textsStandWholeInTheirBoxes()
    {
        QFETCH(QString, screen);
        fitOn(screen);
        if (QTest::currentTestFailed())
            return;

        // The header, the headings, the values, the list.
        const QList<TTextLabel *> labels = m_form->findChildren<TTextLabel *>();
        QVERIFY(labels.size() > 10);
        for (const TTextLabel *label : labels) {
            const QFontMetrics metrics(label->font());
            for (const QString &line : linesOf(label)) {
                QVERIFY2(metrics.horizontalAdvance(line) <= label->width(),
                    qPrintable(QStringLiteral("%1: \"%2\" needs %3 pixels, the box has %4")
                                   .arg(label->objectName(), line)
                                   .arg(metrics.horizontalAdvance(line))
                                   .arg(label->width())));
            }
        }
    }

    void headingsGrowWithTheScale_data() { scales(); }
    void headingsGrowWithTheScale()
    {
        QFETCH(QString, screen);
        QFETCH(int, headingPixels);
        fitOn(screen);
        if (QTest::currentTestFailed())
            return;
        // The bitmap face where it has the size, else an outline face; inside the frame.
        const QRect frame = m_form->control("Shape_right")->geometry();
        for (const char *name : { "lb_vorschau", "LabPunkte", "lb_linien", "lb_level" }) {
            const QWidget *heading = m_form->control(QLatin1String(name));
            const QFontInfo shown(heading->font());
            QCOMPARE(shown.pixelSize(), headingPixels);
            QCOMPARE(QFontDatabase::isSmoothlyScalable(shown.family()), headingPixels != 13);
            QVERIFY2(heading->geometry().right() < frame.right(),
                qPrintable(QStringLiteral("%1 ends at %2, the frame at %3")
                               .arg(QLatin1String(name))
                               .arg(heading->geometry().right())
                               .arg(frame.right())));
        }
    }

    void theListIsSplitAgain_data() { scales(); }
    void theListIsSplitAgain()
    {
        QFETCH(QString, screen);
        fitOn(screen);
        if (QTest::currentTestFailed())
            return;
        // The scores as wide as their scaled text, inside the scaled frame; the names
        // beside them, whole.
        const QWidget *scores = m_form->control("lb_punkte");
        const QWidget *names = m_form->control("lb_bester");
        const QRect frame = m_form->control("Shape_right")->geometry();
        QCOMPARE(scores->width(), scores->sizeHint().width());
        QVERIFY2(scores->geometry().right() < frame.right(),
            qPrintable(QStringLiteral("scores end at %1, the frame at %2")
                           .arg(scores->geometry().right())
                           .arg(frame.right())));
        QVERIFY(frame.left() < names->x());
        QCOMPARE(names->width(), names->sizeHint().width());
    }

    // The names stand whole wherever the score on their own line leaves them the room;
    // only what truly does not fit is cut, and never runs into its score.
    void namesTakeTheRoomTheScoresLeave_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("shown");
        const QString wide = QStringLiteral("WWWWWWWWWWWW");
        const QString umlauts = QStringLiteral("Jürgen ößäü");
        // Twelve of the widest letter fit at no scale; they are cut at the score, not
        // at the heading "Punkte:".
        QTest::newRow("twelve W beside 300, scale 1")
            << QStringLiteral("x1") << wide << 300 << QStringLiteral("WWWWWW…");
        QTest::newRow("twelve W beside 300, scale 2")
            << QStringLiteral("x2") << wide << 300 << QStringLiteral("WWWWWW…");
        QTest::newRow("umlauts beside 300, scale 1") << QStringLiteral("x1") << umlauts << 300 << umlauts;
        QTest::newRow("umlauts beside 300, scale 1.25") << QStringLiteral("x1.25") << umlauts << 300 << umlauts;
        QTest::newRow("umlauts beside 300, scale 2") << QStringLiteral("x2") << umlauts << 300 << umlauts;
        // Beside a wide score the umlauts fit only where the larger type leaves the room.
        QTest::newRow("umlauts beside 123450, scale 1")
            << QStringLiteral("x1") << umlauts << 123450 << QStringLiteral("Jürgen öß…");
        QTest::newRow("umlauts beside 123450, scale 2") << QStringLiteral("x2") << umlauts << 123450 << umlauts;
        QTest::newRow("twelve letters beside 12345, scale 1")
            << QStringLiteral("x1") << QStringLiteral("abcdefghijkl") << 12345 << QStringLiteral("abcdefghijkl");
    }
    void namesTakeTheRoomTheScoresLeave()
    {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        QFETCH(int, score);
        QFETCH(QString, shown);
        const HighScoreFile file(m_dir.filePath("Quaxel.HSC"));
        QCOMPARE(file.save(score, name), HighScoreFile::SaveResult::Saved);
        fitOn(screen, file);
        if (QTest::currentTestFailed())
            return;

        auto *names = qobject_cast<TTextLabel *>(m_form->control("lb_bester"));
        auto *scores = qobject_cast<TTextLabel *>(m_form->control("lb_punkte"));
        const QFontMetrics metrics(names->font());
        const QStringList nameLines = names->shownLines();
        const QStringList scoreLines = scores->shownLines();
        QCOMPARE(nameLines.value(2), shown);
        QCOMPARE(names->text().split(QStringLiteral("\r\n")).value(2), name);
        // Each name ends before the score on its line begins.
        for (int line = 0; line < 5; ++line) {
            const int nameEnd = names->x() + metrics.horizontalAdvance(nameLines.value(line));
            const int scoreStart = scores->geometry().right() + 1 - metrics.horizontalAdvance(scoreLines.value(line));
            QVERIFY2(nameEnd < scoreStart,
                qPrintable(QStringLiteral("line %1: \"%2\" ends at %3, \"%4\" begins at %5")
                               .arg(line)
                               .arg(nameLines.value(line))
                               .arg(nameEnd)
                               .arg(scoreLines.value(line))
                               .arg(scoreStart)));
        }
    }

private:
    static void scales()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("headingPixels");
        // The headings show the bitmap face's 13-pixel strike at scale 1; fitted, they
        // stay inside their scaled boxes.
        QTest::newRow("scale 1") << QStringLiteral("x1") << 13;
        QTest::newRow("scale 1.25") << QStringLiteral("x1.25") << 16;
        QTest::newRow("scale 1.5") << QStringLiteral("x1.5") << 19;
        QTest::newRow("scale 2") << QStringLiteral("x2") << 26;
    }

    // Shows the window with a short list on the named monitor, then presses Ctrl+Alt+M.
    void fitOn(const QString &screenName)
    {
        const HighScoreFile file(m_dir.filePath("Quaxel.HSC"));
        QCOMPARE(file.save(123450, QStringLiteral("abcdefgh")), HighScoreFile::SaveResult::Saved);
        QCOMPARE(file.save(300, QStringLiteral("Anna")), HighScoreFile::SaveResult::Saved);
        fitOn(screenName, file);
    }

    // Shows the window with the list of file on the named monitor, then fits it.
    void fitOn(const QString &screenName, const HighScoreFile &file)
    {
        QScreen *screen = screenNamed(screenName);
        QVERIFY2(screen, qPrintable(screenName));
        m_form->setHighScoreFile(file);
        m_form->LoadHighScore();
        m_form->setScreen(screen);
        m_form->move(screen->geometry().topLeft() + QPoint(40, 0));
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QCOMPARE(m_form->screen(), screen);

        QTest::keyClick(m_form.get(), Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        // Scaled by the monitor's height : the window's, 461.
        QCOMPARE(m_form->control("Shape_HG")->height(), qRound(459.0 * screen->geometry().height() / 461));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TQuaxelForm> m_form;
};

QTEST_MAIN(TestFittedForm)
#include "tst_fittedform.moc"
