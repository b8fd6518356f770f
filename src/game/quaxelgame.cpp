/*
 * Runs the falling-block game against a GameHost: it resets the state, moves pieces on the board,
 * removes full lines, scores, and drives the timed loop and the input handlers. Keys and arrow
 * clicks reach MovePiece, which lifts the piece off Board, tests the new place with PieceFits and
 * writes the piece back. RunGameLoop lets the host deliver messages, makes a fall step once Delay
 * has passed, and hands a landed piece to HandleLanding, which scores and brings in the next
 * piece. All of these share m_state. The flags m_loopDepth, m_runPosted and m_passAbandoned let
 * StartGame run again from inside the loop's own message processing without starting a second
 * loop. ResetGame must come before beginPieces, which seeds the generator before it draws any
 * piece.
 */
#include "quaxelgame.h"

#include "background.h"
#include "fieldgeometry.h"
#include "programinfo.h"

#include <QCoreApplication>

#include <utility>

namespace {

// Restores a counter when the scope ends, whichever way it ends.
class DepthGuard
{
public:
    // The counter rises here and falls in the destructor, so m_loopDepth is nonzero exactly while
    // a RunGameLoop scope is live.
    explicit DepthGuard(int &depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~DepthGuard() { --m_depth; }
    // A copy would decrement a second time for a single increment.
    Q_DISABLE_COPY(DepthGuard)

private:
    int &m_depth;
};

// Maps the arrow keys and the digits 2, 4, 6 and 8 to moves. Down and 2 give mkDrop, which falls
// all the way, not mkDown. Any other key gives nullopt, which FormKeyDown treats as no move.
std::optional<TMoveKind> movementFor(quint16 key)
{
    switch (key) {
    case VK::Down:
    case VK::Digit2:
        return mkDrop;
    case VK::Left:
    case VK::Digit4:
        return mkLeft;
    case VK::Right:
    case VK::Digit6:
        return mkRight;
    case VK::Up:
    case VK::Digit8:
        return mkTurn;
    default:
        return std::nullopt;
    }
}

} // namespace

QuaxelGame::QuaxelGame(GameHost &host)
    : m_host(host)
{ }

// The whole state is replaced, so GamesBegun and PiecesBegun restart at zero as well. Stopped
// makes the key and pause handlers ignore input until a game starts.
void QuaxelGame::initialise()
{
    m_state = GameState {};
    m_state.Stopped = true;
    m_state.BackgroundCycle = 1;
    m_host.setGameOverVisible(false);
    m_host.setPreviewVisible(false);
    m_host.setText(GameText::lablevel, QStringLiteral("0"));
    m_host.setText(GameText::LabLine, QStringLiteral("0"));
    m_host.setText(GameText::LabScore, QStringLiteral("0"));
}

// Draws no pieces and sets no seed; beginPieces does that. Paused, BackgroundCycle and the begun
// counters are kept. GridLeft and GridTop stay fixed until the next reset and offset every later
// repaint rectangle.
void QuaxelGame::ResetGame()
{
    // Asked afresh at every game, whatever the player chose with the sound switch.
    m_state.SoundOn = m_host.soundDeviceAvailable() && m_host.soundNotMuted();
    const QRect field = m_host.fieldGeometry();
    m_state.GridLeft = field.left();
    m_state.GridTop = field.top();
    m_state.PieceY = SpawnRow;
    m_state.PieceX = SpawnCol;
    m_state.Score = 0;
    m_state.Lines = 0;
    m_state.Level = StartLevel;
    m_state.Delay = StartDelay;
    m_state.Stopped = false;
    m_state.Landed = false;
    ++m_state.GamesBegun;
    m_host.setGameOverVisible(false);
    showCounters();
    m_state.Board.clear();
    m_host.invalidateField();
    m_host.setPreviewVisible(false);
}

void QuaxelGame::showCounters()
{
    m_host.setText(GameText::LabScore, QString::number(m_state.Score));
    m_host.setText(GameText::LabLine, QString::number(m_state.Lines));
    m_host.setText(GameText::lablevel, QString::number(m_state.Level));
}

// The box itself is rejected if its top is above SpawnRow or its left edge is left of column 0,
// even where those box cells are empty. A shape whose leftmost filled box column is j can
// therefore reach column j at the least. Each filled cell must also lie within the bottom and
// right edges and on an empty board cell.
bool QuaxelGame::PieceFits(const Shape &shape, int row, int col) const
{
    if (row < SpawnRow || col < 0)
        return false;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (!shape(i, j))
                continue;
            if (row + i > FieldRows - 1 || col + j > FieldCols - 1)
                return false;
            if (m_state.Board(row + i, col + j) != 0)
                return false;
        }
    }
    return true;
}

