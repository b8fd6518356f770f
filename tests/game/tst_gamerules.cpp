/*
 * Tests the game's rules one step at a time, without running the game loop. Before each test a new
 * FakeGameHost is initialised and reset. The test then writes the GameState it needs through
 * state(), calls one rule such as PieceFits, MovePiece, RemoveFullLines, HandleLanding or a
 * cell-geometry function, and compares the result with the board and with what the fake recorded:
 * tones, label texts, repainted rectangles and background pictures. The helpers build rows and
 * pieces and read a board row back as text.
 */
#include "fakegamehost.h"
#include "game/background.h"
#include "game/fieldgeometry.h"

#include <QTest>

namespace {

// Fills a board row completely, or all but one column.
void fillRow(TBoard &board, int row, int gapCol = -1)
{
    // A gapCol of -1 matches no column, so the row is full; 7 is just a nonzero cell, which the
    // board treats as occupied.
    for (int c = 0; c < FieldCols; ++c)
        board(row, c) = c == gapCol ? 0 : 7;
}

// One character per column, 'X' for any nonzero cell and '.' for an empty one, so a row can be
// compared with a literal such as "...XXXX...".
QString rowText(const TBoard &board, int row)
{
    QString s;
    for (int c = 0; c < FieldCols; ++c)
        s += board(row, c) ? QLatin1Char('X') : QLatin1Char('.');
    return s;
}

// A running game with the given current piece at the given box position, not yet in the board.
void setPiece(FakeGameHost &host, int kind, int turn, int row, int col, int colour = 3)
{
    // Only the piece fields are written; Landed and Board stay as they are, so each test sets
    // those itself.
    GameState &g = host.game.state();
    g.PieceKind = kind;
    g.PieceTurn = turn;
    g.PieceColour = colour;
    g.PieceY = row;
    g.PieceX = col;
}

} // namespace

