#pragma once

#include "gamehost.h"
#include "gamerules.h"

#include <QRandomGenerator>

#include <array>
#include <optional>

// The playing field: rows -4..19 (four hidden rows above the visible twenty), columns
// 0..9. A cell holds 0 when empty, else a colour index 1..10.
class TBoard
{
public:
    int &operator()(int row, int col) { return m_cells[row + HiddenRows][col]; }
    int operator()(int row, int col) const { return m_cells[row + HiddenRows][col]; }
    void clear() { m_cells = {}; }
    bool operator==(const TBoard &) const = default;

private:
    std::array<std::array<int, FieldCols>, FieldRows + HiddenRows> m_cells {};
};

// The whole state of one game window, named as the game's rules name it.
struct GameState
{
    int BackgroundCycle = 0; // kind the next Ctrl+Alt+H shows (1..4)
    bool Paused = false;
    bool SoundOn = false;
    TBoard Board;
    int PieceX = 0; // column of the current piece's 4 x 4 box
    int PieceY = 0; // row of the box's top edge (-4 for a new piece)
    int Score = 0;
    int Lines = 0;
    int Level = 0;
    int Delay = 0; // ms between fall steps
    bool Landed = false;
    bool Stopped = false;
    int PieceKind = 0, PieceTurn = 0, PieceColour = 0;
    int NextKind = 0, NextTurn = 0, NextColour = 0;
    int GridLeft = 0, GridTop = 0; // the field's place in the client area at the last reset
    // Counted up by every reset and every piece that begins to fall, so that whoever
    // follows the game tells a new game or a new piece from the one before.
    int GamesBegun = 0;
    int PiecesBegun = 0;
};

// Virtual-key codes the key handler understands, and the modifier bits passed with them.
namespace VK {
inline constexpr quint16 F1 = 112, F10 = 121, P = 80, W = 87, M = 77, H = 72;
inline constexpr quint16 Left = 37, Up = 38, Right = 39, Down = 40;
inline constexpr quint16 Digit2 = 50, Digit4 = 52, Digit6 = 54, Digit8 = 56;
} // namespace VK
enum KeyShift { ShiftHeld = 1, AltHeld = 2, CtrlHeld = 4 };

enum class ArrowPicture { i_left, i_up, i_right, i_down, None };

// The game: state, rules, loop, pause and controls, without any window.
//
// Protocol. The window owns one QuaxelGame and implements GameHost for it.
// - At creation: initialise(), then SetBackground(1).
// - NeuClick() (the action "Neues &Spiel") starts a game: the state is reset and the
//   run request posted; when the host delivers it, the window calls RunGameLoop(),
//   which returns only when the game has ended (game over, Stopped set by a close or a
//   Ctrl+Alt key). Inside its message processing the host delivers keys
//   (FormKeyDown), arrow clicks (i_tasterClick), the pause (btn_pauseClick) and the
//   sound switch (actGerauschExecute).
// - A new game started while a loop runs does not start a second loop: the new game
//   is set up at once (field, pieces, preview, fall timer) and the running loop drives
//   it when its message processing returns, so the call stack stays as deep as it was
//   however many games are started in a row.
// - btn_pauseClick() that starts a pause returns only when the pause is switched off.
// - Out: texts, visibility, repaint requests, tones and dialogs through GameHost;
//   GameHost::SpielAus() at game over.
class QuaxelGame
{
public:
    explicit QuaxelGame(GameHost &host);
    Q_DISABLE_COPY(QuaxelGame)

    GameState &state() { return m_state; }
    const GameState &state() const { return m_state; }

    // The state before the first game: stopped, displays at "0", the cycle at 1.
    void initialise();
    void ResetGame();

    // Rules.
    bool PieceFits(const Shape &shape, int row, int col) const;
    void PlacePiece(const Shape &shape, int row, int col, bool repaint);
    void ErasePiece(const Shape &shape, int row, int col);
    void MovePiece(int kind);
    int RemoveFullLines();
    bool HandleLanding();
    void ChooseNextPiece();
    Shape currentShape() const { return ShapeTable[m_state.PieceKind][m_state.PieceTurn]; }
    Shape nextShape() const { return ShapeTable[m_state.NextKind][m_state.NextTurn]; }

    // Loop, pause, sound switch.
    void StartGame();
    void NeuClick();
    void RunGameLoop();
    void btn_pauseClick();
    void WaitWhilePaused();
    void actGerauschExecute();
    bool loopRunning() const { return m_loopDepth > 0; }

    // Controls.
    void FormKeyDown(quint16 &key, int shift);
    void i_tasterClick(ArrowPicture sender);
    QString InformationText();

    // Backgrounds and repainting.
    void SetBackground(int kind);
    void InvalidatePieceArea(int row, int col);
    void InvalidatePreview();

    // Replays: with a fixed seed every game draws the same pieces.
    void setFixedSeed(std::optional<quint32> seed) { m_fixedSeed = seed; }
    quint32 lastSeed() const { return m_lastSeed; }

private:
    void beginPieces();
    void showCounters();
    void gameOverSequence();
    int randomBelow(int n) { return int(m_random.bounded(n)); }
    // The switch first: with the sound off the device is not asked for at all.
    bool soundPlayable() { return m_state.SoundOn && m_host.soundDeviceAvailable(); }

    GameHost &m_host;
    GameState m_state;
    QRandomGenerator m_random;
    std::optional<quint32> m_fixedSeed;
    quint32 m_lastSeed = 0;
    quint32 m_lastFall = 0; // tick of the last fall step
    int m_loopDepth = 0; // 0 or 1: loops never nest
    bool m_runPosted = false; // a run request is queued and not yet delivered
    bool m_passAbandoned = false; // a new game replaced the one the loop's current pass began with
};