// Writes the current PieceColour whatever shape is passed. Cells outside the field are skipped,
// never written. A repaint covers only the piece's box.
void QuaxelGame::PlacePiece(const Shape &shape, int row, int col, bool repaint)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (shape(i, j) && row + i >= SpawnRow && row + i < FieldRows && col + j >= 0 && col + j < FieldCols)
                m_state.Board(row + i, col + j) = m_state.PieceColour;
    if (repaint)
        InvalidatePieceArea(row, col);
}

// MovePiece calls this before any fit test, so the piece never collides with its own cells.
void QuaxelGame::ErasePiece(const Shape &shape, int row, int col)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (shape(i, j) && row + i >= SpawnRow && row + i < FieldRows && col + j >= 0 && col + j < FieldCols)
                m_state.Board(row + i, col + j) = 0;
}

// Whatever the kind, the piece is placed back at its possibly new position and the whole field is
// repainted. An unknown kind only re-places the piece.
void QuaxelGame::MovePiece(int kind)
{
    GameState &g = m_state;
    // Replaced on a successful turn, so that PlacePiece draws the turned shape.
    Shape s = currentShape();
    ErasePiece(s, g.PieceY, g.PieceX);

    switch (kind) {
    case mkLeft:
        if (PieceFits(s, g.PieceY, g.PieceX - 1))
            --g.PieceX;
        break;
    case mkRight:
        if (PieceFits(s, g.PieceY, g.PieceX + 1))
            ++g.PieceX;
        break;
    case mkDown:
        if (PieceFits(s, g.PieceY + 1, g.PieceX))
            ++g.PieceY;
        else
            g.Landed = true;
        break;
    case mkTurn: {
        // Only the turned shape in the same box is tried; no wall kicks.
        const int t = (g.PieceTurn + 1) % Orientations;
        const Shape turned = ShapeTable[g.PieceKind][t];
        if (PieceFits(turned, g.PieceY, g.PieceX)) {
            g.PieceTurn = t;
            s = turned;
        }
        break;
    }
    case mkDrop:
        // Lands even when the piece could not move a single row.
        while (PieceFits(s, g.PieceY + 1, g.PieceX))
            ++g.PieceY;
        g.Landed = true;
        break;
    default:
        break;
    }

    // The landing tone sounds again for every move made before the loop takes the landing.
    if (g.Landed && soundPlayable()) {
        if (kind == mkDrop)
            m_host.playTone(1800, 10, 15);
        else
            m_host.playTone(1900, 10, 60);
    }
    PlacePiece(s, g.PieceY, g.PieceX, true);
    m_host.invalidateField();
}

// Compacts the rows with a write index d that runs from the bottom. Example: row 19 full and row
// 18 not: r=19 counts as removed, then r=18 is copied to row 19 and d becomes 18. Only rows 0 and
// below are scanned and shifted; the hidden rows keep their contents.
int QuaxelGame::RemoveFullLines()
{
    TBoard &board = m_state.Board;
    int removed = 0;
    int d = FieldRows - 1;
    for (int r = FieldRows - 1; r >= 0; --r) {
        int occupied = 0;
        for (int c = 0; c < FieldCols; ++c)
            occupied += board(r, c) > 0 ? 1 : 0;
        // A cell counts as occupied when its colour index is above 0.
        if (occupied == FieldCols) {
            ++removed;
            continue;
        }
        for (int c = 0; c < FieldCols; ++c)
            board(d, c) = board(r, c);
        --d;
    }
    // Clears every row from 0 to d, the rows left above the copied ones.
    for (int r = 0; r <= d; ++r)
        for (int c = 0; c < FieldCols; ++c)
            board(r, c) = 0;
    // Repaints the whole field only when at least one row was removed.
    if (removed > 0) {
        const QRect field = m_host.fieldGeometry();
        m_host.invalidateRect(QRect(m_state.GridLeft, m_state.GridTop, field.width(), field.height()));
    }
    return removed;
}

