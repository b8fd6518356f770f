#include "fakegamehost.h"

#include <QTest>

Q_DECLARE_METATYPE(ArrowPicture)

// Shorthands for the scripted user.
namespace {
constexpr quint16 KeyX = 88; // a key without a meaning for the game

void stopAt(FakeGameHost &host, quint32 ms)
{
    // What closing the window does to the game.
    host.at(ms, [&host] { host.game.state().Stopped = true; });
}

std::vector<int> fallPasses(const FakeGameHost &host, int count)
{
    // Indices of the passes in which the piece moved down since the pass before.
    std::vector<int> falls;
    for (int i = 1; i < count && i < int(host.passes.size()); ++i)
        if (host.passes[i].pieceY != host.passes[i - 1].pieceY)
            falls.push_back(i);
    return falls;
}
} // namespace

class TestGameLoop : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_host = std::make_unique<FakeGameHost>();
        m_host->game.initialise();
    }

    void initialStateBeforeTheFirstGame()
    {
        const GameState &g = m_host->game.state();
        QVERIFY(g.Stopped);
        QCOMPARE(g.BackgroundCycle, 1);
        QCOMPARE(m_host->texts[GameText::lablevel], QStringLiteral("0"));
        QCOMPARE(m_host->texts[GameText::LabScore], QStringLiteral("0"));
        QVERIFY(!m_host->previewVisible);
        QVERIFY(!m_host->gameOverVisible);
    }

    void paceFollowsTheDelay_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<std::vector<int>>("falls"); // passes with a fall step among the first 9

        QTest::newRow("start delay 200: every second pass") << 200 << std::vector<int> { 2, 4, 6, 8 };
        QTest::newRow("125 is not shorter than a pass") << 125 << std::vector<int> { 2, 4, 6, 8 };
        QTest::newRow("124: every pass") << 124 << std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8 };
        QTest::newRow("floor 25: every pass") << 25 << std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8 };
        QTest::newRow("250: every third pass") << 250 << std::vector<int> { 3, 6 };
    }

    void paceFollowsTheDelay()
    {
        QFETCH(int, delay);
        QFETCH(std::vector<int>, falls);
        m_host->at(0, [this, delay] { m_host->game.state().Delay = delay; });
        stopAt(*m_host, 9 * LoopWait + 10);
        m_host->game.NeuClick();

        QCOMPARE(fallPasses(*m_host, 9), falls);
        QCOMPARE(m_host->passes[0].at, quint32(0));
        QCOMPARE(m_host->passes[8].at, quint32(8 * LoopWait));
    }

    void closingEndsTheLoopWithoutGameOver()
    {
        // The piece has landed above the field when the close arrives: the abandoned
        // game must not reach its game-over step (no name entry while closing).
        m_host->at(300, [this] {
            GameState &g = m_host->game.state();
            g.Landed = true;
            g.PieceY = -2;
            g.Stopped = true;
        });
        m_host->game.NeuClick();
        QVERIFY(!m_host->game.loopRunning());
        QCOMPARE(m_host->spielAusCalls, 0);
        QVERIFY(!m_host->gameOverVisible);
    }

    void gameOverShowsVerlorenAndKeepsTheStack()
    {
        m_host->game.setFixedSeed(7);
        // Every piece is dropped at once; the stack reaches the top quickly.
        for (quint32 t = 10; t < 200000; t += LoopWait)
            m_host->at(t, [this] {
                if (!m_host->game.state().Stopped)
                    m_host->press(VK::Down);
            });
        m_host->game.NeuClick();

        const GameState &g = m_host->game.state();
        QVERIFY(g.Stopped);
        QVERIFY(m_host->gameOverVisible);
        QVERIFY(!m_host->previewVisible);
        QCOMPARE(m_host->spielAusCalls, 1);
        int occupied = 0;
        for (int r = 0; r < FieldRows; ++r)
            for (int c = 0; c < FieldCols; ++c)
                occupied += g.Board(r, c) > 0;
        QVERIFY(occupied > 0);
        QVERIFY(!m_host->game.loopRunning());
    }

    void sameSeedReplaysTheSameGame()
    {
        auto play = [](quint32 seed) {
            FakeGameHost host;
            host.game.initialise();
            host.game.setFixedSeed(seed);
            for (quint32 t = 10; t < 100000; t += 3 * LoopWait)
                host.at(t, [&host, t] {
                    if (host.game.state().Stopped)
                        return;
                    host.press(t % 2 ? VK::Left : VK::Up);
                    host.press(VK::Down);
                });
            host.game.NeuClick();
            return std::make_pair(host.game.state().Board, host.game.state().Score);
        };
        const auto first = play(99);
        QCOMPARE(play(99), first);
        QVERIFY(play(100).first != first.first);
    }

    void eachGameSeedsFromTheClock()
    {
        m_host->seed = 4711;
        stopAt(*m_host, 100);
        m_host->game.NeuClick();
        QCOMPARE(m_host->game.lastSeed(), quint32(4711));
    }

    void pauseHoldsTheFallAndALongPauseIsFollowedByAFall()
    {
        m_host->at(300, [this] { m_host->press(VK::P); });
        m_host->at(300, [this] { QCOMPARE(m_host->texts[GameText::btn_pause], QStringLiteral("&Weiter")); });
        m_host->at(5300, [this] { m_host->press(VK::W); });
        stopAt(*m_host, 5600);
        m_host->game.NeuClick();

        QCOMPARE(m_host->texts[GameText::btn_pause], QStringLiteral("&Pause"));
        // Passes at 0, 125, 250 before the pause; none during it; the next one at 5300 falls.
        const auto &p = m_host->passes;
        QCOMPARE(p[2].at, quint32(250));
        QCOMPARE(p[3].at, quint32(5300));
        QCOMPARE(p[3].pieceY, p[2].pieceY + 1);
        QVERIFY(!m_host->stuck);
    }

    void pauseDoesNothingWithoutAGame_data()
    {
        QTest::addColumn<quint16>("key");
        QTest::newRow("P") << VK::P;
        QTest::newRow("W") << VK::W;
    }

    void pauseDoesNothingWithoutAGame()
    {
        QFETCH(quint16, key);
        m_host->press(key);
        QVERIFY(!m_host->game.state().Paused);
        QVERIFY(!m_host->texts.contains(GameText::btn_pause));
    }

    void helpTextHoldsTheFall()
    {
        m_host->onHelp = [this] { m_host->advance(4000); }; // the modal window stays open for 4 s
        m_host->at(260, [this] { m_host->press(VK::F1); });
        stopAt(*m_host, 4500);
        m_host->game.NeuClick();
        const auto &p = m_host->passes;
        QCOMPARE(p[2].at, quint32(250));
        QCOMPARE(p[3].at, quint32(4260));
        QCOMPARE(p[3].pieceY, p[2].pieceY + 1);
        QCOMPARE(m_host->helpTexts.size(), 1);
    }

    void ctrlAltKeyResetsAndStops()
    {
        m_host->at(600, [this] { m_host->press(VK::H, CtrlHeld | AltHeld); });
        m_host->game.NeuClick();
        const GameState &g = m_host->game.state();
        QVERIFY(g.Stopped);
        QCOMPARE(g.Board, TBoard {});
        QCOMPARE(m_host->spielAusCalls, 0);
        QVERIFY(!m_host->gameOverVisible);
        // The game start showed kind 1 and left the cycle at 2; Ctrl+Alt+H shows kind 2.
        QCOMPARE(m_host->backgrounds.last(), QStringLiteral("jpg_hg2"));
        QCOMPARE(g.BackgroundCycle, 3);
    }

    void ctrlAltDuringAPauseLeavesThePauseUntilANewGame()
    {
        m_host->at(300, [this] { m_host->press(VK::P); });
        m_host->at(400, [this] { m_host->press(KeyX, CtrlHeld | AltHeld); });
        m_host->at(500, [this] {
            m_host->press(VK::P); // stopped: the pause button does nothing
            QVERIFY(m_host->game.state().Paused);
        });
        m_host->at(900, [this] { m_host->game.NeuClick(); });
        m_host->at(1500, [this] { QVERIFY(m_host->game.loopRunning()); });
        stopAt(*m_host, 2000);
        m_host->game.NeuClick();

        QVERIFY(!m_host->game.state().Paused);
        QCOMPARE(m_host->texts[GameText::btn_pause], QStringLiteral("&Pause"));
        QVERIFY(m_host->passes.back().at >= 1500);
        QVERIFY(!m_host->stuck);
    }

    void newGameDuringAGameAbandonsItWithoutGameOver()
    {
        m_host->at(1000, [this] {
            m_host->game.state().Score = 300;
            m_host->game.NeuClick();
        });
        m_host->at(1010, [this] {
            QCOMPARE(m_host->game.state().Score, 0);
            QCOMPARE(m_host->texts[GameText::lablevel], QStringLiteral("1"));
        });
        stopAt(*m_host, 2000);
        m_host->game.NeuClick();
        QCOMPARE(m_host->spielAusCalls, 0);
        // The new game's first piece starts in the hidden rows and falls at the start pace.
        const auto it = std::find_if(
            m_host->passes.begin(), m_host->passes.end(), [](const FakeGameHost::Pass &p) { return p.at >= 1000; });
        QVERIFY(it != m_host->passes.end());
        QCOMPARE(it->pieceY, -4);
    }

    // S during a running game, then at once a key or an arrow click, before the loop has
    // made its next pass: the input must act on the new game exactly as it would on a
    // game started from rest, never on the old piece over the emptied field.
    void inputRightAfterANewGameActsOnTheNewGame_data()
    {
        QTest::addColumn<int>("key"); // 0: click the arrow instead
        QTest::addColumn<ArrowPicture>("arrow");

        QTest::newRow("arrow left") << int(VK::Left) << ArrowPicture::None;
        QTest::newRow("arrow right") << int(VK::Right) << ArrowPicture::None;
        QTest::newRow("arrow up turns") << int(VK::Up) << ArrowPicture::None;
        QTest::newRow("arrow down drops") << int(VK::Down) << ArrowPicture::None;
        QTest::newRow("digit 4") << int(VK::Digit4) << ArrowPicture::None;
        QTest::newRow("digit 6") << int(VK::Digit6) << ArrowPicture::None;
        QTest::newRow("digit 8") << int(VK::Digit8) << ArrowPicture::None;
        QTest::newRow("digit 2") << int(VK::Digit2) << ArrowPicture::None;
        QTest::newRow("click i_left") << 0 << ArrowPicture::i_left;
        QTest::newRow("click i_right") << 0 << ArrowPicture::i_right;
        QTest::newRow("click i_up") << 0 << ArrowPicture::i_up;
        QTest::newRow("click i_down") << 0 << ArrowPicture::i_down;
    }

    void inputRightAfterANewGameActsOnTheNewGame()
    {
        QFETCH(int, key);
        QFETCH(ArrowPicture, arrow);
        const auto act = [key, arrow](FakeGameHost &host) {
            if (key != 0)
                host.press(quint16(key));
            else
                host.game.i_tasterClick(arrow);
        };
        struct Snapshot
        {
            GameState state;
            bool preview = false;
        };
        const auto snapshot = [](FakeGameHost &host, Snapshot &into) {
            into.state = host.game.state();
            into.preview = host.previewVisible;
        };

        // The reference: the same input on a game started from rest.
        FakeGameHost fresh;
        fresh.game.initialise();
        fresh.game.setFixedSeed(99);
        Snapshot expected;
        fresh.at(1, [&] { act(fresh); });
        fresh.at(2, [&] { snapshot(fresh, expected); });
        stopAt(fresh, 3);
        fresh.game.NeuClick();

        // A game that has run for a while (pieces landed, the current one in the field),
        // replaced by a new one with the same pieces.
        m_host->game.setFixedSeed(5);
        // S in the middle of one of the loop's waits, the input and the look at the
        // screen in the same wait, before the loop gets control back.
        m_host->at(1010, [this] {
            m_host->game.setFixedSeed(99);
            m_host->game.NeuClick();
        });
        m_host->at(1011, [&] { act(*m_host); });
        Snapshot replaced;
        m_host->at(1012, [&] { snapshot(*m_host, replaced); });
        stopAt(*m_host, 3000);
        m_host->game.setFixedSeed(5);
        for (int i = 0; i < 3; ++i)
            m_host->at(100 + 300 * i, [this] { m_host->press(VK::Down); });
        m_host->game.NeuClick();

        QVERIFY(replaced.preview);
        QCOMPARE(replaced.state.Board, expected.state.Board);
        QCOMPARE(replaced.state.PieceX, expected.state.PieceX);
        QCOMPARE(replaced.state.PieceY, expected.state.PieceY);
        QCOMPARE(replaced.state.PieceKind, expected.state.PieceKind);
        QCOMPARE(replaced.state.PieceTurn, expected.state.PieceTurn);
        QCOMPARE(replaced.state.NextKind, expected.state.NextKind);
        QCOMPARE(replaced.state.Landed, expected.state.Landed);
        // The new game goes on: it is neither lost at once nor left without pieces.
        QCOMPARE(m_host->spielAusCalls, 0);
        QVERIFY(!m_host->gameOverVisible);
    }

    void newGameRestartsTheFallTimer()
    {
        // S just before the old game's fall step was due: the new piece waits a whole
        // Delay from the moment S was handled, like the first piece of any game.
        m_host->at(1240, [this] { m_host->game.NeuClick(); });
        stopAt(*m_host, 2500);
        m_host->game.NeuClick();
        const auto firstFall = std::find_if(m_host->passes.begin(), m_host->passes.end(),
            [](const FakeGameHost::Pass &p) { return p.at > 1240 && p.pieceY > SpawnRow; });
        QVERIFY(firstFall != m_host->passes.end());
        QVERIFY2(firstFall->at > 1240 + StartDelay, qPrintable(QString::number(firstFall->at)));
    }

    void tenThousandNewGamesKeepTheStackFlat()
    {
        int started = 0;
        std::function<void()> again = [&] {
            m_host->game.NeuClick();
            if (++started < 10000)
                m_host->at(m_host->elapsed() + LoopWait, again);
            else
                stopAt(*m_host, m_host->elapsed() + 5 * LoopWait);
        };
        m_host->at(50, again);
        m_host->game.NeuClick();

        QCOMPARE(started, 10000);
        QCOMPARE(m_host->spielAusCalls, 0);
        QVERIFY(!m_host->game.loopRunning());
        // processPendingMessages from NeuClick, the loop's wait, the event dispatch inside it.
        QVERIFY2(m_host->maxDepth <= 3, qPrintable(QString::number(m_host->maxDepth)));
    }

    void newGameFromInsideAPauseEndsThePause()
    {
        m_host->at(300, [this] { m_host->press(VK::P); });
        m_host->at(800, [this] { m_host->game.NeuClick(); });
        m_host->at(1200, [this] { QVERIFY(!m_host->game.state().Paused); });
        stopAt(*m_host, 1500);
        m_host->game.NeuClick();
        QCOMPARE(m_host->texts[GameText::btn_pause], QStringLiteral("&Pause"));
        QVERIFY(!m_host->stuck);
    }

    void soundSwitchFollowsDeviceAndMute_data()
    {
        QTest::addColumn<bool>("device");
        QTest::addColumn<bool>("notMuted");
        QTest::addColumn<bool>("soundOn");
        QTest::newRow("device, not muted") << true << true << true;
        QTest::newRow("muted") << true << false << false;
        QTest::newRow("no device") << false << true << false;
    }

    void soundSwitchFollowsDeviceAndMute()
    {
        QFETCH(bool, device);
        QFETCH(bool, notMuted);
        QFETCH(bool, soundOn);
        m_host->deviceAvailable = device;
        m_host->notMuted = notMuted;
        m_host->game.ResetGame();
        QCOMPARE(m_host->game.state().SoundOn, soundOn);
    }

    void soundSwitchCaptionNamesTheNextClick()
    {
        m_host->game.ResetGame();
        m_host->game.actGerauschExecute();
        QVERIFY(!m_host->game.state().SoundOn);
        QCOMPARE(m_host->texts[GameText::actGerausch], QStringLiteral("&Geräusche an"));
        // Muted at once: a key in the running game gives no tone, and with the sound
        // off nobody asks for the device.
        m_host->deviceQuestions = 0;
        m_host->press(VK::Left);
        QVERIFY(m_host->tones.empty());
        QCOMPARE(m_host->deviceQuestions, 0);
        // A new game switches the sound on again and leaves the caption alone.
        m_host->game.ResetGame();
        QVERIFY(m_host->game.state().SoundOn);
        QCOMPARE(m_host->texts[GameText::actGerausch], QStringLiteral("&Geräusche an"));
        m_host->game.actGerauschExecute();
        QCOMPARE(m_host->texts[GameText::actGerausch], QStringLiteral("&Geräusche an"));
        m_host->game.actGerauschExecute();
        QCOMPARE(m_host->texts[GameText::actGerausch], QStringLiteral("&Geräusche aus"));
    }

    void tickCountWrapDoesNoHarm()
    {
        // The fake's tick count starts 4096 ms below the wrap; the pace must not change
        // when it wraps.
        stopAt(*m_host, 40 * LoopWait + 10);
        m_host->game.NeuClick();
        const std::vector<int> falls = fallPasses(*m_host, 40);
        QCOMPARE(int(falls.size()), 19);
        for (size_t i = 1; i < falls.size(); ++i)
            QCOMPARE(falls[i] - falls[i - 1], 2);
    }

private:
    std::unique_ptr<FakeGameHost> m_host;
};

QTEST_GUILESS_MAIN(TestGameLoop)
#include "tst_gameloop.moc"
