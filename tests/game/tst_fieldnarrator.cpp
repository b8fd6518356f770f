#include "game/fieldnarrator.h"
#include "services/programtexts.h"

#include <QTest>

#include <functional>

// The field as a player hears it: the place of the falling piece and where it would
// land, the stack's heights, and what changed in a game, in German and English.
namespace {

// A running game whose board holds the given rows, the lowest row last ('X' filled),
// and the piece of the given kind and turn with its box at (row, col), put into the
// board as the game puts it there.
GameState Situation(const QStringList &lowestRows, int kind, int turn, int row, int col)
{
    GameState state;
    for (int i = 0; i < lowestRows.size(); ++i) {
        const QString &line = lowestRows.at(i);
        for (int c = 0; c < FieldCols; ++c)
            state.Board(FieldRows - int(lowestRows.size()) + i, c) = line.at(c) == QLatin1Char('X') ? 4 : 0;
    }
    state.PieceKind = kind;
    state.PieceTurn = turn;
    state.PieceY = row;
    state.PieceX = col;
    const Shape shape = ShapeTable[kind][turn];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (shape(i, j) && row + i < FieldRows)
                state.Board(row + i, col + j) = 9;
    return state;
}

} // namespace

Q_DECLARE_METATYPE(ProgramLanguage)