// Returns true for game over, and then removes no lines and brings in no new piece. Returns false
// once the next piece has come in.
bool QuaxelGame::HandleLanding()
{
    GameState &g = m_state;
    // The box's top row decides, not its cells: a flat bar resting in row 0 with its
    // box top at -1 still ends the game.
    if (g.PieceY < 0)
        return true;

    const int n = RemoveFullLines();
    if (n > 0) {
        // Example: with n=2 the score gains 2*PointsPerLine plus 1*PointsPerExtraLine.
        g.Score += n * PointsPerLine;
        g.Score += (n - 1) * PointsPerExtraLine;
        g.Lines += n;
        // The level rises by at most one per landing, even if the score passes several thresholds.
        if (g.Score >= g.Level * LevelStep) {
            ++g.Level;
            // Each level step lowers the delay until it reaches DelayFloor.
            g.Delay = std::max(g.Delay - DelayStep, DelayFloor);
            SetBackground(g.Level);
        }
        showCounters();
    }

    // The previewed piece is promoted before ChooseNextPiece overwrites the Next fields; in the
    // reverse order it would be lost.
    g.PieceY = SpawnRow;
    g.PieceX = SpawnCol;
    g.Landed = false;
    g.PieceKind = g.NextKind;
    g.PieceTurn = g.NextTurn;
    g.PieceColour = g.NextColour;
    ++g.PiecesBegun;
    ChooseNextPiece();
    InvalidatePreview();
    return false;
}

// The colour is 1..ColourCount and never 0, because 0 marks an empty cell.
void QuaxelGame::ChooseNextPiece()
{
    m_state.NextKind = randomBelow(PieceKinds);
    m_state.NextTurn = randomBelow(Orientations);
    m_state.NextColour = 1 + randomBelow(ColourCount);
}

// With no loop running, the run request is posted once (m_runPosted blocks duplicates) and the
// host then processes pending messages. With a loop running, the pieces start at once and the
// loop's current pass is marked abandoned.
void QuaxelGame::StartGame()
{
    ResetGame();
    const bool underRunningLoop = m_loopDepth > 0;
    if (!underRunningLoop && !m_runPosted) {
        m_runPosted = true;
        m_host.postRunGame();
    }
    m_host.setText(GameText::lablevel, QString::number(m_state.Level));
    // Each new game goes back to background kind 1.
    SetBackground(1);
    if (underRunningLoop) {
        // The loop lower in the call stack drives the new game, but from this moment on
        // the new game is the one on screen and the only one keys and clicks act on: its
        // pieces are drawn and its fall timer runs now, not when the loop gets control back.
        beginPieces();
        m_passAbandoned = true;
        return;
    }
    m_host.processPendingMessages();
}

// The pause is cleared first. A WaitWhilePaused lower in the call stack then sees its predicate
// turn false and returns when control gets back to it.
void QuaxelGame::NeuClick()
{
    if (m_state.Paused) {
        m_state.Paused = false;
        m_host.setText(GameText::btn_pause, QCoreApplication::translate("QuaxelGame", "&Pause"));
    }
    StartGame();
}

// The seed is the fixed one or the host's clock, and is kept in m_lastSeed. The current piece is
// drawn first, then the next one. m_lastFall is set last, so the first fall step waits a full
// Delay.
void QuaxelGame::beginPieces()
{
    if (!m_host.isPreviewVisible())
        m_host.setPreviewVisible(true);
    m_lastSeed = m_fixedSeed ? *m_fixedSeed : m_host.clockSeed();
    m_random.seed(m_lastSeed);
    m_state.PieceKind = randomBelow(PieceKinds);
    m_state.PieceTurn = randomBelow(Orientations);
    m_state.PieceColour = 1 + randomBelow(ColourCount);
    ++m_state.PiecesBegun;
    ChooseNextPiece();
    m_lastFall = m_host.tickCount();
}

