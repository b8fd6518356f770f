#include "fakegamehost.h"

#include <QTest>

namespace {
enum class Running { Running, Paused, Stopped };
constexpr quint16 KeyX = 88; // a key without a meaning for the game
constexpr quint16 KeyCtrl = 17;

struct Outcome
{
    bool moved = false;
    bool tone = false;
    bool flushed = false;
    bool notice = false; // the pause notice
    bool help = false;
    bool ende = false;
    bool swallowed = false; // key set to 0
    bool reset = false; // game reset and stopped
    bool pausedAfter = false;
};
} // namespace
Q_DECLARE_METATYPE(Running)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(ArrowPicture)

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_host = std::make_unique<FakeGameHost>();
        m_host->game.initialise();
    }

    void keyTable_data()
    {
        QTest::addColumn<Running>("state");
        QTest::addColumn<quint16>("key");
        QTest::addColumn<int>("shift");
        QTest::addColumn<Outcome>("expected");

        const auto R = Running::Running, P = Running::Paused, S = Running::Stopped;
        // moved tone flushed notice help ende swallowed reset pausedAfter
        QTest::newRow("running: arrow left moves") << R << VK::Left << 0 << Outcome { true, true, true };
        QTest::newRow("running: digit 4 moves") << R << VK::Digit4 << 0 << Outcome { true, true, true };
        QTest::newRow("running: digit 8 turns") << R << VK::Digit8 << 0 << Outcome { true, true, true };
        QTest::newRow("running: other key only tone and flush") << R << KeyX << 0 << Outcome { false, true, true };
        QTest::newRow("running: Alt+arrow as without Alt")
            << R << VK::Left << int(AltHeld) << Outcome { true, true, true };
        QTest::newRow("running: F1 help, tone, flush")
            << R << VK::F1 << 0 << Outcome { false, true, true, false, true };
        QTest::newRow("running: F10 asks, tone, flush")
            << R << VK::F10 << 0 << Outcome { false, true, true, false, false, true };
        QTest::newRow("running: Ctrl+Alt+X resets")
            << R << KeyX << int(CtrlHeld | AltHeld) << Outcome { false, false, false, false, false, false, true, true };
        QTest::newRow("running: Ctrl alone is another key")
            << R << KeyCtrl << int(CtrlHeld) << Outcome { false, true, true };

        QTest::newRow("paused: arrow shows the notice")
            << P << VK::Down << 0 << Outcome { false, false, false, true, false, false, false, false, true };
        QTest::newRow("paused: other key nothing")
            << P << KeyX << 0 << Outcome { false, false, false, false, false, false, false, false, true };
        QTest::newRow("paused: Alt key swallowed")
            << P << VK::Left << int(AltHeld) << Outcome { false, false, false, false, false, false, true, false, true };
        QTest::newRow("paused: F1 help only")
            << P << VK::F1 << 0 << Outcome { false, false, false, false, true, false, false, false, true };
        QTest::newRow("paused: Alt+F1 still shows help")
            << P << VK::F1 << int(AltHeld) << Outcome { false, false, false, false, true, false, false, false, true };
        QTest::newRow("paused: P ends the pause") << P << VK::P << 0 << Outcome {};
        QTest::newRow("paused: Ctrl+Alt resets, pause stays")
            << P << KeyX << int(CtrlHeld | AltHeld)
            << Outcome { false, false, false, false, false, false, true, true, true };

        QTest::newRow("stopped: arrow nothing") << S << VK::Left << 0 << Outcome {};
        QTest::newRow("stopped: P nothing") << S << VK::P << 0 << Outcome {};
        QTest::newRow("stopped: F1 help") << S << VK::F1 << 0 << Outcome { false, false, false, false, true };
        QTest::newRow("stopped: F10 asks") << S << VK::F10 << 0 << Outcome { false, false, false, false, false, true };
        QTest::newRow("stopped: Alt key as without Alt") << S << VK::Left << int(AltHeld) << Outcome {};
    }

    void keyTable()
    {
        QFETCH(Running, state);
        QFETCH(quint16, key);
        QFETCH(int, shift);
        QFETCH(Outcome, expected);

        GameState &g = m_host->game.state();
        if (state != Running::Stopped) {
            m_host->game.ResetGame();
            g.PieceKind = 6;
            g.PieceTurn = 0;
            g.PieceColour = 1;
            g.PieceY = 4;
            g.PieceX = 4;
            g.Board(10, 0) = 2; // something to see whether a reset happened
        }
        g.Paused = state == Running::Paused;
        const int x = g.PieceX, y = g.PieceY, turn = g.PieceTurn;

        const quint16 after = m_host->press(key, shift);

        const bool moved = g.PieceX != x || g.PieceY != y || g.PieceTurn != turn;
        QCOMPARE(moved && !expected.reset, expected.moved);
        QCOMPARE(std::count(m_host->tones.begin(), m_host->tones.end(), FakeGameHost::Tone { 400, 20, 20 }) > 0,
            expected.tone);
        QCOMPARE(m_host->flushes > 0, expected.flushed);
        QCOMPARE(m_host->infoTexts.contains(QStringLiteral("Es ist Spielpause.\r\nKlicken Sie auf \"Weiter\"!")),
            expected.notice);
        QCOMPARE(m_host->helpTexts.size() == 1, expected.help);
        QCOMPARE(m_host->endeClicks == 1, expected.ende);
        QCOMPARE(after == 0, expected.swallowed);
        QCOMPARE(g.Stopped && g.Board == TBoard {}, expected.reset || (state == Running::Stopped));
        QCOMPARE(g.Paused, expected.pausedAfter);
    }

    void aKeysChangeIsPaintedBeforeItsTone_data()
    {
        QTest::addColumn<quint16>("key");
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<QStringList>("expected");

        const QString inv = QStringLiteral("invalidate");
        QTest::newRow("a move") << VK::Left << true << QStringList { inv, inv, "paint", "tone 400" };
        // The landing tone comes with the move, before the piece is placed again.
        QTest::newRow("a drop") << VK::Down << true << QStringList { "tone 1800", inv, inv, "paint", "tone 400" };
        QTest::newRow("another key") << KeyX << true << QStringList { "paint", "tone 400" };
        QTest::newRow("sounds off: painted later") << VK::Left << false << QStringList { inv, inv };
    }

    void aKeysChangeIsPaintedBeforeItsTone()
    {
        QFETCH(quint16, key);
        QFETCH(bool, soundOn);
        QFETCH(QStringList, expected);
        GameState &g = m_host->game.state();
        m_host->game.ResetGame();
        g.SoundOn = soundOn;
        g.PieceKind = 6;
        g.PieceTurn = 0;
        g.PieceColour = 1;
        g.PieceY = 4;
        g.PieceX = 4;
        m_host->screenAndSound.clear();
        m_host->press(key);
        QCOMPARE(m_host->screenAndSound, expected);
    }

    void ctrlAltMFitsTheWindowAndCtrlAltHShowsTheNextBackground()
    {
        m_host->press(VK::M, CtrlHeld | AltHeld);
        QCOMPARE(m_host->fitCalls, 1);
        QVERIFY(m_host->backgrounds.isEmpty());
        m_host->game.state().BackgroundCycle = 1;
        for (int i = 0; i < 5; ++i)
            m_host->press(VK::H, CtrlHeld | AltHeld);
        QCOMPARE(m_host->backgrounds, (QStringList { "jpg_hg1", "jpg_hg2", "jpg_hg3", "jpg_hg1", "jpg_hg1" }));
    }

    void arrowPictures_data()
    {
        QTest::addColumn<Running>("state");
        QTest::addColumn<ArrowPicture>("picture");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("dturn");

        QTest::newRow("left") << Running::Running << ArrowPicture::i_left << -1 << 0 << 0;
        QTest::newRow("right") << Running::Running << ArrowPicture::i_right << 1 << 0 << 0;
        QTest::newRow("up turns") << Running::Running << ArrowPicture::i_up << 0 << 0 << 1;
        QTest::newRow("down drops") << Running::Running << ArrowPicture::i_down << 0 << 14 << 0;
        QTest::newRow("another sender") << Running::Running << ArrowPicture::None << 0 << 0 << 0;
        QTest::newRow("paused: nothing, no notice") << Running::Paused << ArrowPicture::i_left << 0 << 0 << 0;
        QTest::newRow("stopped: nothing") << Running::Stopped << ArrowPicture::i_left << 0 << 0 << 0;
    }

    void arrowPictures()
    {
        QFETCH(Running, state);
        QFETCH(ArrowPicture, picture);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(int, dturn);
        GameState &g = m_host->game.state();
        m_host->game.ResetGame();
        g.Stopped = state == Running::Stopped;
        g.Paused = state == Running::Paused;
        g.PieceKind = 5;
        g.PieceTurn = 0;
        g.PieceColour = 1;
        g.PieceY = 4;
        g.PieceX = 4;
        m_host->game.i_tasterClick(picture);
        QCOMPARE(g.PieceX, 4 + dx);
        QCOMPARE(g.PieceY, 4 + dy);
        QCOMPARE(g.PieceTurn, dturn);
        QCOMPARE(m_host->flushes, 0);
        QVERIFY(m_host->infoTexts.isEmpty());
        // Only a landing tone, never the key tone.
        QCOMPARE(std::count(m_host->tones.begin(), m_host->tones.end(), FakeGameHost::Tone { 400, 20, 20 }), 0);
    }

    void informationText()
    {
        const QString text = m_host->game.InformationText();
        QVERIFY(text.startsWith(QStringLiteral("Informationen zu Quaxel Version 1.0.9.0\r\n\r\n"
                                               "Ein Spiel zum süchtig werden. Jeder kennt Kaskol.\r\n")));
        QVERIFY(
            text.contains(QStringLiteral("Das Hintergrundbild wechselt zu jedem Level.\r\n"
                                         "Kurztasten: S = Neues Spiel, P = Pause, W = Weiter, G = Geräusche an/aus\r\n"
                                         "\r\nViel Spaß beim Spielen!\r\n\r\n")));
        QVERIFY(!text.endsWith(QStringLiteral("\r\n")));
    }

private:
    std::unique_ptr<FakeGameHost> m_host;
};

QTEST_GUILESS_MAIN(TestControls)
#include "tst_controls.moc"
