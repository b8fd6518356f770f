/*
 * Turns game state into spoken text. The static helpers work on a copy of the board with the
 * falling piece lifted out. They compute column heights and where a drop would land. follow()
 * takes a snapshot of the state through seenIn() and swaps it into m_seen, comparing it with the
 * previous call's snapshot to report only what changed. forget() clears the snapshot so the next
 * call only records. Utterance parts are joined with ". " and place details with ", ".
 */
#include "fieldnarrator.h"

#include <QStringList>

namespace {

// The board without the falling piece: while a game runs, the piece stands in the board
// at its place (or not yet, right after it appeared, where its cells are empty anyway).
TBoard StackOf(const GameState &state)
{
    TBoard board = state.Board;
    // A stopped game has no piece standing in the board, so nothing is lifted out.
    if (state.Stopped)
        return board;
    const Shape shape = ShapeTable[state.PieceKind][state.PieceTurn];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const int row = state.PieceY + i, col = state.PieceX + j;
            // Only filled box cells inside the board's rows and columns are cleared.
            if (shape(i, j) && row >= SpawnRow && row < FieldRows && col >= 0 && col < FieldCols)
                board(row, col) = 0;
        }
    return board;
}

// The game's own rule for a free place (QuaxelGame::PieceFits), on a given board.
bool Fits(const TBoard &board, const Shape &shape, int row, int col)
{
    // A box starting above the hidden rows or left of the field never fits. Otherwise only filled
    // cells are checked against the bottom and right edges and against the stack.
    if (row < SpawnRow || col < 0)
        return false;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            if (!shape(i, j))
                continue;
            if (row + i > FieldRows - 1 || col + j > FieldCols - 1 || board(row + i, col + j) != 0)
                return false;
        }
    return true;
}

QString Counted(int n, const char *one, const char *many)
{
    // The singular text has no placeholder. Any other count fills %1 with n.
    return n == 1 ? FieldNarrator::tr(one) : FieldNarrator::tr(many).arg(n);
}

} // namespace

bool FieldNarrator::MovesOrTurns(quint16 key)
{
    switch (key) {
    case VK::Left:
    case VK::Right:
    case VK::Up:
    case VK::Digit4:
    case VK::Digit6:
    case VK::Digit8:
        return true;
    default:
        return false;
    }
}

std::array<int, FieldCols> FieldNarrator::StackHeights(const GameState &state)
{
    const TBoard board = StackOf(state);
    std::array<int, FieldCols> heights {};
    for (int col = 0; col < FieldCols; ++col)
        for (int row = SpawnRow; row < FieldRows; ++row)
            if (board(row, col) != 0) {
                // The first filled cell from the top sets the height, counted from the bottom: row
                // 16 gives 20 - 16 = 4. A cell in a hidden row gives more than 20, and an empty
                // column stays 0.
                heights[col] = FieldRows - row;
                break;
            }
    return heights;
}

FieldNarrator::Landing FieldNarrator::LandingOf(const GameState &state)
{
    const TBoard board = StackOf(state);
    const Shape shape = ShapeTable[state.PieceKind][state.PieceTurn];
    int top = state.PieceY;
    // The piece moves down one row at a time while the next row fits, so top ends as the box row
    // where a drop would rest.
    while (Fits(board, shape, top + 1, state.PieceX))
        ++top;

    Landing landing;
    // Starting past the last column lets min() take the first real column. lastColumn starts at 0
    // for max(). Both are reported 1-based.
    landing.firstColumn = FieldCols + 1;
    int lowest = SpawnRow - 1;
    // Piece cells per board row, shifted by HiddenRows so that rows -4..19 index 0..23.
    std::array<int, FieldRows + HiddenRows> piecePerRow {};
    for (int j = 0; j < 4; ++j) {
        int bottom = -1; // the lowest cell of the piece in this column of its box
        for (int i = 0; i < 4; ++i) {
            if (!shape(i, j))
                continue;
            bottom = i;
            if (top + i >= SpawnRow && top + i < FieldRows)
                ++piecePerRow[top + i + HiddenRows];
        }
        if (bottom < 0)
            continue;
        const int col = state.PieceX + j;
        landing.firstColumn = std::min(landing.firstColumn, col + 1);
        landing.lastColumn = std::max(landing.lastColumn, col + 1);
        lowest = std::max(lowest, top + bottom);
        // Empty cells directly under the column's lowest piece cell, down to the stack or the
        // floor. With the lowest cell in row 15 and the stack at row 18, rows 16 and 17 give 2
        // gaps.
        for (int row = top + bottom + 1; row < FieldRows && board(row, col) == 0; ++row)
            ++landing.gaps;
    }
    // The lowest piece row, counted from the bottom: row 19 gives 1.
    landing.row = FieldRows - lowest;
    // Only visible rows are counted. A row is full when its piece cells plus its stack cells reach
    // 10.
    for (int row = 0; row < FieldRows; ++row) {
        if (piecePerRow[row + HiddenRows] == 0)
            continue;
        int filled = piecePerRow[row + HiddenRows];
        for (int col = 0; col < FieldCols; ++col)
            filled += board(row, col) != 0 ? 1 : 0;
        landing.fullRows += filled == FieldCols ? 1 : 0;
    }
    return landing;
}

