#pragma once

#include "quaxelgame.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <optional>

// The field told in words, for a player who hears the game through a screen reader
// instead of seeing it.
//
// Columns count 1 to 10 from the left, rows 1 to 20 from the bottom; a column's height
// is the row of its highest filled cell (0 when empty), so a piece resting on a column
// of height 3 lies in row 4. Where a piece "lands" is where a drop would put it now:
// the row of its lowest cell, the empty cells it would cover (gaps) and the rows it
// would fill.
//
// Protocol. The window hands the game's state to follow() whenever the game may have
// changed (after a key or a click, at every pass of the game loop, when a pause begins,
// at the end of a game); follow() answers with one utterance of what changed since the
// call before, or with nothing when nothing the player needs to hear changed: a piece
// falling a row is not told, its landing is (by the next piece's words). The first
// call only takes note. Texts are in the program's language (translated in the context
// "FieldNarrator").
class FieldNarrator
{
    Q_DECLARE_TR_FUNCTIONS(FieldNarrator)

public:
    // What a drop would do with the falling piece now.
    struct Landing
    {
        int firstColumn = 0; // 1..10, the piece's leftmost cell
        int lastColumn = 0; // its rightmost cell
        int row = 0; // 1 = the bottom row; above 20 inside the rows above the field
        int gaps = 0; // empty cells left below the piece
        int fullRows = 0; // rows the piece would complete
    };

    // What changed since the last call, as one utterance; empty when nothing the player
    // needs to hear did. gameOver: the end of the game is shown. placeAsked: the player
    // moved or turned the piece, so its place is told even when it could not move.
    QString follow(const GameState &state, bool gameOver, bool placeAsked = false);
    // Starts afresh: the next call of follow() only takes note.
    void forget() { m_seen.reset(); }

    // Whether a key of the game moves the piece sideways or turns it (not a drop).
    static bool MovesOrTurns(quint16 key);

    // The heights of the ten columns, without the piece that is still falling.
    static std::array<int, FieldCols> StackHeights(const GameState &state);
    static Landing LandingOf(const GameState &state);

    // The words themselves.
    static QString PieceName(int kind);
    static QString PlaceText(const Landing &landing);
    static QString HeightsText(const GameState &state);
    static QString RowsClearedText(int rows, int points, int score);
    static QString GameOverText(int score);

private:
    struct Seen
    {
        int games = 0;
        int pieces = 0;
        bool running = false; // a game is on, not over, not stopped
        bool paused = false;
        bool soundOn = false;
        int score = 0;
        int lines = 0;
        int level = 0;
        int pieceX = 0;
        int pieceTurn = 0;
    };
    static Seen seenIn(const GameState &state, bool gameOver);

    std::optional<Seen> m_seen;
};
