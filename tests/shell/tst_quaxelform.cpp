/*
 * Drives the main game window TQuaxelForm through its layout, keys, window activation, game loop,
 * high-score list, mail and update buttons and help texts. init() gives each test a fresh form
 * with an empty high-score file in a folder shared by all tests, and cleanup() destroys the form.
 * Tests that need a running game schedule their steps with later() and then call NeuClick(), which
 * comes back once the loop ends. Each scheduled block therefore ends the game itself, by
 * Ctrl+Alt+X or by closing the window. Modal windows are answered through WhenModalShown or by
 * polling the active modal widget.
 */
#include "components/formcontrols.h"
#include "environmentvalue.h"
#include "keystrokes.h"
#include "modaldriver.h"
#include "paintcounter.h"
#include "shell/keymap.h"
#include "shell/quaxelform.h"

#include "components/fonts.h"
#include "components/statictext.h"
#include "dialogs/glassbutton.h"
#include "dialogs/messagewindow.h"
#include "game/programinfo.h"
#include "services/cursorguard.h"
#include "services/highscorefile.h"
#include "services/queuedfilelock.h"
#include "services/systeminfo.h"
#include "services/utility.h"
#include "services/waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Runs f from the event loop once the game loop (or a dialog) is running below it.
void later(int ms, std::function<void()> f)
{
    // Using qApp as the context lets the call run in whatever event loop is spinning at that time,
    // whether the game's or a dialog's.
    QTimer::singleShot(ms, qApp, std::move(f));
}

// Types text that QTest::keyClicks cannot (it takes ASCII only).
void typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        // Key 0 with the character as text: the receiver sees only the text, as it does for
        // letters such as ü.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        // The event is sent straight to the target, with no focus routing, so the dialog's line
        // edit gets it even without keyboard focus.
        QApplication::sendEvent(target, &press);
    }
}

// Keeps the activation from a window, as a window manager that refuses it (or has not
// yet granted it) would.
class ActivationGate : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true swallows WindowActivate events only; every other event passes on to the
        // base filter.
        return event->type() == QEvent::WindowActivate || QObject::eventFilter(watched, event);
    }
};

QWidget *activeDialog()
{
    // The polling answer functions use this to find whichever dialog is open at the moment, or
    // null when none is.
    return QApplication::activeModalWidget();
}

} // namespace

class TestQuaxelForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterProgramFonts(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        // The folder lives for all tests, so a list saved by the previous test is removed before
        // the new form loads.
        QFile::remove(m_dir.filePath("Quaxel.HSC"));
        m_form = std::make_unique<TQuaxelForm>();
        m_form->setHighScoreFile(HighScoreFile(m_dir.filePath("Quaxel.HSC")));
        m_form->LoadHighScore();
    }

    void cleanup() { m_form.reset(); }

    void windowIsBorderlessWithItsOnePixelBorder()
    {
        // 377x461 is the client's 375x459 plus the one-pixel border on each side, which is why
        // Shape_HG sits at 1,1.
        QCOMPARE(m_form->size(), QSize(377, 461));
        QVERIFY(m_form->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(m_form->control("Shape_HG")->mapTo(m_form.get(), QPoint(0, 0)), QPoint(1, 1));
        QCOMPARE(m_form->palette().color(QPalette::Window), QColor(0x33, 0x5E, 0xA8));
    }

    void theWindowStaysTransparentUntilItsFirstActivationFadesItIn()
    {
        // The window system tells of the activation only after the window is shown.
        ActivationGate gate;
        m_form->installEventFilter(&gate);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // With activation held back, the window stays fully transparent after it has been shown
        // and exposed.
        QCOMPARE(m_form->windowOpacity(), 0.0);

        // The gate is removed and another window is activated first, so activating the form
        // afterwards is a real change of the active window.
        m_form->removeEventFilter(&gate);
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QCOMPARE(m_form->windowOpacity(), 1.0);
    }

    void aWindowThatIsNeverActivatedShowsAllTheSame()
    {
        ActivationGate refused;
        m_form->installEventFilter(&refused);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QCOMPARE(m_form->windowOpacity(), 0.0);
        // With no activation at all, the window still turns opaque. Up to five seconds are allowed
        // for that.
        QTRY_COMPARE_WITH_TIMEOUT(m_form->windowOpacity(), 1.0, 5000);
    }

    // Shown opaque after the wait for an activation, the window is on screen for good:
    // an activation that comes later does not fade it in again from nearly transparent.
    void aWindowShownWithoutActivationIsNotFadedInByALaterOne()
    {
        ActivationGate refused;
        m_form->installEventFilter(&refused);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QTRY_COMPARE_WITH_TIMEOUT(m_form->windowOpacity(), 1.0, 5000);
        QList<qreal> opacities;
        // Records every opacity change made after the window is already opaque. An empty list
        // proves that no second fade took place.
        connect(m_form->windowHandle(), &QWindow::opacityChanged, this, [&](qreal o) { opacities << o; });

        m_form->removeEventFilter(&refused);
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));

        QCOMPARE(opacities, QList<qreal>());
        QCOMPARE(m_form->windowOpacity(), 1.0);
    }

    // The first activation fades the window in and leaves alone whatever cursor another
    // part of the program shows meanwhile.
    void theFirstActivationKeepsTheCursorItFinds_data()
    {
        QTest::addColumn<Qt::CursorShape>("shape");
        QTest::newRow("wait cursor") << Qt::WaitCursor;
        QTest::newRow("drag cursor") << Qt::SizeAllCursor;
    }
    void theFirstActivationKeepsTheCursorItFinds()
    {
        QFETCH(Qt::CursorShape, shape);
        // This override cursor must still be the topmost one after the fade-in has run.
        const CursorGuard shown(shape);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QCOMPARE(m_form->windowOpacity(), 1.0);

        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), shape);
    }

    void controlsStandWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");

        const struct
        {
            const char *name;
            QRect geometry;
            const char *caption;
            bool visible;
        } rows[] = {
            { "Shape8", { 5, 5, 36, 449 }, "", true },
            { "Shape7", { 44, 5, 327, 37 }, "", true },
            { "Shape_HG", { 0, 0, 375, 459 }, "", true },
            { "Shape6", { 257, 335, 114, 34 }, "", true },
            { "Shape_right", { 257, 45, 114, 409 }, "", true },
            { "Shape2", { 257, 67, 114, 24 }, "", true },
            { "Shape5", { 257, 368, 114, 34 }, "", true },
            { "Shape4", { 257, 401, 114, 34 }, "", true },
            { "Shape3", { 257, 182, 114, 92 }, "", true },
            { "LabScore", { 266, 350, 87, 20 }, "0", true },
            { "Shape_left", { 44, 45, 211, 409 }, "", true },
            { "LabLine", { 266, 383, 87, 20 }, "0", true },
            { "lablevel", { 266, 416, 89, 21 }, "0", true },
            { "PreviewGrid", { 266, 202, 73, 67 }, "", false },
            { "Shape1", { 257, 45, 114, 23 }, "", true },
            { "btn_neu", { 261, 48, 106, 17 }, "Neues &Spiel", true },
            { "i_logo", { 52, 7, 23, 32 }, "", true },
            { "bt_mail", { 11, 75, 25, 25 }, "", true },
            { "bt_download", { 11, 107, 25, 25 }, "", true },
            { "bt_minimize", { 11, 43, 25, 25 }, "", true },
            { "bt_ende", { 11, 11, 25, 25 }, "", true },
            { "btn_gerausch", { 261, 71, 106, 16 }, "&Geräusche aus", true },
            { "i_left", { 277, 294, 24, 24 }, "", true },
            { "i_up", { 301, 277, 25, 25 }, "", true },
            { "i_right", { 325, 293, 24, 24 }, "", true },
            { "i_down", { 303, 309, 24, 24 }, "", true },
            { "GameGrid", { 48, 48, 203, 404 }, "", true },
            { "Shape9", { 257, 90, 114, 22 }, "", true },
            { "btn_pause", { 261, 92, 106, 16 }, "&Pause", true },
            { "btn_help", { 11, 139, 25, 25 }, "", true },
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.geometry << QString::fromUtf8(r.caption)
                                  << r.visible;
    }

    void controlsStandWhereTheLayoutPutsThem()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(bool, visible);
        // Visibility is checked against the form rather than the screen, so rows hold true whether
        // or not the window was shown.
        QWidget *w = m_form->control(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->geometry(), geometry);
        QCOMPARE(m_form->caption(name), caption);
        QCOMPARE(w->isVisibleTo(m_form.get()), visible);
        // Tab may reach a control, a click never moves the keyboard away from the window.
        QVERIFY2(!(w->focusPolicy() & Qt::ClickFocus), qPrintable(name));
    }

    void labelsKeepTheirAnchorEdges()
    {
        const QWidget *kopf = m_form->control("lb_kopf");
        // The heading's left edge stays at 77, whatever width its text gives it.
        QCOMPARE(kopf->x(), 77);
        QVERIFY(m_form->caption("lb_kopf").startsWith(QStringLiteral("Kuzo Kaskol © 2008/")));
        QVERIFY(m_form->caption("lb_kopf").endsWith(QStringLiteral(" Vers.1.0.9.0")));
        QCOMPARE(m_form->control("lb_bester")->x(), 262);
        QCOMPARE(m_form->control("lb_bester")->y(), 111);
        const QWidget *punkte = m_form->control("lb_punkte");
        // The score column is anchored at its right edge: x plus width stays 364 for any text.
        QCOMPARE(punkte->x() + punkte->width(), 364);
        // Hidden until a game ends; the game-over test below expects it to be visible then.
        QCOMPARE(m_form->control("labEnd")->isVisibleTo(m_form.get()), false);
    }

    void laterControlsLieAbove()
    {
        // A press at a free spot of the right column reaches Shape_right; inside a small
        // frame above it, the frame takes it.
        QWidget *client = m_form->control("Shape_HG")->parentWidget();
        QCOMPARE(client->childAt(260, 150)->objectName(), QStringLiteral("Shape_right"));
        QCOMPARE(client->childAt(20, 300)->objectName(), QStringLiteral("Shape_HG"));
        QCOMPARE(client->childAt(260, 370)->objectName(), QStringLiteral("Shape5"));
        QCOMPARE(client->childAt(100, 100)->objectName(), QStringLiteral("GameGrid"));
    }

    void keysTranslateToTheirCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::newRow("digit 8") << int(Qt::Key_8) << int(Qt::NoModifier) << 56;
        QTest::newRow("keypad 8, Num Lock on") << int(Qt::Key_8) << int(Qt::KeypadModifier) << 104;
        QTest::newRow("keypad up, Num Lock off") << int(Qt::Key_Up) << int(Qt::KeypadModifier) << 38;
        QTest::newRow("arrow left") << int(Qt::Key_Left) << int(Qt::NoModifier) << 37;
        QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << 112;
        QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << 121;
        QTest::newRow("letter P") << int(Qt::Key_P) << int(Qt::NoModifier) << 80;
        // A key with no code of its own gives 255.
        QTest::newRow("unknown") << int(Qt::Key_Menu) << int(Qt::NoModifier) << 255;
    }

    void keysTranslateToTheirCodes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(int(VirtualKey(event)), code);
    }

    // Key events as an X server delivers them: the layout's character for the key's
    // level, and the key code of the key itself.
    void shiftedDigitKeysKeepTheirDigitCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<uint>("keyCode");
        QTest::addColumn<int>("code");
        const int shift = int(Qt::ShiftModifier);
        const int keypad = int(Qt::KeypadModifier);
        QTest::newRow("German Shift+2 gives '\"'") << int(Qt::Key_QuoteDbl) << shift << 11u << 50;
        QTest::newRow("German Shift+4 gives '$'") << int(Qt::Key_Dollar) << shift << 13u << 52;
        QTest::newRow("German Shift+6 gives '&'") << int(Qt::Key_Ampersand) << shift << 15u << 54;
        QTest::newRow("German Shift+8 gives '('") << int(Qt::Key_ParenLeft) << shift << 17u << 56;
        QTest::newRow("US Shift+2 gives '@'") << int(Qt::Key_At) << shift << 11u << 50;
        QTest::newRow("US Shift+8 gives '*'") << int(Qt::Key_Asterisk) << shift << 17u << 56;
        QTest::newRow("Shift+0 at the row's end") << int(Qt::Key_Equal) << shift << 19u << 48;
        QTest::newRow("French 2 without Shift gives 'e acute'") << int(Qt::Key_Eacute) << 0 << 11u << 50;
        QTest::newRow("plain 8") << int(Qt::Key_8) << 0 << 17u << 56;
        QTest::newRow("Shift with the key beside the row") << int(Qt::Key_Question) << shift << 20u << 255;
        QTest::newRow("keypad 8, Num Lock on") << int(Qt::Key_8) << keypad << 80u << 104;
        QTest::newRow("keypad Shift+8, Num Lock on: up") << int(Qt::Key_Up) << (keypad | shift) << 80u << 38;
        QTest::newRow("keypad Shift+8, Num Lock off") << int(Qt::Key_8) << (keypad | shift) << 80u << 104;
        QTest::newRow("made by the program, no key code") << int(Qt::Key_QuoteDbl) << shift << 0u << 255;
    }

    void shiftedDigitKeysKeepTheirDigitCodes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(uint, keyCode);
        QFETCH(int, code);
        // The third value goes in as the native scan code, next to Qt's key and modifiers; the
        // native virtual key and native modifiers are 0. A scan code of 0 marks an event the
        // program made itself, which gets 255 like an unknown key.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), keyCode, 0, 0);
        QCOMPARE(int(VirtualKey(event)), code);
    }

    void shiftedFourMovesThePieceLeft()
    {
        int before = -1;
        int after = -1;
        // The wait gives the loop time to start and place a piece before the key is sent.
        later(400, [&] {
            before = m_form->game().state().PieceX;
            // Shift+4 on a German keyboard: the character '$', the key of the digit 4.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Dollar, Qt::ShiftModifier, 13, 0x24, 1, QStringLiteral("$"));
            QApplication::sendEvent(m_form.get(), &press);
            // sendEvent delivers synchronously, so reading the position right after it proves the
            // move happened inside the key handler.
            after = m_form->game().state().PieceX;
            QTest::keyClick(m_form.get(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
        });
        m_form->game().NeuClick();
        // A position above 0 shows that the block ran and that the piece had room to move left.
        QVERIFY(before > 0);
        QCOMPARE(after, before - 1);
    }

    // A held key repeats its move; a repeat of a key whose press did not come to the
    // window does nothing: one pressed in a message (the help here) that took the
    // keyboard meanwhile, or before the window last lost the keyboard. XWayland under
    // mutter sends such repeats after a message closed while the key was down.
    void onlyAKeyHeldDownInTheWindowRepeats_data()
    {
        QTest::addColumn<QString>("beforeHelp"); // the left arrow's strokes in the main window
        QTest::addColumn<QString>("inHelp"); // in the help, before it is closed by a click
        QTest::addColumn<QString>("afterHelp"); // in the main window again
        QTest::addColumn<int>("moves");
        QTest::newRow("held here") << QString() << QString() << QStringLiteral("press repeat repeat") << 3;
        QTest::newRow("repeats never pressed here")
            << QString() << QString() << QStringLiteral("repeat repeat repeat") << 0;
        QTest::newRow("pressed in the help")
            << QString() << QStringLiteral("press") << QStringLiteral("repeat repeat") << 0;
        QTest::newRow("pressed before the help opened")
            << QStringLiteral("press") << QString() << QStringLiteral("repeat repeat") << 1;
        QTest::newRow("pressed again after the help")
            << QStringLiteral("press") << QStringLiteral("press") << QStringLiteral("release press repeat") << 3;
    }
    void onlyAKeyHeldDownInTheWindowRepeats()
    {
        QFETCH(QString, beforeHelp);
        QFETCH(QString, inHelp);
        QFETCH(QString, afterHelp);
        QFETCH(int, moves);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        int before = -1;
        int after = -1;
        later(400, [&] {
            // Ctrl+Alt with any key ends the game, also when a check below fails.
            const auto endGame
                = qScopeGuard([&] { QTest::keyClick(m_form.get(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier); });
            before = m_form->game().state().PieceX;
            // Each word of the stroke list is one stroke of the left arrow. An empty string sends
            // nothing.
            SendKeyStrokes(m_form.get(), Qt::Key_Left, beforeHelp);
            // Runs inside the help's modal loop: it sends the strokes to the help, then clicks OK
            // to close it.
            WhenModalShown<TForm_Message>([&](TForm_Message *help) {
                SendKeyStrokes(help, Qt::Key_Left, inHelp);
                QTest::mouseClick(help->btn_ok, Qt::LeftButton);
            });
            QTest::keyClick(m_form.get(), Qt::Key_F1);
            // The keyboard back to the game, as the window manager hands it back.
            m_form->activateWindow();
            QTRY_VERIFY(m_form->isActiveWindow());
            SendKeyStrokes(m_form.get(), Qt::Key_Left, afterHelp);
            after = m_form->game().state().PieceX;
        });
        m_form->game().NeuClick();
        QVERIFY(before > 0);
        // Counts the moves to the left. For "pressed again after the help": the press before the
        // help moves once, the press in the help moves nothing, and the later release, press and
        // repeat move twice more, which makes 3.
        QCOMPARE(before - after, moves);
    }

    void plainSStartsAGameAndShortcutsWithModifiersDoNot_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("starts");
        QTest::newRow("S") << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+S") << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+S") << int(Qt::ControlModifier) << false;
    }

    void plainSStartsAGameAndShortcutsWithModifiersDoNot()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, starts);
        bool sawRunning = false;
        later(400, [&] {
            // Sampled 400 ms after the key: a game counts as started only if the loop runs and the
            // preview shows.
            sawRunning = m_form->game().loopRunning() && m_form->control("PreviewGrid")->isVisibleTo(m_form.get());
            // Ctrl+Alt with any key ends the game again.
            QTest::keyClick(m_form.get(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
        });
        // With a plain S this call starts the game and comes back only after the scheduled
        // Ctrl+Alt+X has ended it.
        QTest::keyClick(m_form.get(), Qt::Key_S, Qt::KeyboardModifiers(modifiers));
        if (!starts)
            QTest::qWait(600);
        QCOMPARE(sawRunning, starts);
        QVERIFY(m_form->game().state().Stopped);
        QVERIFY(!m_form->game().loopRunning());
    }

    void gSwitchesTheSound()
    {
        // Before the first game the sound is off; the caption names what G does next.
        QTest::keyClick(m_form.get(), Qt::Key_G);
        // G turns the sound on even before any game, and the caption switches to the words for
        // turning it off.
        QVERIFY(m_form->game().state().SoundOn);
        QCOMPARE(m_form->caption("btn_gerausch"), QStringLiteral("&Geräusche aus"));
        QTest::keyClick(m_form.get(), Qt::Key_G);
        QCOMPARE(m_form->caption("btn_gerausch"), QStringLiteral("&Geräusche an"));
        // Shift+G is ignored; the caption stays as it was.
        QTest::keyClick(m_form.get(), Qt::Key_G, Qt::ShiftModifier);
        QCOMPARE(m_form->caption("btn_gerausch"), QStringLiteral("&Geräusche an"));
    }

    void closingDuringAGameEndsTheLoopWithoutNameEntry()
    {
        m_form->show();
        bool dialogSeen = false;
        later(300, [&] {
            // A score of 400 would earn a place in the empty list, yet closing during the game
            // must skip the name entry.
            m_form->game().state().Score = 400;
            m_form->close();
        });
        // Runs 50 ms after the close and checks whether a name dialog is open.
        later(350, [&] { dialogSeen = activeDialog() != nullptr; });
        m_form->game().NeuClick();
        QVERIFY(!m_form->game().loopRunning());
        QTRY_VERIFY(!m_form->isVisible());
        QVERIFY(!dialogSeen);
    }

    // A wait above the game loop (the mail program's, the installer's) when the window
    // is closed: the close must wait for the loop, and the loop for the wait, which ends
    // at once instead of running its time out.
    void closingDuringAGameEndsAWaitAboveTheLoop()
    {
        m_form->show();
        qint64 waited = -1;
        later(300, [&] {
            // Scheduled from inside the outer block, so the close fires 100 ms into the 20-second
            // wait below.
            later(100, [&] { m_form->close(); });
            QElapsedTimer clock;
            clock.start();
            WaitMs(20000);
            waited = clock.elapsed();
        });
        m_form->game().NeuClick();
        QVERIFY(!m_form->game().loopRunning());
        QTRY_VERIFY(!m_form->isVisible());
        // Under five seconds shows that the close cut the wait short instead of letting it run its
        // 20 seconds.
        QVERIFY2(waited >= 0 && waited < 5000, qPrintable(QString::number(waited)));
        // Closed, the window has taken its announcement back: waits last their time.
        QElapsedTimer clock;
        clock.start();
        WaitMs(100);
        QVERIFY(clock.elapsed() >= 100);
    }

    void closingDuringAPauseEndsCleanly()
    {
        m_form->show();
        // P pauses the game, and the block at 500 ms sees the pause with its caption.
        later(300, [&] { QTest::keyClick(m_form.get(), Qt::Key_P); });
        later(500, [&] {
            QVERIFY(m_form->game().state().Paused);
            QCOMPARE(m_form->caption("btn_pause"), QStringLiteral("&Weiter"));
            m_form->close();
        });
        m_form->game().NeuClick();
        QTRY_VERIFY(!m_form->isVisible());
        // Closing during a pause also clears the pause state.
        QVERIFY(!m_form->game().state().Paused);
    }

    void minimisingPausesARunningGame()
    {
        m_form->show();
        bool pausedWhileMinimised = false;
        // The minimise button is clicked mid-game; 300 ms later the block checks the game is
        // paused and the window minimised.
        later(300, [&] { qobject_cast<QAbstractButton *>(m_form->control("bt_minimize"))->click(); });
        later(600, [&] {
            pausedWhileMinimised = m_form->game().state().Paused && m_form->isMinimized();
            m_form->showNormal();
            // After the restore, W resumes the game, and the block at 900 ms ends it.
            QTest::keyClick(m_form.get(), Qt::Key_W);
        });
        later(900, [&] { QTest::keyClick(m_form.get(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier); });
        m_form->game().NeuClick();
        QVERIFY(pausedWhileMinimised);
        QVERIFY(!m_form->game().state().Paused);
    }

    // However the window comes back from minimised (the task bar, the window manager), it
    // takes the keyboard, so that W and P act without a click into it first.
    void aRestoredWindowHasTheKeyboard()
    {
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_form->setWindowState(Qt::WindowMinimized);
        QWidget other; // where the keyboard went meanwhile
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));

        // Restored by a change of window state rather than activateWindow, so the form must take
        // the keyboard back on its own.
        m_form->setWindowState(Qt::WindowNoState);
        QTRY_VERIFY(m_form->isActiveWindow());
    }

    void theDownloadButtonPausesARunningGameFirst_data()
    {
        QTest::addColumn<bool>("gameRunning");
        QTest::newRow("no game") << false;
        QTest::newRow("game running") << true;
    }
    void theDownloadButtonPausesARunningGameFirst()
    {
        QFETCH(bool, gameRunning);
        UpdateSettings settings;
        // No network is reported, so the update ends at once with its message instead of going
        // online.
        settings.internetConnected = [] { return false; };
        m_form->setUpdateSettings(settings);
        m_form->show();
        auto *button = qobject_cast<QAbstractButton *>(m_form->control("bt_download"));
        QVERIFY(button);

        QString shown;
        bool pausedDuringTheUpdate = false;
        bool pausedAfterwards = false;
        WhenModalShown<TForm_Message>([&](TForm_Message *w) {
            shown = w->StaticText1->text();
            pausedDuringTheUpdate = m_form->game().state().Paused;
            // Escape closes the message. During a game, the block 200 ms later checks that the
            // pause is still on and closes the form to end the loop.
            QTest::keyClick(w, Qt::Key_Escape);
            if (gameRunning) {
                later(200, [&] {
                    pausedAfterwards = m_form->game().state().Paused;
                    m_form->close();
                });
            }
        });
        if (gameRunning) {
            // The click comes from inside the running loop; without a game the click happens
            // directly and the message is answered within it.
            later(300, [button] { button->click(); });
            m_form->game().NeuClick();
            QTRY_VERIFY(!m_form->isVisible());
        } else {
            button->click();
        }
        QCOMPARE(shown, QStringLiteral("\nEs besteht keine Verbindung zum Internet.\n"));
        QCOMPARE(pausedDuringTheUpdate, gameRunning);
        QCOMPARE(pausedAfterwards, gameRunning);
    }

    void logoAnimatesOnlyWhileTheWindowCanBeSeen_data()
    {
        // Steps from a new window, one after the other.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("plays");
        QTest::newRow("never shown") << QStringList {} << false;
        QTest::newRow("shown") << QStringList { "show" } << true;
        QTest::newRow("hidden") << QStringList { "show", "hide" } << false;
        QTest::newRow("shown again") << QStringList { "show", "hide", "show" } << true;
        QTest::newRow("minimised") << QStringList { "show", "minimise" } << false;
        QTest::newRow("restored") << QStringList { "show", "minimise", "restore" } << true;
        QTest::newRow("covered") << QStringList { "show", "cover" } << false;
        QTest::newRow("uncovered") << QStringList { "show", "cover", "uncover" } << true;
        // A window that is shown while covered must not play; both conditions must hold together.
        QTest::newRow("shown while covered") << QStringList { "cover", "show" } << false;
        // Uncovering a window that is hidden must not restart the animation either.
        QTest::newRow("uncovered while hidden") << QStringList { "show", "cover", "hide", "uncover" } << false;
    }

    void logoAnimatesOnlyWhileTheWindowCanBeSeen()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, plays);
        auto *logo = qobject_cast<TPicture *>(m_form->control("i_logo"));
        QVERIFY(logo && logo->animation());
        for (const QString &step : steps) {
            if (step == "show") {
                m_form->show();
                QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
            } else if (step == "hide") {
                m_form->hide();
            } else if (step == "minimise") {
                m_form->showMinimized();
            } else if (step == "restore") {
                m_form->showNormal();
            } else if (step == "cover") {
                logo->setWindowCovered(true);
            } else if (step == "uncover") {
                logo->setWindowCovered(false);
            }
            // Lets each step's state change take effect before the next step.
            QCoreApplication::processEvents();
        }
        QCOMPARE(logo->animation()->state() == QMovie::Running, plays);
    }

    void draggingTheBackgroundMovesTheWindowExceptDuringAPause_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("moves");
        // Only the background and the right column move the window. Small frames and labels inside
        // the column do not, and a pause blocks dragging everywhere.
        QTest::newRow("background") << false << "Shape_HG" << true;
        QTest::newRow("right column") << false << "Shape_right" << true;
        QTest::newRow("a small frame") << false << "Shape5" << false;
        QTest::newRow("a label") << false << "LabScore" << false;
        QTest::newRow("background during a pause") << true << "Shape_HG" << false;
    }

    void draggingTheBackgroundMovesTheWindowExceptDuringAPause()
    {
        QFETCH(bool, paused);
        QFETCH(QString, pressed);
        QFETCH(bool, moves);
        m_form->move(100, 100);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->game().state().Paused = paused;
        QWidget *target = m_form->control(pressed);
        // The point 20,300 on Shape_HG is free of child controls, as laterControlsLieAbove
        // confirms. Every other target is pressed just inside its corner.
        const QPoint at = pressed == "Shape_HG" ? QPoint(20, 300) : QPoint(3, 3);
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        // The move is built by hand so it carries the held left button, as a drag does, and is
        // 30,20 from the press.
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(30, 20)),
            target->mapToGlobal(QPointF(at + QPoint(30, 20))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at + QPoint(30, 20));
        QCOMPARE(m_form->pos() != QPoint(100, 100), moves);
        // No override cursor may remain after the release, whether or not the window moved.
        QVERIFY(!QGuiApplication::overrideCursor());
        m_form->game().state().Paused = false;
    }

    void titleScrollsAndTheWindowTitleShowsTheTextBeforeTheTick()
    {
        // The title scrolls one character per tick: "abc" becomes "bca". The window title shows
        // the text as it was before the tick.
        const QString start = m_form->ScrollTitle();
        QCOMPARE(start, m_form->CaptionText());
        m_form->t_kopfTimer();
        QCOMPARE(m_form->windowTitle(), start);
        QCOMPARE(m_form->ScrollTitle(), start.mid(1) + start.at(0));
    }

    void soundButtonFollowsTheSoundDevice()
    {
        // The test runs with ALSA pointed at a missing card.
        m_form->t_kopfTimer();
        QVERIFY(!m_form->control("btn_gerausch")->isVisibleTo(m_form.get()));
        // Shape2 stays visible as the frame behind the hidden sound button.
        QVERIFY(m_form->control("Shape2")->isVisibleTo(m_form.get()));
    }

    // Run again under a private sound server (tst_quaxelform_soundserver): a switch
    // flipped in the desktop's mixer shows at the next tick of the title timer.
    void soundButtonFollowsTheMuteSwitchWithinATick()
    {
        const QString sink = qEnvironmentVariable("QUAXEL_TEST_SINK");
        // Skips when no sink is named, which means the run is not the one with the private sound
        // server.
        if (sink.isEmpty())
            QSKIP("needs the sound server of tests/services/with-soundserver.sh");
        QWidget *button = m_form->control("btn_gerausch");
        for (const char *mute : { "1", "0", "1", "0" }) {
            QCOMPARE(QProcess::execute("pactl", { "set-sink-mute", sink, mute }), 0);
            const bool shown = QByteArray(mute) == "0";
            // The comma expression runs one title tick on every poll and then reads the button's
            // visibility, which must follow the mute switch within 200 ms.
            QTRY_COMPARE_WITH_TIMEOUT((m_form->t_kopfTimer(), button->isVisibleTo(m_form.get())), shown, 200);
        }
    }

    void fieldPaintsBlocksWithTheirColours()
    {
        GameState &g = m_form->game().state();
        // Board takes row then column. With 20-pixel cells, row 19, column 0 is centred at 10,390,
        // and row 0, column 9 at 190,10.
        g.Board(19, 0) = 5; // red
        g.Board(0, 9) = 1; // aqua
        QImage image(203, 404, QImage::Format_RGB32);
        QPainter p(&image);
        m_form->GameGridPaint(p, image.size());
        p.end();
        QCOMPARE(image.pixelColor(10, 19 * 20 + 10), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(9 * 20 + 10, 10), QColor(0, 255, 255));
        // The bump edge: a white outer line on the cell's top-left.
        QCOMPARE(image.pixelColor(1, 19 * 20 + 5), QColor(255, 255, 255));
    }

    // Each of the first three levels shows a picture of its own behind the field; a
    // picture that is missing or cannot be read would leave the field plain blue.
    void eachLevelShowsItsOwnBackgroundPicture()
    {
        QList<QImage> fields;
        for (const int kind : { 1, 2, 3 }) {
            m_form->game().SetBackground(kind);
            QImage field(203, 404, QImage::Format_RGB32);
            QPainter p(&field);
            m_form->GameGridPaint(p, field.size());
            p.end();
            QSet<QRgb> colours;
            // Samples every third pixel. More than 500 colours means a picture, not the plain
            // field.
            for (int y = 0; y < field.height(); y += 3) {
                for (int x = 0; x < field.width(); x += 3)
                    colours.insert(field.pixel(x, y));
            }
            QVERIFY2(colours.size() > 500,
                qPrintable(QStringLiteral("level kind %1: %2 colours").arg(kind).arg(colours.size())));
            // Each level's picture must differ from those of the earlier levels.
            QVERIFY2(!fields.contains(field), qPrintable(QStringLiteral("level kind %1 repeats a picture").arg(kind)));
            fields.append(field);
        }
    }

    // The pictures of the levels, the Christmas one included (shown only on December
    // days), are built in as the window reads them.
    void everyBackgroundPictureIsBuiltIn_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : { "jpg_hg1", "jpg_hg2", "jpg_hg3", "jpg_weihnacht" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyBackgroundPictureIsBuiltIn()
    {
        QFETCH(QString, name);
        // Read as PNG with auto-detection off, so the built-in data must really be PNG, whatever
        // its name suggests.
        QImageReader reader(QStringLiteral(":/jpeg/") + name, "png");
        reader.setAutoDetectImageFormat(false);
        QCOMPARE(reader.read().size(), QSize(203, 403));
    }

    void previewShowsTheNextPieceInItsColour()
    {
        GameState &g = m_form->game().state();
        g.NextKind = 6; // square
        g.NextTurn = 0;
        g.NextColour = 3; // yellow
        QImage image(73, 67, QImage::Format_RGB32);
        QPainter p(&image);
        m_form->PreviewGridPaint(p, image.size());
        p.end();
        // 10,10 and 27,25 fall inside the square, and 60,60 falls outside it on the window's
        // background colour.
        QCOMPARE(image.pixelColor(10, 10), QColor(255, 255, 0));
        QCOMPARE(image.pixelColor(27, 25), QColor(255, 255, 0));
        QCOMPARE(image.pixelColor(60, 60), QColor(0x33, 0x5E, 0xA8));
    }

    // The game asks for repaints of areas of the client area; each must reach the
    // opaque paint box that shows that area, or the screen keeps the old picture.
    void repaintRequestsReachTheBoxesOnScreen_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("previewRequest"); // else the area of a piece in the field

        QTest::newRow("next piece changes") << QStringLiteral("PreviewGrid") << true;
        QTest::newRow("piece moves") << QStringLiteral("GameGrid") << false;
    }

    void repaintRequestsReachTheBoxesOnScreen()
    {
        QFETCH(QString, box);
        QFETCH(bool, previewRequest);
        // The preview is hidden before a game, so it is shown to be able to receive paints.
        m_form->control(QStringLiteral("PreviewGrid"))->show();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QWidget *target = m_form->control(box);
        PaintCounter counter;
        target->installEventFilter(&counter);
        QTest::qWait(50); // let the first paint of the window pass
        // The counter is reset after the window's first paint, so only paints caused by the
        // request count.
        counter.paints = 0;

        if (previewRequest)
            m_form->game().InvalidatePreview();
        else
            m_form->game().InvalidatePieceArea(10, 3);
        QTRY_VERIFY(counter.paints > 0);
    }

    void highScoreLabelsShowTheList()
    {
        // One entry is saved straight to the file, then the form reloads its list from it.
        QCOMPARE(HighScoreFile(m_dir.filePath("Quaxel.HSC")).save(300, QStringLiteral("Anna")),
            HighScoreFile::SaveResult::Saved);
        m_form->LoadHighScore();
        // Lines are joined with CRLF. The names column starts with two heading lines, and the
        // scores column with an empty line plus its heading, so the values line up with the names.
        QCOMPARE(m_form->caption("lb_bester"), QStringLiteral("Bestenliste:\r\nName:\r\nAnna\r\n\r\n"));
        QCOMPARE(m_form->caption("lb_punkte"), QStringLiteral("\r\nPunkte:\r\n300\r\n\r\n"));
        const QWidget *punkte = m_form->control("lb_punkte");
        QCOMPARE(punkte->x() + punkte->width(), 364);
    }

    void wideNamesAreCutShortBeforeTheirScoreButKeptWhole()
    {
        // Twelve of the widest letter, beside a score: the name stops short of its score,
        // and both columns stay inside the right column's frame.
        const QString wide = QStringLiteral("WWWWWWWWWWWW");
        // The wide name holds the best score, so it comes first in the list.
        QCOMPARE(HighScoreFile(m_dir.filePath("Quaxel.HSC")).save(123450, wide), HighScoreFile::SaveResult::Saved);
        QCOMPARE(HighScoreFile(m_dir.filePath("Quaxel.HSC")).save(300, QStringLiteral("Anna")),
            HighScoreFile::SaveResult::Saved);
        m_form->LoadHighScore();

        auto *names = qobject_cast<TTextLabel *>(m_form->control("lb_bester"));
        auto *scores = qobject_cast<TTextLabel *>(m_form->control("lb_punkte"));
        const QRect frame = m_form->control("Shape_right")->geometry().adjusted(1, 1, -1, -1); // inside its lines
        QCOMPARE(scores->geometry().right() + 1, 364);
        QCOMPARE(names->x(), 262);
        const QFontMetrics metrics(names->font());
        // Line index 2 is the first entry, after the two heading lines.
        const QString shown = names->shownLines().value(2);
        // The shown name ends with the ellipsis character, U+2026.
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        // The shown name, starting at 262, must end before the score's left edge, which is 364
        // minus the width of "123450".
        QVERIFY2(262 + metrics.horizontalAdvance(shown) < 364 - metrics.horizontalAdvance(QStringLiteral("123450")),
            qPrintable(shown));
        QVERIFY(frame.contains(names->geometry()));
        QVERIFY(frame.contains(scores->geometry()));
        // Shown cut short, kept whole: in the label's text and in the file.
        QCOMPARE(names->text(), QStringLiteral("Bestenliste:\r\nName:\r\n") + wide + "\r\nAnna\r\n");
        HighScoreList list;
        HighScoreFile(m_dir.filePath("Quaxel.HSC")).load(list);
        // Entry 1 is the best one, and it is stored in full as Latin-1 bytes.
        QCOMPARE(list.name(1), wide.toLatin1());

        // A short list again: the columns take their room back.
        QVERIFY(QFile::remove(m_dir.filePath("Quaxel.HSC")));
        QCOMPARE(HighScoreFile(m_dir.filePath("Quaxel.HSC")).save(300, QStringLiteral("Anna")),
            HighScoreFile::SaveResult::Saved);
        m_form->LoadHighScore();
        // With only short names left, both labels return to the width of their size hint.
        QCOMPARE(names->width(), names->sizeHint().width());
        QCOMPARE(scores->width(), scores->sizeHint().width());
    }

    void gameOverWithAGoodScoreAsksForTheName()
    {
        m_form->show();
        later(300, [&] {
            GameState &g = m_form->game().state();
            g.Score = 250;
            m_form->game().state().Score = 250;
            // Lands above the field: game over at the next pass.
            g.PieceY = -2;
            g.Landed = true;
        });
        QString prompt;
        // Polls every 50 ms until a dialog is open, then types a name with surrounding spaces and
        // a non-ASCII letter and confirms it.
        std::function<void()> answer = [&] {
            QWidget *dialog = activeDialog();
            if (!dialog) {
                later(50, answer);
                return;
            }
            auto *edit = dialog->findChild<QLineEdit *>();
            QVERIFY(edit);
            typeText(edit, QStringLiteral("  Jürgen "));
            QTest::keyClick(dialog, Qt::Key_Return);
        };
        later(400, answer);
        m_form->game().NeuClick();
        QVERIFY(m_form->game().state().Stopped);
        QVERIFY(m_form->control("labEnd")->isVisibleTo(m_form.get()));
        QCOMPARE(m_form->highScores().value(1), 250);
        // The list shows the name trimmed of its spaces.
        QCOMPARE(m_form->caption("lb_bester"), QStringLiteral("Bestenliste:\r\nName:\r\nJürgen\r\n\r\n"));
    }

    // The game's score decides the place and is saved, whatever the label shows.
    void theListTakesTheGamesScoreNotTheLabelsText_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("score");
        QTest::addColumn<bool>("asked");
        // The label's text differs from the game's score in both rows. Only the game's score
        // decides whether the name is asked for and what is saved.
        QTest::newRow("label behind the game") << QStringLiteral("0") << 120 << true;
        QTest::newRow("label ahead of the game") << QStringLiteral("500") << 0 << false;
    }
    void theListTakesTheGamesScoreNotTheLabelsText()
    {
        QFETCH(QString, shown);
        QFETCH(int, score);
        QFETCH(bool, asked);
        qobject_cast<TTextLabel *>(m_form->control("LabScore"))->setText(shown);
        m_form->game().state().Score = score;

        // Shared with the timer that answers, which may outlive this function.
        struct Answer
        {
            bool asked = false;
            int notices = 0;
            bool done = false;
        };
        const auto answer = std::make_shared<Answer>();
        // Polls every 50 ms until done. A dialog with a line edit is answered with "Ben"; any
        // other modal counts as a notice. Either is then confirmed with Return.
        const std::function<void()> poll = [answer, &poll] {
            if (answer->done)
                return;
            if (QWidget *dialog = activeDialog()) {
                if (auto *edit = dialog->findChild<QLineEdit *>()) {
                    answer->asked = true;
                    typeText(edit, QStringLiteral("Ben"));
                } else {
                    ++answer->notices;
                }
                QTest::keyClick(dialog, Qt::Key_Return);
            }
            later(50, poll);
        };
        later(0, poll);
        // Runs the game-over handling directly, without a game loop. The polling answers its
        // dialogs.
        m_form->SpielAus();
        // Stops the polling once the handling has returned.
        answer->done = true;
        QCOMPARE(answer->asked, asked);
        // No notice is expected in either row.
        QCOMPARE(answer->notices, 0);
        QCOMPARE(m_form->highScores().value(1), asked ? score : 0);
    }

    void anEntryThatIsNotSavedIsTold_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("best");

        QTest::newRow("the file cannot be written")
            << QStringLiteral("blocked") << QStringLiteral("Bestenliste konnte nicht gespeichert werden") << 0;
        QTest::newRow("another program never lets go of the list")
            << QStringLiteral("held") << QStringLiteral("Bestenliste konnte nicht gespeichert werden") << 0;
        QTest::newRow("another program filled the list meanwhile")
            << QStringLiteral("filled") << QStringLiteral("Für Ben ist darin leider kein Platz mehr frei") << 500;
    }
    void anEntryThatIsNotSavedIsTold()
    {
        QFETCH(QString, setup);
        QFETCH(QString, notice);
        QFETCH(int, best);
        // Used only in the "held" row. The object still exists in the other rows but takes no lock
        // there.
        QueuedFileLock holder(m_dir.filePath("Quaxel.HSC.warteschlange"));
        if (setup == QLatin1String("blocked")) {
            // A folder where the file should be: nothing can be written.
            QVERIFY(QDir(m_dir.path()).mkpath("blocked.HSC"));
            m_form->setHighScoreFile(HighScoreFile(m_dir.filePath("blocked.HSC")));
            m_form->LoadHighScore();
        } else if (setup == QLatin1String("held")) {
            // Another Quaxel holds the list past the save's deadline.
            QCOMPARE(holder.lock(0), QueuedFileLock::Result::Locked);
        } else {
            // The window shows an empty list; another Quaxel saves three better entries.
            const HighScoreFile other(m_dir.filePath("Quaxel.HSC"));
            // Three better entries leave no room for 120. The notice says so, and the best entry
            // stays at 500.
            for (const int score : { 500, 400, 300 })
                QCOMPARE(other.save(score, QStringLiteral("Anna")), HighScoreFile::SaveResult::Saved);
        }
        qobject_cast<TTextLabel *>(m_form->control("LabScore"))->setText(QStringLiteral("120"));
        m_form->game().state().Score = 120;

        QString shown;
        std::function<void()> answer = [&] {
            QWidget *dialog = activeDialog();
            if (!dialog) {
                later(50, answer);
                return;
            }
            if (auto *edit = dialog->findChild<QLineEdit *>()) {
                typeText(edit, QStringLiteral("Ben"));
                QTest::keyClick(dialog, Qt::Key_Return);
                later(50, answer); // next comes the notice
                return;
            }
            // Gathers the text of every label in the notice, so the check does not depend on which
            // label shows it.
            const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
            for (const QLabel *l : labels)
                shown += l->text();
            QTest::keyClick(dialog, Qt::Key_Return);
        };
        later(0, answer);
        m_form->SpielAus();
        QVERIFY2(shown.contains(notice), qPrintable(shown));
        // The labels show the file's list as it is.
        QCOMPARE(m_form->highScores().value(1), best);
        // The unsaved name must not appear in the list labels.
        QVERIFY(!m_form->caption("lb_bester").contains(QStringLiteral("Ben")));
    }

    // Another Quaxel holds the list's lock: the entry waits for it, and the window
    // repaints meanwhile instead of freezing.
    void theWindowPaintsWhileTheEntryWaitsForAnotherProgramsLock()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // Holds the list's lock file from the test itself, in the way another running program
        // would.
        QLockFile other(m_dir.filePath("Quaxel.HSC.lock"));
        QVERIFY(other.tryLock(0));
        qobject_cast<TTextLabel *>(m_form->control("LabScore"))->setText(QStringLiteral("120"));
        m_form->game().state().Score = 120;
        PaintCounter counter;
        // Counts the form's paint events, to show that the window keeps repainting during the
        // save.
        m_form->installEventFilter(&counter);

        int paintsWhileLocked = -1;
        bool noticeShown = false;
        std::function<void()> answer = [&] {
            QWidget *dialog = activeDialog();
            if (!dialog) {
                later(50, answer);
                return;
            }
            typeText(dialog->findChild<QLineEdit *>(), QStringLiteral("Ben"));
            QTest::keyClick(dialog, Qt::Key_Return);
            // Now the save waits for the lock.
            later(300, [&] {
                const int before = counter.paints;
                // Asks for a repaint; it arrives only if events keep being processed during the
                // save.
                m_form->update();
                later(300, [&, before] {
                    paintsWhileLocked = counter.paints - before;
                    // A save that held the window would have given up by now and told so.
                    if (QWidget *notice = activeDialog()) {
                        noticeShown = true;
                        QTest::keyClick(notice, Qt::Key_Return);
                    }
                    // Releasing the lock lets the waiting save finish and return.
                    other.unlock();
                });
            });
        };
        later(0, answer);
        m_form->SpielAus();
        QVERIFY(!noticeShown);
        // At least one paint while the lock was held shows that the wait kept the window alive.
        QVERIFY2(paintsWhileLocked > 0, qPrintable(QString::number(paintsWhileLocked)));
        QCOMPARE(m_form->caption("lb_bester"), QStringLiteral("Bestenliste:\r\nName:\r\nBen\r\n\r\n"));
    }

    void mailButtonWithoutAGameHandsTheAuthorsMailToXdgEmail()
    {
        // PATH gets the folder with the script written by fakeXdgEmail in front, for the length of
        // the test.
        const EnvironmentValue path("PATH", fakeXdgEmail());
        qobject_cast<QAbstractButton *>(m_form->control("bt_mail"))->click();
        // The script writes one argument per line. The empty last element matches the newline
        // printf writes after the last argument.
        QCOMPARE(readAll(m_dir.filePath("mail.txt")),
            QStringList({ "--utf8", "--subject", "Programm " + ProgramName() + " Vers. " + FileVersionText(), "--body",
                            "Hier Ihren Text (Meinungen,Anfragen e.t.c):", "quaxel@kuzo-software.de", "" })
                .join(QLatin1Char('\n')));
        // No override cursor may remain once the mail program has been handed the mail.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void mailButtonDuringAGamePausesItAndMailsOnlyAfterTheResume()
    {
        const EnvironmentValue path("PATH", fakeXdgEmail());
        m_form->show();
        bool pausedWithoutMail = false;
        bool mailedAfterResume = false;
        // Clicking mail during a game pauses the game instead of mailing at once.
        later(300, [&] { qobject_cast<QAbstractButton *>(m_form->control("bt_mail"))->click(); });
        later(600, [&] {
            pausedWithoutMail = m_form->game().state().Paused && m_form->caption("btn_pause") == "&Weiter"
                && !QFile::exists(m_dir.filePath("mail.txt"));
            // W resumes the game; by 1500 ms the mail must have been handed over, and then the
            // game is ended.
            QTest::keyClick(m_form.get(), Qt::Key_W);
        });
        later(1500, [&] {
            mailedAfterResume = QFile::exists(m_dir.filePath("mail.txt"));
            QTest::keyClick(m_form.get(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
        });
        m_form->game().NeuClick();
        QVERIFY(pausedWithoutMail);
        QVERIFY(mailedAfterResume);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void logoThatCannotOpenTheWebPageSaysSo()
    {
        // The offscreen platform opens no web pages. The notice shows its lines apart.
        m_form->show();
        QString shown;
        // Runs in the notice's modal loop, which the logo click opens.
        later(0, [&] {
            QWidget *dialog = activeDialog();
            QVERIFY(dialog);
            const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
            for (const QLabel *l : labels)
                shown += l->text();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        QTest::mouseClick(m_form->control("i_logo"), Qt::LeftButton);
        // The notice shows its lines with LF alone.
        QVERIFY2(shown.contains(QStringLiteral("Es kann zur Zeit keine Verbindung\nzum Internet hergestellt werden.\n"
                                               "Prüfen Sie die Ursachen\nund versuchen Sie es erneut!")),
            qPrintable(shown));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void logoHintIsTheCreditLineWithItsYearsAndTheHomePage()
    {
        const QString hint = m_form->control("i_logo")->property("hint").toString();
        // The years run from the fixed first year in the code to the current year.
        const QString years = QStringLiteral("2008/%1").arg(QDate::currentDate().year());
        QCOMPARE(hint, QStringLiteral("Kuzo Kaskol © ") + years + QStringLiteral(" – ") + ProgramInfo::homePage());
    }

    void headerClickNamesTheProgramAndVersionOnce()
    {
        m_form->show();
        QString shown;
        later(0, [&] {
            QWidget *dialog = activeDialog();
            QVERIFY(dialog);
            for (const QLabel *l : dialog->findChildren<QLabel *>())
                shown += l->text();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        QTest::mouseClick(m_form->control("lb_kopf"), Qt::LeftButton);
        const QString version = ProgramName() + QStringLiteral(" Version ") + FileVersionText();
        QVERIFY2(shown.startsWith(QStringLiteral("Hilfestellung\n") + version + QLatin1Char('\n')), qPrintable(shown));
        // The version appears exactly once in the whole help text.
        QCOMPARE(shown.count(version), 1);
        // The system summary follows the version: the credit line with its years, the system.
        QVERIFY2(shown.contains(ProgramInfo::creditLineWithYear(QDate::currentDate()) + QStringLiteral("\nSystem: ")),
            qPrintable(shown));
        QVERIFY(shown.contains(ProgramInfo::homePage()));
    }

private:
    // A stand-in for xdg-email, first on the PATH it returns, that writes its
    // arguments one a line into mail.txt.
    QByteArray fakeXdgEmail()
    {
        // The script folder lives inside the shared temporary folder.
        const QString bin = m_dir.filePath("fakebin");
        QDir().mkpath(bin);
        QFile script(bin + "/xdg-email");
        // If the script cannot be written, PATH stays as it is, and the mail tests then fail
        // because mail.txt is missing.
        if (!script.open(QIODevice::WriteOnly))
            return qgetenv("PATH");
        // printf writes each argument on its own line into mail.txt; the path is quoted in single
        // quotes.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + m_dir.filePath("mail.txt").toUtf8() + "'\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Output left from an earlier test is removed, so a new mail.txt proves a new call.
        QFile::remove(m_dir.filePath("mail.txt"));
        // The script folder comes first in PATH, ahead of every other xdg-email.
        return bin.toUtf8() + ':' + qgetenv("PATH");
    }
    static QString readAll(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file reads as an empty string.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Declared before m_form, so the folder outlives the form that reads its list from it.
    QTemporaryDir m_dir;
    std::unique_ptr<TQuaxelForm> m_form;
};

QTEST_MAIN(TestQuaxelForm)
#include "tst_quaxelform.moc"