class TestFieldNarrator : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { InstallProgramTexts(ProgramLanguage::German); }

    void thePieceIsToldByItsColumnsAndWhereItWouldLand_data()
    {
        QTest::addColumn<QStringList>("lowestRows");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("turn");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        QTest::newRow("T on an empty field")
            << QStringList() << 5 << 0 << SpawnRow << SpawnCol << "Spalte 6 bis 8, Reihe 1"
            << "columns 6 to 8, row 1";
        QTest::newRow("upright bar at the left wall") << QStringList() << 0 << 0 << SpawnRow << 0 << "Spalte 1, Reihe 1"
                                                      << "column 1, row 1";
        QTest::newRow("T on its head leaves two gaps")
            << QStringList() << 5 << 2 << 3 << 0 << "Spalte 1 bis 3, Reihe 1, 2 Lücken"
            << "columns 1 to 3, row 1, 2 gaps";
        QTest::newRow("L beside a step leaves one gap")
            << QStringList { "X........." } << 1 << 0 << 2 << 0 << "Spalte 1 bis 2, Reihe 2, 1 Lücke"
            << "columns 1 to 2, row 2, 1 gap";
        QTest::newRow("square on a tower of three") << QStringList { "X.........", "X.........", "X........." } << 6
                                                    << 0 << 0 << 0 << "Spalte 1 bis 2, Reihe 4, 3 Lücken"
                                                    << "columns 1 to 2, row 4, 3 gaps";
        QTest::newRow("flat bar fills a row")
            << QStringList { "XXXXXX...." } << 0 << 1 << 10 << 6 << "Spalte 7 bis 10, Reihe 1, 1 Reihe voll"
            << "columns 7 to 10, row 1, 1 row full";
        QTest::newRow("upright bar into a shaft fills two rows")
            << QStringList { "XXXXXXXXX.", "XXXXXXXXX." } << 0 << 0 << -2 << 9 << "Spalte 10, Reihe 1, 2 Reihen voll"
            << "column 10, row 1, 2 rows full";
        QTest::newRow("already resting on the stack")
            << QStringList { "XXXX......" } << 6 << 0 << 17 << 2 << "Spalte 3 bis 4, Reihe 2"
            << "columns 3 to 4, row 2";
    }
    void thePieceIsToldByItsColumnsAndWhereItWouldLand()
    {
        QFETCH(QStringList, lowestRows);
        QFETCH(int, kind);
        QFETCH(int, turn);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, german);
        QFETCH(QString, english);
        const GameState state = Situation(lowestRows, kind, turn, row, col);
        for (const auto &[language, text] :
            { std::pair { ProgramLanguage::German, german }, { ProgramLanguage::English, english } }) {
            InstallProgramTexts(language);
            QCOMPARE(FieldNarrator::PlaceText(FieldNarrator::LandingOf(state)), text);
        }
    }

    void theHeightsLeaveOutTheFallingPieceUntilTheGameEnds_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        QTest::newRow("running") << false << "Höhen 2 1 0 0 0 0 0 0 0 1"
                                 << "Heights 2 1 0 0 0 0 0 0 0 1";
        // The last piece is part of the stack once the game has ended on it.
        QTest::newRow("over") << true << "Höhen 2 1 0 0 0 0 6 6 7 1"
                              << "Heights 2 1 0 0 0 0 6 6 7 1";
    }
    void theHeightsLeaveOutTheFallingPieceUntilTheGameEnds()
    {
        QFETCH(bool, stopped);
        QFETCH(QString, german);
        QFETCH(QString, english);
        GameState state = Situation({ "X.........", "XX.......X" }, 1, 1, 13, 6);
        state.Stopped = stopped;
        InstallProgramTexts(ProgramLanguage::German);
        QCOMPARE(FieldNarrator::HeightsText(state), german);
        InstallProgramTexts(ProgramLanguage::English);
        QCOMPARE(FieldNarrator::HeightsText(state), english);
    }

    // One game, step by step: what the player hears after each step, once, and nothing
    // where nothing changed that matters (a piece falling a row, a pause going on).
    void aGameIsToldOnceAtEveryChange_data()
    {
        QTest::addColumn<ProgramLanguage>("language");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("German")
            << ProgramLanguage::German
            << QStringList {
                   "", // the first look only takes note
                   "Neues Spiel. T, Spalte 6 bis 8, Reihe 1",
                   "", // a row down
                   "", // nothing
                   "Spalte 5 bis 7, Reihe 1",
                   "Spalte 5 bis 7, Reihe 1", // at a wall, asked again
                   "Spalte 5 bis 6, Reihe 1, 1 Lücke",
                   "Pause",
                   "",
                   "Weiter",
                   "Geräusche an",
                   "2 Reihen abgebaut, 50 Punkte, Punktestand 50. Quadrat, Spalte 6 bis 7, Reihe 1",
                   "", // the score set by hand
                   "4 Reihen abgebaut, 100 Punkte, Punktestand 500. Level 2. Balken, Spalte 6, Reihe 1",
                   "", // a drop: the next piece tells the landing
                   "Spiel vorbei, 500 Punkte",
                   "",
                   "Neues Spiel. J, Spalte 6 bis 7, Reihe 1",
                   "Spiel abgebrochen",
               };
        QTest::newRow("English") << ProgramLanguage::English
                                 << QStringList {
                                        "",
                                        "New game. T, columns 6 to 8, row 1",
                                        "",
                                        "",
                                        "columns 5 to 7, row 1",
                                        "columns 5 to 7, row 1",
                                        "columns 5 to 6, row 1, 1 gap",
                                        "Paused",
                                        "",
                                        "Resumed",
                                        "Sounds on",
                                        "2 rows cleared, 50 points, score 50. Square, columns 6 to 7, row 1",
                                        "",
                                        "4 rows cleared, 100 points, score 500. Level 2. Bar, column 6, row 1",
                                        "",
                                        "Game over, 500 points",
                                        "",
                                        "New game. J, columns 6 to 7, row 1",
                                        "Game stopped",
                                    };
    }
    void aGameIsToldOnceAtEveryChange()
    {
        QFETCH(ProgramLanguage, language);
        QFETCH(QStringList, heard);
        InstallProgramTexts(language);

        GameState g;
        g.Stopped = true;
        bool over = false;
        bool asked = false;
        const auto newPiece = [&](int kind) {
            ++g.PiecesBegun;
            g.PieceKind = kind;
            g.PieceTurn = 0;
            g.PieceX = SpawnCol;
            g.PieceY = SpawnRow;
        };
        const std::function<void()> steps[] = {
            [] {},
            [&] {
                ++g.GamesBegun;
                g.Stopped = false;
                g.Level = 1;
                newPiece(5);
            },
            [&] { ++g.PieceY; },
            [] {},
            [&] {
                --g.PieceX;
                asked = true;
            },
            [&] { asked = true; },
            [&] {
                g.PieceTurn = 1;
                asked = true;
            },
            [&] { g.Paused = true; },
            [] {},
            [&] { g.Paused = false; },
            [&] { g.SoundOn = true; },
            [&] {
                g.Lines = 2;
                g.Score = 50;
                newPiece(6);
            },
            [&] { g.Score = 400; },
            [&] {
                g.Lines = 6;
                g.Score = 500;
                g.Level = 2;
                newPiece(0);
            },
            [&] { g.PieceY = 16; },
            [&] {
                g.Stopped = true;
                over = true;
            },
            [] {},
            [&] {
                ++g.GamesBegun;
                g.Stopped = false;
                over = false;
                g.Score = g.Lines = 0;
                g.Level = 1;
                newPiece(2);
            },
            [&] {
                ++g.GamesBegun;
                g.Stopped = true;
            },
        };
        QCOMPARE(std::size(steps), size_t(heard.size()));

        FieldNarrator narrator;
        QStringList told;
        for (const auto &step : steps) {
            asked = false;
            step();
            told << narrator.follow(g, over, asked);
        }
        QCOMPARE(told, heard);
    }
};

QTEST_GUILESS_MAIN(TestFieldNarrator)
#include "tst_fieldnarrator.moc"