// m_runPosted is cleared first, so a later StartGame can post again.
void QuaxelGame::RunGameLoop()
{
    m_runPosted = false;
    if (m_loopDepth > 0)
        return; // the running loop already drives the game
    DepthGuard guard(m_loopDepth);

    m_passAbandoned = false;
    beginPieces();
    while (!m_state.Stopped) {
        m_host.processPendingMessages();
        // A game replaced meanwhile by a new one gets no fall step and no landing in this
        // pass; a game stopped by a close or a Ctrl+Alt key ends the loop.
        if (std::exchange(m_passAbandoned, false) || m_state.Stopped)
            continue;

        const quint32 now = m_host.tickCount();
        // Unsigned subtraction survives a tick wraparound: m_lastFall = 0xFFFFFFF0 and now = 0x10
        // gives 0x20, that is 32 ms.
        if (quint32(now - m_lastFall) > quint32(m_state.Delay)) {
            MovePiece(mkDown);
            // The tick is read again, so the time spent moving and repainting does not shorten the
            // next interval.
            m_lastFall = m_host.tickCount();
        }
        // gameOverSequence sets Stopped, so the continue ends the loop.
        if (m_state.Landed && HandleLanding()) {
            gameOverSequence();
            continue;
        }
        m_host.waitMs(LoopWait);
    }
}

void QuaxelGame::gameOverSequence()
{
    m_host.setGameOverVisible(true);
    m_state.Stopped = true;
    m_host.setPreviewVisible(false);
    // Called last, after the state and displays show the ended game.
    m_host.SpielAus();
}

// Ignored while stopped. Starting a pause blocks in WaitWhilePaused, and the second click arrives
// inside that message processing: it clears Paused, and the first call returns.
void QuaxelGame::btn_pauseClick()
{
    if (m_state.Stopped)
        return;
    if (!m_state.Paused) {
        m_state.Paused = true;
        m_host.setText(GameText::btn_pause, QCoreApplication::translate("QuaxelGame", "&Weiter"));
        WaitWhilePaused();
    } else {
        m_state.Paused = false;
        m_host.setText(GameText::btn_pause, QCoreApplication::translate("QuaxelGame", "&Pause"));
    }
}

void QuaxelGame::WaitWhilePaused()
{
    m_host.processMessagesWhile([this] { return m_state.Paused; });
}

void QuaxelGame::actGerauschExecute()
{
    // Only the flag for this game changes; ResetGame asks the host again at the next game.
    m_state.SoundOn = !m_state.SoundOn;
    // The caption names what the next click does.
    m_host.setText(GameText::actGerausch,
        m_state.SoundOn ? QCoreApplication::translate("QuaxelGame", "&Geräusche aus")
                        : QCoreApplication::translate("QuaxelGame", "&Geräusche an"));
}

// F1 and F10 do not return; the key still goes through the checks below. On the Alt-during-pause
// and Ctrl+Alt paths the key is set to 0.
void QuaxelGame::FormKeyDown(quint16 &key, int shift)
{
    const bool alt = shift & AltHeld;
    const bool ctrl = shift & CtrlHeld;

    if (key == VK::F1) {
        m_host.HelpMessage(InformationText());
    } else if (key == VK::F10) {
        m_host.clickEnde();
    } else if (m_state.Paused && alt && !ctrl) {
        key = 0;
        return;
    }

    // Any key with Ctrl+Alt resets and stops the game, so a running loop ends. M and H add a
    // window fit or the next background.
    if (ctrl && alt) {
        ResetGame();
        m_state.Stopped = true;
        if (key == VK::M)
            m_host.FitMainWindowToMonitor();
        if (key == VK::H)
            SetBackground(m_state.BackgroundCycle);
        key = 0;
        return;
    }

    if (key == VK::P || key == VK::W) {
        btn_pauseClick();
        return;
    }
    const std::optional<TMoveKind> move = movementFor(key);
    // Only a movement key pressed during a pause shows the message.
    if (m_state.Stopped || m_state.Paused) {
        if (move && m_state.Paused)
            m_host.InfoMessage(
                QCoreApplication::translate("QuaxelGame", "Es ist Spielpause.\r\nKlicken Sie auf \"Weiter\"!"));
        return;
    }
    if (move)
        MovePiece(*move);
    // The tone sounds for every key that gets this far, movement key or not.
    if (soundPlayable()) {
        // The tone holds up the program for its length: what the key changed is shown first.
        m_host.paintNow();
        m_host.playTone(400, 20, 20);
    }
    // Key repeats queued while this key was handled would pile up; one move per handled event.
    m_host.FlushKeyboardMessages();
}

