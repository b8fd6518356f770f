/*
 * Checks the hint balloon that a HintBalloonWatcher opens for the control under the pointer. A
 * HintedWindow builds a frameless window with a logo and controls that carry a "hint" property,
 * carry only a tooltip, or carry nothing. hover() moves the pointer onto one of them, and the
 * tests then poll OpenBalloons() to see which text appears, where the balloon's tip lands relative
 * to the logo, and when a shown balloon is kept or replaced. The last test repeats the check on
 * the real main window for each named control. cleanup() closes every balloon and flushes deferred
 * deletes, so each test starts with none open.
 */
#include "shell/hintballoonwatcher.h"
#include "shell/quaxelform.h"

#include "components/fonts.h"
#include "mascot/balloon.h"
#include "services/highscorefile.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

// Moves the real pointer to the widget's centre. Callers then poll with QTRY_ macros, because the
// balloon opens later from the event loop rather than inside this call.
void hover(QWidget *widget)
{
    QTest::mouseMove(widget, widget->rect().center());
    QTest::qWait(20); // the watcher reads the hint once the enter and leave events are over
}

// A window like the main one: a client area with a logo and some hinted controls.
struct HintedWindow
{
    QWidget window { nullptr, Qt::FramelessWindowHint }; // framed windows sit off their geometry
    QWidget *client = new QWidget(&window);
    QLabel *logo = new QLabel(client);
    QWidget *group = new QWidget(client);
    QWidget *first = new QWidget(group);
    QWidget *second = new QWidget(group);
    QWidget *plain = new QWidget(client);
    QWidget *shortHint = new QWidget(client);
    QWidget *paddedHint = new QWidget(client);
    QWidget *tooltipOnly = new QWidget(client);
    // Declared after the controls, so it is built around a logo that already exists. It is
    // destroyed before the window, because members are destroyed in reverse order.
    HintBalloonWatcher watcher { logo };

    HintedWindow()
    {
        // The asserts compute their expected positions from these numbers (window at 100,200, logo
        // at 52,7, 23 wide). Moving either one means changing the expected values below.
        window.setGeometry(100, 200, 300, 200);
        client->setGeometry(1, 1, 298, 198);
        logo->setGeometry(52, 7, 23, 32);
        group->setGeometry(10, 50, 100, 40);
        // Only the group has a hint; first and second have none. Hovering either child therefore
        // shows the group's text, and the watcher sees both as the same hint.
        group->setProperty("hint", QStringLiteral("Gruppenhinweis"));
        first->setGeometry(0, 0, 50, 40);
        second->setGeometry(50, 0, 50, 40);
        plain->setGeometry(10, 100, 40, 40);
        shortHint->setGeometry(60, 100, 40, 40);
        shortHint->setProperty("hint", QStringLiteral("abc"));
        paddedHint->setGeometry(110, 100, 40, 40);
        // Trimmed, this leaves "ab", two characters, which is too short to open a balloon.
        paddedHint->setProperty("hint", QStringLiteral("  \tab \r\n"));
        tooltipOnly->setGeometry(160, 100, 40, 40);
        // There is no hint property here. The first test expects the tooltip text to be used as
        // the hint instead.
        tooltipOnly->setToolTip(QStringLiteral("Nur als Tooltip"));
        window.show();
    }
};

} // namespace