QString FieldNarrator::PieceName(int kind)
{
    static const char *const names[PieceKinds] = {
        QT_TR_NOOP("Balken"),
        QT_TR_NOOP("L"),
        QT_TR_NOOP("J"),
        QT_TR_NOOP("S"),
        QT_TR_NOOP("Z"),
        QT_TR_NOOP("T"),
        QT_TR_NOOP("Quadrat"),
    };
    // An out-of-range kind gives an empty name.
    return kind >= 0 && kind < PieceKinds ? tr(names[kind]) : QString();
}

QString FieldNarrator::PlaceText(const Landing &landing)
{
    QStringList parts;
    // A piece one column wide names a single column; a wider piece names a range.
    parts << (landing.firstColumn == landing.lastColumn
            ? tr("Spalte %1").arg(landing.firstColumn)
            : tr("Spalte %1 bis %2").arg(landing.firstColumn).arg(landing.lastColumn));
    parts << tr("Reihe %1", "where the piece would land, counted from the bottom").arg(landing.row);
    if (landing.gaps > 0)
        parts << Counted(landing.gaps, QT_TR_NOOP("1 Lücke"), QT_TR_NOOP("%1 Lücken"));
    if (landing.fullRows > 0)
        parts << Counted(landing.fullRows, QT_TR_NOOP("1 Reihe voll"), QT_TR_NOOP("%1 Reihen voll"));
    return parts.join(QLatin1String(", "));
}

QString FieldNarrator::HeightsText(const GameState &state)
{
    QStringList heights;
    for (int height : StackHeights(state))
        heights << QString::number(height);
    return tr("Höhen %1", "the heights of the ten columns, left to right").arg(heights.join(QLatin1Char(' ')));
}

QString FieldNarrator::RowsClearedText(int rows, int points, int score)
{
    return rows == 1 ? tr("1 Reihe abgebaut, %1 Punkte, Punktestand %2").arg(points).arg(score)
                     : tr("%1 Reihen abgebaut, %2 Punkte, Punktestand %3").arg(rows).arg(points).arg(score);
}

QString FieldNarrator::GameOverText(int score)
{
    return tr("Spiel vorbei, %1 Punkte").arg(score);
}

FieldNarrator::Seen FieldNarrator::seenIn(const GameState &state, bool gameOver)
{
    Seen seen;
    seen.games = state.GamesBegun;
    seen.pieces = state.PiecesBegun;
    // Running means neither stopped nor shown as over.
    seen.running = !state.Stopped && !gameOver;
    seen.paused = state.Paused;
    seen.soundOn = state.SoundOn;
    seen.score = state.Score;
    seen.lines = state.Lines;
    seen.level = state.Level;
    seen.pieceX = state.PieceX;
    seen.pieceTurn = state.PieceTurn;
    return seen;
}

QString FieldNarrator::follow(const GameState &state, bool gameOver, bool placeAsked)
{
    const Seen now = seenIn(state, gameOver);
    // The first call after construction or forget() has no earlier snapshot, so it only stores one
    // and returns empty.
    const std::optional<Seen> before = std::exchange(m_seen, now);
    if (!before)
        return {};

    QStringList parts;
    // A changed game count announces only the new game, or an abort of a running game. Score,
    // pause and sound changes across that call are not told.
    if (now.games != before->games) {
        if (now.running)
            parts << tr("Neues Spiel");
        else if (before->running)
            parts << tr("Spiel abgebrochen");
    } else {
        if (before->running && !now.running && gameOver)
            parts << GameOverText(state.Score);
        else if (now.running && now.paused != before->paused)
            parts << (now.paused ? tr("Pause", "the game waits") : tr("Weiter", "the game goes on"));
        if (now.lines > before->lines)
            parts << RowsClearedText(now.lines - before->lines, now.score - before->score, now.score);
        if (now.level > before->level)
            parts << tr("Level %1").arg(now.level);
        if (now.soundOn != before->soundOn)
            parts << (now.soundOn ? tr("Geräusche an") : tr("Geräusche aus"));
    }

    if (now.running && !now.paused) {
        // A new game also counts as a new piece, so its first piece is named with its landing.
        // Otherwise the place is told only after a sideways move, a turn or placeAsked. A fall
        // alone stays silent.
        const bool newPiece = now.pieces != before->pieces || now.games != before->games;
        if (newPiece)
            parts << PieceName(state.PieceKind) + QLatin1String(", ") + PlaceText(LandingOf(state));
        else if (placeAsked || now.pieceX != before->pieceX || now.pieceTurn != before->pieceTurn)
            parts << PlaceText(LandingOf(state));
    }
    return parts.join(QLatin1String(". "));
}