// Up turns the piece and down drops it all the way, as the keys do.
void QuaxelGame::i_tasterClick(ArrowPicture sender)
{
    if (m_state.Stopped || m_state.Paused)
        return;
    switch (sender) {
    case ArrowPicture::i_left:
        MovePiece(mkLeft);
        break;
    case ArrowPicture::i_right:
        MovePiece(mkRight);
        break;
    case ArrowPicture::i_up:
        MovePiece(mkTurn);
        break;
    case ArrowPicture::i_down:
        MovePiece(mkDrop);
        break;
    case ArrowPicture::None:
        break;
    }
}

// QT_TRANSLATE_NOOP only marks the lines; each one is translated here at run time and joined with
// CRLF. After the lines come a closing line, the disclaimer, the author's mail and the home page.
QString QuaxelGame::InformationText()
{
    static const char *const lines[] = {
        QT_TRANSLATE_NOOP("QuaxelGame", "Ein Spiel zum süchtig werden. Jeder kennt Kaskol."),
        QT_TRANSLATE_NOOP("QuaxelGame", "Hier die klassische Version mit Bestenliste der drei Besten."),
        QT_TRANSLATE_NOOP("QuaxelGame", "Versuchen Sie mit den herabfallenden Steinen eine komplette"),
        QT_TRANSLATE_NOOP("QuaxelGame", "Querlinie zu füllen. Die komplette Linie löst sich dann auf."),
        QT_TRANSLATE_NOOP("QuaxelGame", "Daraus ergibt sich die Punktzahl."),
        QT_TRANSLATE_NOOP("QuaxelGame", "Spielen können Sie mit den Pfeiltasten, den numerischen Tasten"),
        QT_TRANSLATE_NOOP("QuaxelGame", "oder mit der Maus durch Klick auf die Pfeile."),
        QT_TRANSLATE_NOOP("QuaxelGame", "Eine Pausenfunktion ist integriert."),
        QT_TRANSLATE_NOOP("QuaxelGame", "Das Hintergrundbild wechselt zu jedem Level."),
        QT_TRANSLATE_NOOP("QuaxelGame", "Kurztasten: S = Neues Spiel, P = Pause, W = Weiter, G = Geräusche an/aus"),
    };
    const QString crlf = QStringLiteral("\r\n");
    QString text = QCoreApplication::translate("QuaxelGame", "Informationen zu %1%2").arg(m_host.SystemSummary(), crlf);
    for (const char *line : lines)
        text += QCoreApplication::translate("QuaxelGame", line) + crlf;
    text += crlf + QCoreApplication::translate("QuaxelGame", "Viel Spaß beim Spielen!") + crlf + crlf;
    text += QCoreApplication::translate(
                "QuaxelGame", "Die Benutzung erfolgt auf eigene Gefahr; für Schäden wird keine Haftung übernommen.")
        + crlf + QCoreApplication::translate("QuaxelGame", "Fragen und Anregungen an: ") + ProgramInfo::authorMail()
        + crlf + ProgramInfo::homePage();
    return text;
}

void QuaxelGame::SetBackground(int kind)
{
    // Returns the picture and the cycle that is stored for the next Ctrl+Alt+H.
    const BackgroundChoice choice = ChooseBackground(kind, m_host.today(), m_state.BackgroundCycle);
    m_state.BackgroundCycle = choice.nextCycle;
    m_host.setBackgroundPicture(choice.picture);
}

void QuaxelGame::InvalidatePieceArea(int row, int col)
{
    const QRect field = m_host.fieldGeometry();
    // The area is in field coordinates and is shifted by the field's origin from the last reset;
    // an empty area repaints nothing.
    const CellRect area = PieceAreaRect(field.size(), row, col);
    if (!area.isEmpty())
        m_host.invalidateRect(area.translated(m_state.GridLeft, m_state.GridTop).toQRect());
}

void QuaxelGame::InvalidatePreview()
{
    m_host.invalidateRect(m_host.previewGeometry());
}