class TestHintBalloon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterProgramFonts(); }

    void cleanup()
    {
        CloseAllBalloons();
        // Balloons closed otherwise are deleted once events run; no test leaves one behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Parks the pointer outside every test window, so the next test's first hover produces a
        // real enter event.
        QCursor::setPos(0, 0);
    }

    void balloonPointsAtTheLogoWithTheHint()
    {
        HintedWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        hover(w.first);
        QTRY_COMPARE(OpenBalloons().size(), 1);
        TBalloon *b = OpenBalloons().first();
        // Nearest parent's hint; tip at logo left + window left + logo width, logo top + window top - 2.
        QCOMPARE(b->TextLabel->text(), QStringLiteral("Gruppenhinweis"));
        QCOMPARE(b->x() + 20, 52 + 100 + 23);
        QCOMPARE(b->y() + b->height(), 7 + 200 - 2);
        // A hint balloon shows no icon.
        QVERIFY(!b->IconImage->isVisible());
        // It belongs to the window whose logo it points at.
        QCOMPARE(b->windowHandle()->transientParent(), w.window.windowHandle());

        // Moving to a control with a different hint replaces the balloon instead of adding a
        // second one: the count stays at one and the text changes to the tooltip's.
        hover(w.tooltipOnly);
        QTRY_COMPARE(OpenBalloons().size(), 1);
        QTRY_COMPARE(OpenBalloons().first()->TextLabel->text(), QStringLiteral("Nur als Tooltip"));
    }

    void sameHintShowsNoNewBalloon()
    {
        HintedWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        hover(w.first);
        QTRY_COMPARE(OpenBalloons().size(), 1);
        // A QPointer becomes null once the balloon is deleted. That is how the test sees below
        // that the balloon was replaced.
        QPointer<TBalloon> shown = OpenBalloons().first();
        hover(w.second);
        // This gives a new balloon time to open, if the watcher wrongly took the sibling for a new
        // hint.
        QTest::qWait(50);
        QCOMPARE(OpenBalloons(), QList<TBalloon *>({ shown.data() }));
        // Away to a control without a hint and back: the hint changed twice.
        hover(w.plain);
        hover(w.second);
        QTRY_VERIFY(!shown);
        QCOMPARE(OpenBalloons().size(), 1);
    }

    void shortHintsShowNothingAndLeaveTheBalloon_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("three characters") << QStringLiteral("short");
        QTest::newRow("two after trimming") << QStringLiteral("padded");
        QTest::newRow("no hint") << QStringLiteral("plain");
    }

    void shortHintsShowNothingAndLeaveTheBalloon()
    {
        QFETCH(QString, target);
        HintedWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        hover(w.first);
        QTRY_COMPARE(OpenBalloons().size(), 1);
        QPointer<TBalloon> shown = OpenBalloons().first();
        // Maps the row's name to the control it stands for. Any name other than "short" or
        // "padded" means the control without a hint.
        QWidget *control = target == QLatin1String("short") ? w.shortHint
            : target == QLatin1String("padded")             ? w.paddedHint
                                                            : w.plain;
        hover(control);
        QTest::qWait(50);
        // The group's balloon stays the only one. A short or missing hint neither opens a balloon
        // nor closes the one already shown.
        QCOMPARE(OpenBalloons(), QList<TBalloon *>({ shown.data() }));
    }

    void everyHintedControlOfTheWindowShowsItsHint_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("tooltip");
        QTest::newRow("bt_ende") << QStringLiteral("bt_ende") << QStringLiteral("Programmende") << false;
        QTest::newRow("bt_minimize") << QStringLiteral("bt_minimize") << QStringLiteral("Anwendung minimieren")
                                     << false;
        QTest::newRow("bt_mail") << QStringLiteral("bt_mail") << QStringLiteral("E-Mail an Autor") << false;
        QTest::newRow("bt_download") << QStringLiteral("bt_download") << QStringLiteral("Internetupdate") << false;
        QTest::newRow("btn_help") << QStringLiteral("btn_help") << QStringLiteral("Hilfe") << false;
        QTest::newRow("lb_kopf") << QStringLiteral("lb_kopf") << QStringLiteral("Informationen zu Quaxel") << false;
        // An empty hint marks the logo. The test reads its expected text from the logo's own
        // property.
        QTest::newRow("i_logo") << QStringLiteral("i_logo") << QString() << false;
        QTest::newRow("btn_neu") << QStringLiteral("btn_neu") << QStringLiteral("Neues Spiel beginnen") << true;
        QTest::newRow("btn_pause") << QStringLiteral("btn_pause") << QStringLiteral("Spielpause") << true;
        // Shown only while sound can be played: hovered under the private sound server.
        QTest::newRow("btn_gerausch") << QStringLiteral("btn_gerausch")
                                      << QStringLiteral("Spielgeräusche ein- oder ausschalten") << true;
    }

    void everyHintedControlOfTheWindowShowsItsHint()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        QFETCH(bool, tooltip);
        // The high-score file goes into a temporary folder, so building the form touches no real
        // list.
        QTemporaryDir dir;
        TQuaxelForm form;
        form.setHighScoreFile(HighScoreFile(dir.filePath(QStringLiteral("Quaxel.HSC"))));
        // With the window at 150,250 the tip is expected at 150 + 52 + 23 = 225, and the balloon's
        // bottom at 250 + 7 - 2 = 255.
        form.move(150, 250);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(300); // past the first title tick, which shows or hides the sound button
        QWidget *target = form.control(control);
        QVERIFY(target);
        QWidget *logo = form.control(QStringLiteral("i_logo"));
        if (hint.isEmpty()) // the logo's hint is the credit line with the maker's address
            hint = logo->property("hint").toString();
        QVERIFY(hint.size() > 3);
        // Controls marked tooltip must carry the same text as their tooltip; all others must have
        // no tooltip at all.
        QCOMPARE(target->toolTip(), tooltip ? hint : QString());
        // Only the sound button is hidden while no sound can be played. Skipping keeps that row
        // from failing on a machine without sound.
        if (!target->isVisible())
            QSKIP("hidden while no sound can be played");

        hover(target);
        QTRY_COMPARE(OpenBalloons().size(), 1);
        TBalloon *b = OpenBalloons().first();
        QCOMPARE(b->TextLabel->text(), hint);
        QCOMPARE(b->x() + 20, 150 + 52 + 23);
        QCOMPARE(b->y() + b->height(), 250 + 7 - 2);
        QTRY_VERIFY_WITH_TIMEOUT(OpenBalloons().isEmpty(), 4000); // two seconds
    }
};

QTEST_MAIN(TestHintBalloon)
#include "tst_hintballoon.moc"
