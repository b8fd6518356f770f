/*
 * Checks pure layout and title helpers. RotateTitle moves the first character of a title to the
 * end. KeepOnDesktop moves a window rectangle back onto the desktop. FitHighScoreColumns and
 * HighScoreNameRooms split the width between the name and score columns. The worked rows fix the
 * exact pixel rules: margins, clamping at zero, and which desktop size the window is measured
 * against.
 */
#include "core/shellrules.h"

#include <QTest>

class TestShellRules : public QObject
{
    Q_OBJECT

private slots:
    void titleRotatesLeft_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("rotated");
        QTest::newRow("text") << "Kuzo"
                              << "uzoK";
        // One character or none comes back unchanged.
        QTest::newRow("one character") << "K"
                                       << "K";
        QTest::newRow("empty") << ""
                               << "";
    }

    void titleRotatesLeft()
    {
        QFETCH(QString, title);
        QFETCH(QString, rotated);
        QCOMPARE(RotateTitle(title), rotated);
    }

    void titleOfFortyCharactersComesBackAfterFortyTicks()
    {
        // © and – are each a single QChar, so the text is 40 long.
        const QString start = QStringLiteral("Kuzo Kaskol © 2008/2026 – ein Spiel!!!!!");
        QCOMPARE(start.size(), 40);
        QString t = start;
        for (int tick = 1; tick <= 40; ++tick) {
            t = RotateTitle(t);
            // The start text appears again only at tick 40, which shows that each call moves
            // exactly one character.
            QCOMPARE(t == start, tick == 40);
        }
    }

    void windowStaysOnTheDesktop_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QPoint>("place");

        const QRect desk(0, 0, 1024, 768);
        QTest::newRow("inside stays") << QRect(100, 100, 377, 461) << desk << QPoint(100, 100);
        // A window above the top lands at y = 1, not 0.
        QTest::newRow("above the top: one pixel below it") << QRect(100, -30, 377, 461) << desk << QPoint(100, 1);
        // A bottom overshoot puts the bottom edge on the height with no margin: 768 − 461 = 307.
        QTest::newRow("below the bottom: bottom edge on the height")
            << QRect(100, 400, 377, 461) << desk << QPoint(100, 768 - 461);
        // A window left of the left edge lands at x = 1.
        QTest::newRow("left of the left edge") << QRect(-50, 100, 377, 461) << desk << QPoint(1, 100);
        // A right overshoot leaves one pixel of margin: 1024 − 377 − 1 = 646.
        QTest::newRow("past the right edge: one pixel margin")
            << QRect(800, 100, 377, 461) << desk << QPoint(1024 - 377 - 1, 100);
        // A bottom edge of exactly 307 + 461 = 768 is not an overshoot.
        QTest::newRow("exactly on the bottom edge stays") << QRect(0, 307, 377, 461) << desk << QPoint(0, 307);
        QTest::newRow("exactly on the right edge stays") << QRect(647, 0, 377, 461) << desk << QPoint(647, 0);
        // At x = 648 the right edge is at 1025, one past 1024, so the window moves two pixels to x
        // = 646.
        QTest::newRow("one past the right edge: a pixel of margin")
            << QRect(648, 0, 377, 461) << desk << QPoint(646, 0);
        // The right edge 900 + 377 = 1277 lies past the desktop's right edge of 1024, yet it
        // stays, because it is compared with the width 2304.
        QTest::newRow("desktop starting left of 0 keeps comparing with its width")
            << QRect(900, 100, 377, 461) << QRect(-1280, 0, 2304, 768) << QPoint(900, 100);
    }

    void windowStaysOnTheDesktop()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, desktop);
        QFETCH(QPoint, place);
        QCOMPARE(KeepOnDesktop(window, desktop), place);
    }

    void highScoreColumnsShareTheRoomInTheFrame_data()
    {
        QTest::addColumn<int>("scoresNeed");
        QTest::addColumn<int>("names");
        QTest::addColumn<int>("scores");
        // Names from x = 262, scores up to x = 364, 4 pixels apart: 102 pixels of room.
        QTest::newRow("the heading \"Punkte:\" is the widest score line") << 37 << 61 << 37;
        // Names get the room minus the scores minus the gap: 102 − 50 − 4 = 48. With no scores
        // that is 102 − 4 = 98.
        QTest::newRow("a wider score takes from the names") << 50 << 48 << 50;
        // 102 − 102 − 4 would be negative, so it floors at 0. Scores wider than the room are
        // capped at 102.
        QTest::newRow("scores as wide as the room leave nothing to the names") << 102 << 0 << 102;
        QTest::newRow("scores wider than the room stop where the names begin") << 150 << 0 << 102;
        QTest::newRow("no scores") << 0 << 98 << 0;
    }
    void highScoreColumnsShareTheRoomInTheFrame()
    {
        QFETCH(int, scoresNeed);
        // Arguments are the left edge of the names, the right edge of the scores, the width the
        // scores need, and the gap.
        const HighScoreColumns columns = FitHighScoreColumns(262, 364, scoresNeed, 4);
        // QTEST compares against this row's column of that name.
        QTEST(columns.names, "names");
        QTEST(columns.scores, "scores");
    }

    void eachNameLineEndsBeforeItsOwnScore_data()
    {
        QTest::addColumn<QList<int>>("scoreLines");
        QTest::addColumn<QList<int>>("rooms");
        // Names from x = 262, scores up to x = 364, 4 pixels apart: 102 pixels of room.
        QTest::newRow("heading, header and scores of three widths")
            << QList<int> { 0, 37, 34, 17, 0 } << QList<int> { 102, 61, 64, 81, 102 };
        // Both scores leave nothing: 102 − 102 − 4 floors at 0, and so does the wider 150.
        QTest::newRow("a score as wide as the room leaves its name nothing")
            << QList<int> { 102, 150 } << QList<int> { 0, 0 };
        QTest::newRow("no lines") << QList<int> {} << QList<int> {};
    }
    void eachNameLineEndsBeforeItsOwnScore()
    {
        QFETCH(QList<int>, scoreLines);
        // One room per line, in the same order. A zero-width score gives the full 102 without the
        // gap, while 37 gives 102 − 37 − 4 = 61.
        QTEST(HighScoreNameRooms(262, 364, scoreLines, 4), "rooms");
    }
};

QTEST_GUILESS_MAIN(TestShellRules)
#include "tst_shellrules.moc"