// Qt Test runs each private slot as a test case, calls init before each one, and feeds the rows of
// a slot ending in _data to the slot of the same name.
class TestGameRules : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new host for every test, so tones, texts and rectangles recorded by an earlier test
        // never count here.
        m_host = std::make_unique<FakeGameHost>();
        m_host->game.initialise();
        // ResetGame leaves an empty board and the start values, so each rule test sees only the
        // cells it puts in itself.
        m_host->game.ResetGame();
    }

    void shapesHaveFourCellsTouchingTheBoxEdges()
    {
        // Every kind in every orientation must have exactly four cells, at least one in box column
        // 0 and, with one exception, at least one in box row 0.
        for (int kind = 0; kind < PieceKinds; ++kind) {
            for (int turn = 0; turn < Orientations; ++turn) {
                const Shape s = ShapeTable[kind][turn];
                int cells = 0, firstColumn = 0, firstRow = 0;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j) {
                        cells += s(i, j);
                        firstColumn += s(i, j) && j == 0;
                        firstRow += s(i, j) && i == 0;
                    }
                QCOMPARE(cells, 4);
                QVERIFY2(firstColumn > 0, qPrintable(QStringLiteral("kind %1 turn %2").arg(kind).arg(turn)));
                // Bar orientation 3 is the only shape whose cells start in box row 1;
                // barTurnsThroughItsFourOrientations shows it lying one row lower than orientation
                // 1.
                QCOMPARE(firstRow > 0, !(kind == 0 && turn == 3));
            }
        }
    }

    void pieceFits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("turn");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("blockRow"); // a block put into the board first (-99: none)
        QTest::addColumn<int>("blockCol");
        QTest::addColumn<bool>("fits");

        // Row -4, column 5 is also where landingBringsTheNextPiece expects a new piece to start.
        QTest::newRow("spawn position") << 5 << 0 << -4 << 5 << -99 << 0 << true;
        // The square has cells in its box's row 0, so a box top of -5 puts them one row above the
        // lowest hidden row that the spawn position uses.
        QTest::newRow("box above the hidden rows") << 6 << 0 << -5 << 5 << -99 << 0 << false;
        QTest::newRow("box left of column 0") << 0 << 0 << 0 << -1 << -99 << 0 << false;
        // The vertical bar uses only box column 0, so a box at column 9 keeps all of its cells in
        // the field.
        QTest::newRow("vertical bar in the last column") << 0 << 0 << 0 << 9 << -99 << 0 << true;
        // The square at column 8 fills columns 8 and 9; the box columns past 9 are empty, and only
        // filled cells are checked against the edge.
        QTest::newRow("empty box cells may hang over the right edge") << 6 << 0 << 0 << 8 << -99 << 0 << true;
        QTest::newRow("filled cell beyond the right edge") << 6 << 0 << 0 << 9 << -99 << 0 << false;
        // Box top 16 puts the bar in rows 16 to 19; box top 17 would need row 20.
        QTest::newRow("vertical bar resting on the floor") << 0 << 0 << 16 << 0 << -99 << 0 << true;
        QTest::newRow("filled cell below the floor") << 0 << 0 << 17 << 0 << -99 << 0 << false;
        // Bar orientation 3 lies in box row 1, so box top 19 would put its cells in row 20 and box
        // top 18 puts them in row 19.
        QTest::newRow("flat bar 3 with its box top on row 19") << 0 << 3 << 19 << 0 << -99 << 0 << false;
        QTest::newRow("flat bar 3 with its box top on row 18") << 0 << 3 << 18 << 0 << -99 << 0 << true;
        // The square at row 10, column 4 fills (10,4), (10,5), (11,4) and (11,5), so the block at
        // (11,5) collides with it.
        QTest::newRow("occupied cell under a filled cell") << 6 << 0 << 10 << 4 << 11 << 5 << false;
        // The block sits in the box's top-left cell, which kind 5 in orientation 0 leaves empty,
        // so it is no obstacle.
        QTest::newRow("occupied cell under an empty cell") << 5 << 0 << 10 << 4 << 10 << 4 << true;
        // The square at box top -4, column 0 covers (-3,1), so a block in the hidden rows stops it
        // just as a block in the field would.
        QTest::newRow("hidden rows are tested too") << 6 << 0 << -4 << 0 << -3 << 1 << false;
    }

    void pieceFits()
    {
        QFETCH(int, kind);
        QFETCH(int, turn);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, blockRow);
        QFETCH(int, blockCol);
        QFETCH(bool, fits);
        // -99 marks a row of data without a block; 2 is any nonzero value.
        if (blockRow != -99)
            m_host->game.state().Board(blockRow, blockCol) = 2;
        // The board holds only the optional block, since no piece has been placed, so only the
        // walls, the floor and that block can refuse the fit.
        QCOMPARE(m_host->game.PieceFits(ShapeTable[kind][turn], row, col), fits);
    }

    void sidewaysMovesStopAtWallsAndBlocks_data()
    {
        QTest::addColumn<int>("startCol");
        QTest::addColumn<int>("move");
        QTest::addColumn<bool>("blockInTheWay");
        QTest::addColumn<int>("expectedCol");

        QTest::newRow("left") << 4 << int(mkLeft) << false << 3;
        QTest::newRow("right") << 4 << int(mkRight) << false << 5;
        QTest::newRow("left wall") << 0 << int(mkLeft) << false << 0;
        // At column 8 the square fills columns 8 and 9, so moving right would need column 10.
        QTest::newRow("right wall") << 8 << int(mkRight) << false << 8; // square is two wide
        // The block goes at (6,3), beside the square's lower row.
        QTest::newRow("block on the left") << 4 << int(mkLeft) << true << 4;
        // 9 is not one of the move kinds; the piece stays put, and it is still drawn into the
        // board, as checked below.
        QTest::newRow("unknown move kind") << 4 << 9 << false << 4;
    }

    void sidewaysMovesStopAtWallsAndBlocks()
    {
        QFETCH(int, startCol);
        QFETCH(int, move);
        QFETCH(bool, blockInTheWay);
        QFETCH(int, expectedCol);
        // The square has colour 3, which is the value the board checks below expect in its cells.
        setPiece(*m_host, 6, 0, 5, startCol);
        if (blockInTheWay)
            m_host->game.state().Board(6, startCol - 1) = 1;
        m_host->game.MovePiece(move);
        const GameState &g = m_host->game.state();
        QCOMPARE(g.PieceX, expectedCol);
        QCOMPARE(g.PieceY, 5);
        QVERIFY(!g.Landed);
        // The piece is in the board where it now stands.
        QCOMPARE(g.Board(5, expectedCol), 3);
        // The opposite corner of the square, so both of its rows and both of its columns are found
        // at the new place.
        QCOMPARE(g.Board(6, expectedCol + 1), 3);
    }

    void turnThatDoesNotFitLeavesThePiece_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("blockAt7");
        QTest::addColumn<int>("expectedTurn");

        // At column 3 the turned bar lies flat in row 5, columns 3 to 6.
        QTest::newRow("free") << 3 << false << 1;
        // At column 7 the flat bar would need columns 7 to 10.
        QTest::newRow("wall on the right") << 7 << false << 0;
        // At column 4 the flat bar would need columns 4 to 7 of row 5, and the block at (5,7) is
        // in the way.
        QTest::newRow("block in the turned shape") << 4 << true << 0;
    }

    void turnThatDoesNotFitLeavesThePiece()
    {
        QFETCH(int, col);
        QFETCH(bool, blockAt7);
        QFETCH(int, expectedTurn);
        setPiece(*m_host, 0, 0, 5, col); // vertical bar
        if (blockAt7)
            m_host->game.state().Board(5, 7) = 1;
        m_host->game.MovePiece(mkTurn);
        QCOMPARE(m_host->game.state().PieceTurn, expectedTurn);
        // A turn never shifts the box, whether or not it fits.
        QCOMPARE(m_host->game.state().PieceX, col);
        QCOMPARE(m_host->game.state().PieceY, 5);
    }

    void barTurnsThroughItsFourOrientations()
    {
        setPiece(*m_host, 0, 0, 5, 3);
        // orientation 1: flat in the box's first row
        m_host->game.MovePiece(mkTurn);
        QCOMPARE(rowText(m_host->game.state().Board, 5), QStringLiteral("...XXXX..."));
        // orientation 2: vertical again
        m_host->game.MovePiece(mkTurn);
        QCOMPARE(rowText(m_host->game.state().Board, 5), QStringLiteral("...X......"));
        QCOMPARE(rowText(m_host->game.state().Board, 8), QStringLiteral("...X......"));
        // orientation 3: flat, one row lower than orientation 1
        m_host->game.MovePiece(mkTurn);
        QCOMPARE(rowText(m_host->game.state().Board, 5), QStringLiteral(".........."));
        QCOMPARE(rowText(m_host->game.state().Board, 6), QStringLiteral("...XXXX..."));
        m_host->game.MovePiece(mkTurn);
        // A fourth turn wraps back to orientation 0.
        QCOMPARE(m_host->game.state().PieceTurn, 0);
    }

    void downBlockedSetsLandedWithoutMoving()
    {
        // The square at box top 18 already fills rows 18 and 19, so a single step down is refused.
        setPiece(*m_host, 6, 0, 18, 0);
        m_host->game.MovePiece(mkDown);
        QVERIFY(m_host->game.state().Landed);
        QCOMPARE(m_host->game.state().PieceY, 18);
        // Exactly one tone, the one that comes with landing through a down step.
        QCOMPARE(m_host->tones, (std::vector<FakeGameHost::Tone> { { 1900, 10, 60 } }));
    }

    void dropFallsAsFarAsPossible()
    {
        // The block sits under the square's right column (column 1), so the drop stops with the
        // square's lower row at 11, a box top of 10.
        m_host->game.state().Board(12, 1) = 5;
        setPiece(*m_host, 6, 0, -4, 0);
        m_host->game.MovePiece(mkDrop);
        QCOMPARE(m_host->game.state().PieceY, 10);
        QVERIFY(m_host->game.state().Landed);
        // A drop gives its own tone, not the one for landing through a down step.
        QCOMPARE(m_host->tones, (std::vector<FakeGameHost::Tone> { { 1800, 10, 15 } }));
    }

    void dropOnAPieceAlreadyRestingPlaysTheDropTone()
    {
        // Even a drop that cannot move at all lands the piece and gives the drop tone.
        setPiece(*m_host, 6, 0, 18, 4);
        m_host->game.MovePiece(mkDrop);
        QCOMPARE(m_host->game.state().PieceY, 18);
        QVERIFY(m_host->game.state().Landed);
        QCOMPARE(m_host->tones, (std::vector<FakeGameHost::Tone> { { 1800, 10, 15 } }));
    }

    void moveAfterLandingIsCarriedOutAndSoundsAgain()
    {
        setPiece(*m_host, 6, 0, 18, 4);
        // Lands the piece; the left move after it still goes through.
        m_host->game.MovePiece(mkDown);
        m_host->game.MovePiece(mkLeft);
        QCOMPARE(m_host->game.state().PieceX, 3);
        QVERIFY(m_host->game.state().Landed);
        // Two tones: one for landing and one for the move made after it while the piece was still
        // blocked below.
        QCOMPARE(m_host->tones.size(), size_t(2));
        QCOMPARE(m_host->tones.back(), (FakeGameHost::Tone { 1900, 10, 60 }));
    }

    void landingTonesNeedDeviceAndSwitch_data()
    {
        QTest::addColumn<bool>("device");
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<bool>("heard");
        QTest::newRow("device and switch") << true << true << true;
        QTest::newRow("switched off") << true << false << false;
        QTest::newRow("no device") << false << true << false;
    }

    // The rows check that a tone is heard only when the device is available and the sound switch
    // is on.
    void landingTonesNeedDeviceAndSwitch()
    {
        QFETCH(bool, device);
        QFETCH(bool, soundOn);
        QFETCH(bool, heard);
        m_host->deviceAvailable = device;
        m_host->game.state().SoundOn = soundOn;
        setPiece(*m_host, 6, 0, 18, 4);
        m_host->game.MovePiece(mkDrop);
        QCOMPARE(!m_host->tones.empty(), heard);
    }

    void moveRepaintsPieceAreaAndField()
    {
        setPiece(*m_host, 6, 0, 5, 4);
        // The records are cleared so that only the repaints caused by this one move are counted.
        m_host->invalidatedRects.clear();
        m_host->fieldInvalidations = 0;
        m_host->game.MovePiece(mkLeft);
        QCOMPARE(m_host->fieldInvalidations, 1);
        QCOMPARE(m_host->invalidatedRects.size(), size_t(1));
        // box at row 5, col 3 with one row above and a column either side, shifted by the grid's place
        const CellRect area = PieceAreaRect(QSize(203, 404), 5, 3).translated(48, 48);
        QCOMPARE(m_host->invalidatedRects.front(), area.toQRect());
    }

    void removeFullLines_data()
    {
        QTest::addColumn<QList<int>>("fullRows");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("bottomRowsAfter"); // rows 19, 18, 17, ... after removal

        // No row is full, so nothing is removed and the two marker rows stay as they are.
        QTest::newRow("none") << QList<int> {} << 0 << QStringList { "X........X", "X.........", ".........." };
        // Row 19 is removed and the marker in row 18 drops to row 19.
        QTest::newRow("one at the bottom")
            << QList<int> { 19 } << 1 << QStringList { "X.........", "..........", ".........." };
        // Rows 19 and 17 are both removed, and row 18 between them drops by one to row 19.
        QTest::newRow("19 and 17, not adjacent")
            << QList<int> { 19, 17 } << 2 << QStringList { "X.........", "..........", ".........." };
    }

    void removeFullLines()
    {
        QFETCH(QList<int>, fullRows);
        QFETCH(int, removed);
        QFETCH(QStringList, bottomRowsAfter);
        TBoard &board = m_host->game.state().Board;
        // A fixed pattern: row 19 "X........X", row 18 "X.........", then the full rows
        // replace whatever row they name and push the pattern up.
        if (fullRows.isEmpty()) {
            board(19, 0) = board(19, 9) = 1;
            board(18, 0) = 1;
        } else {
            for (int r : fullRows)
                fillRow(board, r);
            // Row 18 is marked after the full rows are filled, so it survives and shows where the
            // rows above end up.
            board(18, 0) = 1;
        }
        QCOMPARE(m_host->game.RemoveFullLines(), removed);
        for (int i = 0; i < bottomRowsAfter.size(); ++i)
            QCOMPARE(rowText(board, 19 - i), bottomRowsAfter[i]);
    }

    void rowsFreedAtTheTopAreEmpty()
    {
        TBoard &board = m_host->game.state().Board;
        for (int r = 0; r < FieldRows; ++r)
            fillRow(board, r, r % 2 ? -1 : r % FieldCols); // every odd row full
        QCOMPARE(m_host->game.RemoveFullLines(), 10);
        // Ten rows were removed, so the ten top rows are refilled with empty cells.
        for (int r = 0; r < 10; ++r)
            QCOMPARE(rowText(board, r), QStringLiteral(".........."));
        QCOMPARE(rowText(board, 19), QStringLiteral("XXXXXXXX.X")); // old row 18, gap in column 8
    }

    void removingRowsRepaintsTheWholeField()
    {
        fillRow(m_host->game.state().Board, 19);
        m_host->invalidatedRects.clear();
        m_host->game.RemoveFullLines();
        // One repaint of the whole grid, which lies at (48,48) and is 203 by 404 in the fake.
        QCOMPARE(m_host->invalidatedRects, (std::vector<QRect> { QRect(48, 48, 203, 404) }));
    }

    void hiddenRowsAreNeitherTestedNorMoved()
    {
        TBoard &board = m_host->game.state().Board;
        fillRow(board, -1);
        fillRow(board, 19);
        // Only row 19 counts; full row -1 is neither removed nor moved down into the field.
        QCOMPARE(m_host->game.RemoveFullLines(), 1);
        QCOMPARE(rowText(board, -1), QStringLiteral("XXXXXXXXXX"));
    }

    void landingScoresAndRaisesTheLevel_data()
    {
        QTest::addColumn<int>("scoreBefore");
        QTest::addColumn<int>("levelBefore");
        QTest::addColumn<int>("delayBefore");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("delay");

        // From 1 to 4 rows the score rises by 10, 40, 70 and 100.
        QTest::newRow("one row") << 0 << 1 << 200 << 1 << 10 << 1 << 200;
        QTest::newRow("two rows") << 0 << 1 << 200 << 2 << 40 << 1 << 200;
        QTest::newRow("three rows") << 0 << 1 << 200 << 3 << 70 << 1 << 200;
        QTest::newRow("four rows") << 0 << 1 << 200 << 4 << 100 << 1 << 200;
        // 450 + 100 = 550 passes 500, so the level goes from 1 to 2 and the delay falls by 5, from
        // 200 to 195.
        QTest::newRow("450 to 550") << 450 << 1 << 200 << 4 << 550 << 2 << 195;
        // Reaching exactly 500 is enough to raise the level.
        QTest::newRow("exactly 500") << 490 << 1 << 200 << 1 << 500 << 2 << 195;
        // 990 + 100 = 1090 passes 1000 too, yet one landing raises the level by only one.
        QTest::newRow("one level per landing") << 990 << 1 << 200 << 4 << 1090 << 2 << 195;
        // The level still rises, but a delay of 25 goes no lower.
        QTest::newRow("delay floor") << 17990 << 36 << 25 << 1 << 18000 << 37 << 25;
    }

    void landingScoresAndRaisesTheLevel()
    {
        QFETCH(int, scoreBefore);
        QFETCH(int, levelBefore);
        QFETCH(int, delayBefore);
        QFETCH(int, rows);
        QFETCH(int, score);
        QFETCH(int, level);
        QFETCH(int, delay);
        GameState &g = m_host->game.state();
        g.Score = scoreBefore;
        g.Level = levelBefore;
        g.Delay = delayBefore;
        for (int r = 0; r < rows; ++r)
            fillRow(g.Board, 19 - r);
        // The square at box top 14 stays clear of the filled rows, which reach up to row 16 at
        // most.
        setPiece(*m_host, 6, 0, 14, 0);
        g.Landed = true;
        // Cleared so that the count below sees only a background chosen by this landing, which
        // happens exactly when the level changes.
        m_host->backgrounds.clear();

        // False: the game goes on.
        QVERIFY(!m_host->game.HandleLanding());
        QCOMPARE(g.Score, score);
        // Lines equals the rows removed because ResetGame started it from zero.
        QCOMPARE(g.Lines, rows);
        QCOMPARE(g.Level, level);
        QCOMPARE(g.Delay, delay);
        QCOMPARE(m_host->texts[GameText::LabScore], QString::number(score));
        QCOMPARE(m_host->texts[GameText::LabLine], QString::number(rows));
        QCOMPARE(m_host->texts[GameText::lablevel], QString::number(level));
        QCOMPARE(m_host->backgrounds.size(), level != levelBefore ? 1 : 0);
    }

    void landingWithoutRowsLeavesTheDisplays()
    {
        GameState &g = m_host->game.state();
        g.Score = 120;
        // With no full row, no label is written at all.
        m_host->texts.clear();
        setPiece(*m_host, 6, 0, 18, 0);
        g.Landed = true;
        QVERIFY(!m_host->game.HandleLanding());
        QCOMPARE(g.Score, 120);
        QVERIFY(m_host->texts.isEmpty());
    }

    void landingBringsTheNextPiece()
    {
        GameState &g = m_host->game.state();
        // These values become the current piece on landing, which starts at row -4, column 5 with
        // Landed cleared.
        g.NextKind = 2;
        g.NextTurn = 3;
        g.NextColour = 9;
        setPiece(*m_host, 6, 0, 18, 0);
        g.Landed = true;
        m_host->invalidatedRects.clear();
        QVERIFY(!m_host->game.HandleLanding());
        QCOMPARE(g.PieceKind, 2);
        QCOMPARE(g.PieceTurn, 3);
        QCOMPARE(g.PieceColour, 9);
        QCOMPARE(g.PieceX, 5);
        QCOMPARE(g.PieceY, -4);
        QVERIFY(!g.Landed);
        // The last repaint is the preview, which now shows a newly drawn next piece.
        QCOMPARE(m_host->invalidatedRects.back(), m_host->preview);
    }

    void landingAboveTheFieldEndsTheGame_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("turn");
        QTest::addColumn<int>("boxTop");
        QTest::addColumn<bool>("over");
        // Across these rows the game ends when the box top is above row 0 (-1, -3) and not at row
        // 0, even though the flat bar's cells lie in row 0.
        QTest::newRow("flat bar 3 with its cells in row 0") << 0 << 3 << -1 << true;
        QTest::newRow("square with its box top in row 0") << 6 << 0 << 0 << false;
        QTest::newRow("piece in the hidden rows") << 5 << 0 << -3 << true;
    }

    void landingAboveTheFieldEndsTheGame()
    {
        QFETCH(int, kind);
        QFETCH(int, turn);
        QFETCH(int, boxTop);
        QFETCH(bool, over);
        GameState &g = m_host->game.state();
        for (int r = 2; r < FieldRows; ++r)
            g.Board(r, 9) = 1; // something to stand on, in a column out of the way
        fillRow(g.Board, 1, 9);
        setPiece(*m_host, kind, turn, boxTop, 0);
        // Puts the current piece into the board where it is, as if it had come to rest there.
        m_host->game.PlacePiece(m_host->game.currentShape(), boxTop, 0, false);
        g.Landed = true;
        // On game over the board must come out unchanged: no rows removed and no new piece placed.
        const TBoard before = g.Board;
        QCOMPARE(m_host->game.HandleLanding(), over);
        if (over) {
            QCOMPARE(g.Board, before);
            QCOMPARE(g.PieceY, boxTop);
        }
    }

    void nextPieceIsDrawnInRange()
    {
        // Not a check of randomness; every draw must stay inside the tables.
        GameState &g = m_host->game.state();
        for (int i = 0; i < 500; ++i) {
            m_host->game.ChooseNextPiece();
            QVERIFY(g.NextKind >= 0 && g.NextKind < PieceKinds);
            QVERIFY(g.NextTurn >= 0 && g.NextTurn < Orientations);
            // Colours start at 1, since 0 is the value of an empty board cell.
            QVERIFY(g.NextColour >= 1 && g.NextColour <= ColourCount);
        }
    }

    void fieldCellRect_data()
    {
        QTest::addColumn<QSize>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QRect>("rect"); // left, top, width, height

        // Cells are 21 wide with a pitch of 20, so neighbours share a one-pixel border: row 19,
        // column 9 starts at 1 + 19*20 = 381 and 1 + 9*20 = 181.
        QTest::newRow("first cell") << QSize(203, 404) << 0 << 0 << QRect(1, 1, 21, 21);
        QTest::newRow("pitch 20, size 21") << QSize(203, 404) << 19 << 9 << QRect(181, 381, 21, 21);
        // Row 20 and column 10, one past the last cell, still get a rectangle; the next test shows
        // where that stops.
        QTest::newRow("row 20 just below") << QSize(203, 404) << 20 << 0 << QRect(1, 401, 21, 21);
        QTest::newRow("column 10 just right") << QSize(203, 404) << 0 << 10 << QRect(201, 1, 21, 21);
        // A twice as large grid doubles the pitch (1 + 40 = 41), yet the cell stays 21 pixels.
        QTest::newRow("scaled field keeps 21") << QSize(406, 808) << 1 << 1 << QRect(41, 41, 21, 21);
    }

    void fieldCellRect()
    {
        QFETCH(QSize, grid);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QRect, rect);
        QCOMPARE(FieldCellRect(grid, row, col).toQRect(), rect);
    }

    void cellRectsOutsideTheGridAreNone_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        // Field row -1, row 21 and column 11 lie outside what FieldCellRect accepts and give
        // CellRect::none().
        QTest::newRow("field row -1") << false << -1 << 0;
        QTest::newRow("field row 21") << false << 21 << 0;
        QTest::newRow("field col 11") << false << 0 << 11;
        QTest::newRow("preview col -1") << true << 0 << -1;
        QTest::newRow("preview row 5") << true << 5 << 0;
    }

    void cellRectsOutsideTheGridAreNone()
    {
        QFETCH(bool, preview);
        QFETCH(int, row);
        QFETCH(int, col);
        const CellRect r
            = preview ? PreviewCellRect(QSize(73, 67), row, col) : FieldCellRect(QSize(203, 404), row, col);
        QCOMPARE(r, CellRect::none());
    }

    void previewCellsOverlapVertically()
    {
        // Preview cells are 18 by 18 with a horizontal pitch of 18 (1, 19, 55) but a vertical
        // pitch of 16 (1, 17, 49), so rows overlap by 2 pixels.
        QCOMPARE(PreviewCellRect(QSize(73, 67), 0, 0).toQRect(), QRect(1, 1, 18, 18));
        QCOMPARE(PreviewCellRect(QSize(73, 67), 1, 1).toQRect(), QRect(19, 17, 18, 18));
        QCOMPARE(PreviewCellRect(QSize(73, 67), 3, 3).toQRect(), QRect(55, 49, 18, 18));
    }

    void pieceAreaCoversBoxAndMargins()
    {
        // box at (5, 3): rows 4..8, columns 2..7
        QCOMPARE(PieceAreaRect(QSize(203, 404), 5, 3).toQRect(), QRect(41, 81, 121, 101));
        // a box mostly in the hidden rows covers only the visible row it reaches
        QCOMPARE(PieceAreaRect(QSize(203, 404), -3, 5).toQRect(), QRect(81, 1, 121, 21));
        // Box top -4 gives rows -5 to -1, none of them visible, so the area is empty.
        QVERIFY(PieceAreaRect(QSize(203, 404), -4, 5).isEmpty());
    }

    void backgroundByKindAndDate_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("nextCycle");

        // Kind 1 picks jpg_hg1 except inside a December window, where it picks the Christmas
        // picture; the next cycle is 2.
        QTest::newRow("level 1, March") << 1 << QDate(2026, 3, 1) << "jpg_hg1" << 2;
        QTest::newRow("level 1, 6 December") << 1 << QDate(2026, 12, 6) << "jpg_weihnacht" << 2;
        QTest::newRow("level 1, 24 December") << 1 << QDate(2026, 12, 24) << "jpg_weihnacht" << 2;
        QTest::newRow("level 1, 23 December") << 1 << QDate(2026, 12, 23) << "jpg_hg1" << 2;
        // Kinds 2 and 3 ignore the date and move the cycle on by one.
        QTest::newRow("level 2") << 2 << QDate(2026, 12, 24) << "jpg_hg2" << 3;
        QTest::newRow("level 3") << 3 << QDate(2026, 12, 24) << "jpg_hg3" << 4;
        // Kind 4 has its own, narrower December window and sends the cycle back to 1.
        QTest::newRow("level 4, 23 December") << 4 << QDate(2026, 12, 23) << "jpg_weihnacht" << 1;
        QTest::newRow("level 4, 5 December") << 4 << QDate(2026, 12, 5) << "jpg_hg1" << 1;
        QTest::newRow("level 4, 25 December") << 4 << QDate(2026, 12, 25) << "jpg_hg1" << 1;
        QTest::newRow("level 4, 6 June") << 4 << QDate(2026, 6, 6) << "jpg_hg1" << 1;
        // From kind 5 on, the picture is jpg_hg1 and the next cycle is the third argument given to
        // ChooseBackground.
        QTest::newRow("level 5, 24 December") << 5 << QDate(2026, 12, 24) << "jpg_hg1" << 7;
        QTest::newRow("level 40") << 40 << QDate(2026, 1, 1) << "jpg_hg1" << 7;
    }

    void backgroundByKindAndDate()
    {
        QFETCH(int, kind);
        QFETCH(QDate, date);
        QFETCH(QString, picture);
        QFETCH(int, nextCycle);
        // The third argument, 7, is what nextCycle returns for kinds 5 and 40.
        const BackgroundChoice choice = ChooseBackground(kind, date, 7);
        QCOMPARE(choice.picture, picture);
        QCOMPARE(choice.nextCycle, nextCycle);
    }

private:
    std::unique_ptr<FakeGameHost> m_host;
};

// No window is shown; the fake host records what the game would draw or play.
QTEST_GUILESS_MAIN(TestGameRules)
#include "tst_gamerules.moc"
