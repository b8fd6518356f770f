/*
 * Tests the message window at two levels. The free functions behind its size, text, button layout
 * and placement are pinned with worked numbers. TForm_Message itself is then shown through
 * ShowMessageWindow: each window test gives WhenModalShown a lambda that inspects the window, and
 * usually closes it, before ShowMessageWindow returns the answer. Keys, button clicks, the
 * context-menu entry and the window system's close are each checked for the answer they give and
 * for the fade-out that ends at 3 of 255. cleanup clears the main window after every test, so
 * placement and ownership always start from none.
 */
#include "keystrokes.h"
#include "modaldriver.h"

#include "components/programtext.h"
#include "components/shader.h"
#include "components/statictext.h"
#include "dialogs/dialogplacement.h"
#include "dialogs/glassbutton.h"
#include "dialogs/messagewindow.h"
#include "services/programtexts.h"
#include "services/utility.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

const QString Question = QStringLiteral("Spiel beenden?");
// Button sets are sums of MessageButton flags. The data tables also write them as raw numbers: 4
// is Close alone, 6 is Close and No, and 7 is all three, which makes YesNo 3.
constexpr int YesNo = MessageButton::Yes + MessageButton::No;

// Ways of closing the window that the tests drive.
enum class Closing { Key, Click, Popup, WindowSystem };

// Which of the program's windows is in front when a message comes.
enum class InFront { MainWindow, OtherWindow, NoWindow };

// Turns the fractional opacity into a step of 255 so it can be compared exactly: 0.941 reads as
// 240, and the faded end state reads as 3.
int opacity255(const QWidget *window)
{
    return qRound(window->windowOpacity() * 255);
}

} // namespace
// Both enums must be declared as metatypes before QTest::addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(Closing)
Q_DECLARE_METATYPE(InFront)

class TestMessageWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { IgnoreOffscreenPlatformWarnings(); }

    // Tests that call SetMainWindow with a local widget rely on this reset, so no later test sees
    // a destroyed window as the main window.
    void cleanup() { SetMainWindow(nullptr); }

    // Sizing arithmetic.

    void lineHeightIsThirteenPixelsAtNinetySixDpi()
    {
        // "Ö,y" in the wine "MS Sans Serif" at 10 points: a 13-pixel face whose
        // ascent + descent is 13 pixels.
        QCOMPARE(MessageLineHeight(), 13);
    }

    // Width is max(widest + 40, 290). A 400-pixel line gives 440, while 250 lands exactly on 290
    // and 251 gives 291. Empty text still gets the minimum.
    void widthIsWidestLinePlusFortyButAtLeast290_data()
    {
        QTest::addColumn<int>("widestLine");
        QTest::addColumn<int>("width");
        QTest::newRow("400-pixel line") << 400 << 440;
        QTest::newRow("100-pixel line") << 100 << 290;
        QTest::newRow("empty text") << 0 << 290;
        QTest::newRow("exactly the minimum") << 250 << 290;
        QTest::newRow("one above the minimum") << 251 << 291;
    }
    void widthIsWidestLinePlusFortyButAtLeast290()
    {
        QFETCH(int, widestLine);
        QFETCH(int, width);
        QCOMPARE(MessageWindowWidth(widestLine), width);
    }

    // The count is the trimmed text's lines plus one empty first line. A single line gives 2, and
    // "a\r\nb\r\nc" gives 4. CR, LF and CR LF each break once, and an inner blank line counts.
    // Blank lines around the text are trimmed away, so the last row is just a and b, giving 3.
    void lineCountHasAnEmptyFirstLineAndNoLineAfterTheLastBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 2;
        QTest::newRow("blanks only") << QStringLiteral("  \r\n \t ") << 2;
        QTest::newRow("one line") << Question << 2;
        QTest::newRow("three lines CR LF") << QStringLiteral("a\r\nb\r\nc") << 4;
        QTest::newRow("three lines LF and CR") << QStringLiteral("a\nb\rc") << 4;
        QTest::newRow("blank line inside counts") << QStringLiteral("a\r\n\r\nb") << 4;
        QTest::newRow("surrounding blank lines trimmed") << QStringLiteral("\r\n\r\na\r\nb\r\n\r\n") << 3;
    }
    void lineCountHasAnEmptyFirstLineAndNoLineAfterTheLastBreak()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QCOMPARE(MessageLineCount(MessageBody(text)), lines);
    }

    void threeLinesGiveSixLineHeightsPlusThirty()
    {
        const int count = MessageLineCount(MessageBody(QStringLiteral("eins\r\nzwei\r\ndrei")));
        QCOMPARE(count, 4);
        // Height is (count + 2) line heights plus 30. With count 4 that is 6 × 13 + 30 = 108, and
        // a one-line question (count 2) gives 4 × 13 + 30 = 82.
        QCOMPARE(MessageWindowHeight(13, count), 6 * 13 + 30);
    }

    void widestLineIsMeasuredLineByLine()
    {
        const QFontMetrics metrics(QFont(QStringLiteral("MS Sans Serif")));
        const QString longLine = QStringLiteral("eine deutlich längere Zeile");
        // Lines are split on each kind of break before measuring, so the result is the long middle
        // line's own advance, not the whole string's. Empty text measures 0.
        QCOMPARE(WidestLineWidth(metrics, QStringLiteral("kurz\r\n") + longLine + QStringLiteral("\nx")),
            metrics.horizontalAdvance(longLine));
        QCOMPARE(WidestLineWidth(metrics, QString()), 0);
    }

    // The message text is trimmed and ends with CR LF. An untrimmed heading replaces the empty
    // first line, while a heading of blanks only counts as none and leaves that line empty.
    void headingTakesThePlaceOfTheEmptyFirstLine_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("content");
        QTest::newRow("question") << QStringLiteral("Frage:") << QStringLiteral("Frage:\r\nSpiel beenden?\r\n");
        QTest::newRow("kept untrimmed") << QStringLiteral(" Frage: ")
                                        << QStringLiteral(" Frage: \r\nSpiel beenden?\r\n");
        QTest::newRow("no heading") << QString() << QStringLiteral("\r\nSpiel beenden?\r\n");
        QTest::newRow("blanks only are ignored") << QStringLiteral("   ") << QStringLiteral("\r\nSpiel beenden?\r\n");
    }
    void headingTakesThePlaceOfTheEmptyFirstLine()
    {
        QFETCH(QString, heading);
        QFETCH(QString, content);
        QCOMPARE(MessageContent(QStringLiteral("  Spiel beenden?\r\n"), heading), content);
    }

    void buttonsArePlacedFromTheRightExceptALoneClose_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("yes");
        QTest::addColumn<int>("no");
        QTest::addColumn<int>("close");
        // The panel is the window less the 2-pixel frame on either side: P = width - 4.
        QTest::newRow("question") << YesNo << 290 << 286 - 180 << 286 - 90 << -1;
        QTest::newRow("notice") << 4 << 290 << -1 << -1 << (290 - 80) / 2;
        QTest::newRow("notice, odd width") << 4 << 441 << -1 << -1 << 180;
        QTest::newRow("all three") << 7 << 300 << 296 - 180 << 296 - 90 << 10;
        QTest::newRow("close and no") << 6 << 290 << -1 << 196 << 10;
        QTest::newRow("none") << 0 << 290 << -1 << -1 << -1;
    }
    void buttonsArePlacedFromTheRightExceptALoneClose()
    {
        QFETCH(int, buttons);
        QFETCH(int, width);
        QFETCH(int, yes);
        QFETCH(int, no);
        QFETCH(int, close);
        const MessageButtonLefts lefts = MessageButtonPositions(buttons, width);
        QCOMPARE(lefts.yes, yes);
        QCOMPARE(lefts.no, no);
        QCOMPARE(lefts.close, close);
    }

    // A 290 × 231 window over a 375 × 459 area sits (42, 114) in from its corner, that is (85 / 2,
    // 228 / 2). With clamping, a negative coordinate becomes 0: -50 + 42 = -8 becomes 0, while
    // -100 + 114 = 14 is kept. Without clamping, a 200 × 100 screen gives (-45, -65), where -131 /
    // 2 truncates to -65.
    void centringClampsOnlyOverTheMainWindow_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("clamp");
        QTest::addColumn<QPoint>("pos");
        QTest::newRow("over a window") << QRect(100, 50, 375, 459) << true << QPoint(100 + 42, 50 + 114);
        QTest::newRow("window near the corner") << QRect(-50, -100, 375, 459) << true << QPoint(0, 14);
        QTest::newRow("window off the top left") << QRect(-300, -300, 375, 459) << true << QPoint(0, 0);
        QTest::newRow("screen smaller than the window") << QRect(0, 0, 200, 100) << false << QPoint(-45, -65);
    }
    void centringClampsOnlyOverTheMainWindow()
    {
        QFETCH(QRect, area);
        QFETCH(bool, clamp);
        QFETCH(QPoint, pos);
        QCOMPARE(CentredPos(area, QSize(290, 231), clamp), pos);
    }

    // The window itself.

    void questionShowsHeadingThenTextWithYesAndNo()
    {
        WhenModalShown<TForm_Message>([](TForm_Message *w) {
            QCOMPARE(w->width(), 290);
            // Two counted lines for the one-line question, plus the two extra line heights and 30,
            // give 82.
            QCOMPARE(w->height(), 13 * (2 + 2) + 30);
            QCOMPARE(w->StaticText1->text().split(QLatin1Char('\n')).mid(0, 2),
                (QStringList { QStringLiteral("Frage:"), Question }));
            QCOMPARE(w->StaticText1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            // The bottom panel is 40 high, inset by the 2-pixel frame on the left, right and
            // bottom; the buttons are 80 × 25 at y 7 within it.
            QCOMPARE(w->PanBottom->geometry(), QRect(2, w->height() - 42, 286, 40));
            QVERIFY(!w->btn_yes->isHidden());
            QVERIFY(!w->btn_no->isHidden());
            QVERIFY(w->btn_ok->isHidden());
            QCOMPARE(w->btn_yes->geometry(), QRect(286 - 180, 7, 80, 25));
            QCOMPARE(w->btn_no->geometry(), QRect(286 - 90, 7, 80, 25));
            QCOMPARE(w->windowTitle(), QStringLiteral("Informationen zu tst_messagewindow Version 1.0.9.0"));
            QCOMPARE(opacity255(w), 240);
            QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
            w->close();
        });
        // Closing through close() rather than a button answers false, the same as Escape.
        QCOMPARE(ShowMessageWindow(Question, YesNo, QStringLiteral("Frage:"), true), false);
    }

    // The heading's line begins right inside the 2-pixel frame, where the empty first
    // line would be: its letters stand where the face puts them in a line at the top of
    // the text field, no lower, and for a left-aligned text no further in.
    void headingsStandOnTheFirstLineRightInsideTheFrame_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("centred");
        QTest::newRow("question") << QStringLiteral("Frage:") << true;
        QTest::newRow("help") << QStringLiteral("Hilfestellung") << false;
    }
    // Draws the heading alone into a white image the size of the text field, finds where its first
    // ink falls, and compares that with the first ink inside the window's top line. The x check
    // runs only for the left-aligned row.
    void headingsStandOnTheFirstLineRightInsideTheFrame()
    {
        QFETCH(QString, heading);
        QFETCH(bool, centred);
        TForm_Message window;
        window.prepare(Question, MessageButton::Close, heading, centred);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

        QImage alone(window.StaticText1->size(), QImage::Format_RGB32);
        alone.fill(Qt::white);
        {
            QPainter painter(&alone);
            painter.setFont(window.StaticText1->font());
            painter.setPen(Qt::black);
            DrawProgramText(painter, alone.rect(), int(window.StaticText1->alignment()), heading);
        }
        // Returns the smallest y and the smallest x of any non-paper pixel, taken separately, so
        // the point need not be one pixel's position. A picture with no ink gives (INT_MAX,
        // INT_MAX).
        const auto firstInk = [](const QImage &picture, QRgb paper) {
            QPoint first(INT_MAX, INT_MAX);
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    if (picture.pixel(x, y) != paper) {
                        first.ry() = std::min(first.y(), y);
                        first.rx() = std::min(first.x(), x);
                    }
                }
            }
            return first;
        };
        // The heading's line only: the text field above the second line.
        const int lineHeight = QFontMetrics(window.StaticText1->font()).height();
        const QRect field(window.StaticText1->pos(), QSize(window.StaticText1->width(), lineHeight));
        // The paper colour is sampled from the window itself rather than assumed to be white.
        const QRgb paper = shown.pixel(field.topLeft());
        const QPoint inWindow = firstInk(shown.copy(field), paper) + field.topLeft();
        // The reference is shifted by the frame width on both axes because the text field begins
        // there, which the next check confirms.
        const QPoint expected = firstInk(alone.copy(0, 0, field.width(), lineHeight), qRgb(255, 255, 255))
            + QPoint(TForm_Message::FrameWidth, TForm_Message::FrameWidth);
        QCOMPARE(field.topLeft(), QPoint(TForm_Message::FrameWidth, TForm_Message::FrameWidth));
        QCOMPARE(inWindow.y(), expected.y());
        if (!centred)
            QCOMPARE(inWindow.x(), expected.x());
    }

    // The first line is wide enough that widest + 40 passes 290, so the window grows to fit it.
    // With centring off the text is left-aligned, and the lone Close button is still centred on
    // the wider window.
    void longLineWidensTheWindowAndLeftAlignmentKeepsLines()
    {
        const QString text
            = QStringLiteral("Eine lange Zeile, die das Fenster deutlich breiter macht als sonst\r\nkurz");
        WhenModalShown<TForm_Message>([text](TForm_Message *w) {
            const int widest
                = QFontMetrics(w->StaticText1->font()).horizontalAdvance(text.section(QStringLiteral("\r\n"), 0, 0));
            QVERIFY(widest + 40 > 290);
            QCOMPARE(w->width(), widest + 40);
            QCOMPARE(w->StaticText1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
            QCOMPARE(w->btn_ok->x(), (w->width() - 80) / 2);
            w->close();
        });
        ShowMessageWindow(text, MessageButton::Close, QString(), false);
    }

    void blankHeadingLeavesTheFirstLineEmpty()
    {
        WhenModalShown<TForm_Message>([](TForm_Message *w) {
            // The first two lines of the shown text are an empty line and then the question, so a
            // heading of blanks leaves no visible line.
            QCOMPARE(w->StaticText1->text().section(QLatin1Char('\n'), 0, 1), QStringLiteral("\n") + Question);
            w->close();
        });
        ShowMessageWindow(Question, MessageButton::Close, QStringLiteral("  "), true);
    }

    void everyWayOfClosingGivesItsAnswer_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<Closing>("closing");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answer");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        // In a question, Enter (either Return or keypad Enter) and J (with or without Shift or
        // Alt) answer true, while Escape and N answer false. In a notice, S and Enter answer true,
        // Escape false.
        QTest::newRow("Enter") << YesNo << Closing::Key << int(Qt::Key_Return) << none << QString() << true;
        QTest::newRow("keypad Enter") << YesNo << Closing::Key << int(Qt::Key_Enter)
                                      << Qt::KeyboardModifiers(Qt::KeypadModifier) << QString() << true;
        QTest::newRow("Escape") << YesNo << Closing::Key << int(Qt::Key_Escape) << none << QString() << false;
        QTest::newRow("J") << YesNo << Closing::Key << int(Qt::Key_J) << none << QString() << true;
        QTest::newRow("capital J") << YesNo << Closing::Key << int(Qt::Key_J)
                                   << Qt::KeyboardModifiers(Qt::ShiftModifier) << QString() << true;
        QTest::newRow("Alt+J") << YesNo << Closing::Key << int(Qt::Key_J) << Qt::KeyboardModifiers(Qt::AltModifier)
                               << QString() << true;
        QTest::newRow("N") << YesNo << Closing::Key << int(Qt::Key_N) << none << QString() << false;
        QTest::newRow("Alt+N") << YesNo << Closing::Key << int(Qt::Key_N) << Qt::KeyboardModifiers(Qt::AltModifier)
                               << QString() << false;
        QTest::newRow("S in a notice") << 4 << Closing::Key << int(Qt::Key_S) << none << QString() << true;
        QTest::newRow("Alt+S in a notice")
            << 4 << Closing::Key << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::AltModifier) << QString() << true;
        QTest::newRow("Enter in a notice") << 4 << Closing::Key << int(Qt::Key_Return) << none << QString() << true;
        QTest::newRow("Escape in a notice") << 4 << Closing::Key << int(Qt::Key_Escape) << none << QString() << false;
        QTest::newRow("click Ja") << YesNo << Closing::Click << 0 << none << QStringLiteral("btn_yes") << true;
        QTest::newRow("click Nein") << YesNo << Closing::Click << 0 << none << QStringLiteral("btn_no") << false;
        QTest::newRow("click Schließen") << 4 << Closing::Click << 0 << none << QStringLiteral("btn_ok") << true;
        QTest::newRow("popup entry") << YesNo << Closing::Popup << 0 << none << QString() << false;
        QTest::newRow("window system") << YesNo << Closing::WindowSystem << 0 << none << QString() << false;
    }
    void everyWayOfClosingGivesItsAnswer()
    {
        QFETCH(int, buttons);
        QFETCH(Closing, closing);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, button);
        QFETCH(bool, answer);

        bool closedWithFade = false;
        // Captured by reference so the fade seen inside the callback can be checked after
        // ShowMessageWindow returns.
        WhenModalShown<TForm_Message>([&](TForm_Message *w) {
            switch (closing) {
            case Closing::Key:
                QTest::keyClick(w, Qt::Key(key), modifiers);
                break;
            case Closing::Click: {
                auto *target = button == QLatin1String("btn_yes") ? w->btn_yes
                    : button == QLatin1String("btn_no")           ? w->btn_no
                                                                  : w->btn_ok;
                QTest::mouseClick(target, Qt::LeftButton);
                break;
            }
            case Closing::Popup: {
                const QPoint clickedAt = w->StaticText1->mapToGlobal(QPoint(5, 5));
                QContextMenuEvent menuRequest(QContextMenuEvent::Mouse, QPoint(5, 5), clickedAt);
                QApplication::sendEvent(w->StaticText1, &menuRequest);
                QMenu *menu = nullptr;
                // Polls until a QMenu is the active popup, since the menu comes from the
                // context-menu event and not from the test.
                QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
                // The menu is centred horizontally on the click point, with its top at the click.
                QCOMPARE(menu->pos(), clickedAt - QPoint(menu->width() / 2, 0));
                QCOMPARE(menu->actions().size(), 1);
                QCOMPARE(menu->actions().first()->text(), QStringLiteral("ESC - Schließen"));
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
                break;
            }
            case Closing::WindowSystem:
                w->close();
                break;
            }
            // Waits for the window to hide, since closing first runs the fade-out.
            QTRY_VERIFY(!w->isVisible());
            // Closing fades the window out; the last step leaves it at 3 of 255.
            closedWithFade = opacity255(w) == 3;
        });
        QCOMPARE(ShowMessageWindow(Question, buttons, QStringLiteral("Frage:"), true), answer);
        // Checked here because a failed check inside the lambda would only return from the lambda.
        QVERIFY(closedWithFade);
    }

    void theUnderlinedLettersFollowTheLanguage_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<std::optional<bool>>("answer"); // none: the window stays open
        QTest::newRow("Y") << YesNo << int(Qt::Key_Y) << std::optional<bool>(true);
        QTest::newRow("N") << YesNo << int(Qt::Key_N) << std::optional<bool>(false);
        QTest::newRow("C in a notice") << 4 << int(Qt::Key_C) << std::optional<bool>(true);
        QTest::newRow("German J") << YesNo << int(Qt::Key_J) << std::optional<bool>();
        QTest::newRow("German S in a notice") << 4 << int(Qt::Key_S) << std::optional<bool>();
    }
    void theUnderlinedLettersFollowTheLanguage()
    {
        QFETCH(int, buttons);
        QFETCH(int, key);
        QFETCH(std::optional<bool>, answer);
        QVERIFY(InstallProgramTexts(ProgramLanguage::English));
        // German texts are reinstalled on every exit from this test, including an early return
        // after a failed check, so later tests see the German letters again.
        const auto german = qScopeGuard([] { InstallProgramTexts(ProgramLanguage::German); });
        bool stayed = false;
        WhenModalShown<TForm_Message>([&](TForm_Message *w) {
            QTest::keyClick(w, Qt::Key(key)); // handled, and the window faded out, before it returns
            stayed = w->isVisible();
            // A key the language doesn't assign leaves the window open, so it is closed here to
            // let ShowMessageWindow return.
            if (stayed)
                w->close();
        });
        const bool given = ShowMessageWindow(Question, buttons, QStringLiteral("Frage:"), true);
        QCOMPARE(stayed, !answer.has_value());
        if (answer)
            QCOMPARE(given, *answer);
    }

    void lettersOfHiddenButtonsAndOtherKeysDoNothing_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Letters of buttons that aren't shown, Ctrl with a letter, space and unassigned letters
        // must all leave the window open.
        QTest::newRow("S in a question") << YesNo << int(Qt::Key_S) << Qt::KeyboardModifiers();
        QTest::newRow("Alt+S in a question") << YesNo << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("J in a notice") << 4 << int(Qt::Key_J) << Qt::KeyboardModifiers();
        QTest::newRow("N in a notice") << 4 << int(Qt::Key_N) << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+J") << YesNo << int(Qt::Key_J) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("space") << YesNo << int(Qt::Key_Space) << Qt::KeyboardModifiers();
        QTest::newRow("X") << YesNo << int(Qt::Key_X) << Qt::KeyboardModifiers();
    }
    void lettersOfHiddenButtonsAndOtherKeysDoNothing()
    {
        QFETCH(int, buttons);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        bool stayedOpen = false;
        WhenModalShown<TForm_Message>([&](TForm_Message *w) {
            QTest::keyClick(w, Qt::Key(key), modifiers);
            // Lets any queued handling of the key run before visibility is read.
            QCoreApplication::processEvents();
            stayedOpen = w->isVisible();
            // Escape then ends the modal call, so ShowMessageWindow returns and the test can
            // finish.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        ShowMessageWindow(Question, buttons, QString(), true);
        QVERIFY(stayedOpen);
    }

    // A key answers once it is released after a press that came to the window, so the
    // window closes with no key down. A press alone, the release of a key pressed before
    // the window came, and a window system's repeats of a key never pressed in it (as
    // XWayland sends them after a release it missed) leave it open.
    void aKeyAnswersOnItsReleaseAfterAPressInTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("strokes"); // press, repeat (a repeat's release and press), release
        QTest::addColumn<std::optional<bool>>("answer"); // none: the window stays open
        const int enter = int(Qt::Key_Return);
        QTest::newRow("Enter pressed and released") << enter << QStringLiteral("press release") << std::optional(true);
        QTest::newRow("Enter held, then released")
            << enter << QStringLiteral("press repeat repeat release") << std::optional(true);
        QTest::newRow("Escape pressed and released")
            << int(Qt::Key_Escape) << QStringLiteral("press release") << std::optional(false);
        QTest::newRow("N pressed and released")
            << int(Qt::Key_N) << QStringLiteral("press release") << std::optional(false);
        QTest::newRow("Enter pressed, not yet released") << enter << QStringLiteral("press") << std::optional<bool>();
        QTest::newRow("Enter held, not yet released")
            << enter << QStringLiteral("press repeat repeat") << std::optional<bool>();
        QTest::newRow("released only") << enter << QStringLiteral("release") << std::optional<bool>();
        QTest::newRow("repeats only") << enter << QStringLiteral("repeat repeat repeat") << std::optional<bool>();
        QTest::newRow("J repeats only") << int(Qt::Key_J) << QStringLiteral("repeat repeat") << std::optional<bool>();
    }
    void aKeyAnswersOnItsReleaseAfterAPressInTheWindow()
    {
        QFETCH(int, key);
        QFETCH(QString, strokes);
        QFETCH(std::optional<bool>, answer);
        bool stayed = false;
        WhenModalShown<TForm_Message>([&](TForm_Message *w) {
            // The strokes string is turned into a sequence of key events sent to the window;
            // "repeat" stands for the release-and-press pair a held key produces.
            SendKeyStrokes(w, key, strokes);
            stayed = w->isVisible();
            if (stayed)
                w->close();
        });
        const bool given = ShowMessageWindow(Question, YesNo, QStringLiteral("Frage:"), true);
        QCOMPARE(stayed, !answer.has_value());
        if (answer)
            QCOMPARE(given, *answer);
    }

    // Buttons start with a white shine and turn lime while the mouse is over them. Moving onto the
    // panel, onto the other button, or onto the window's frame at (1, 1) turns the previous one
    // white again. The QTRY forms wait for the hover events to be handled.
    void shineTurnsLimeOverAButtonAndWhiteOverThePanel()
    {
        WhenModalShown<TForm_Message>([](TForm_Message *w) {
            QCOMPARE(w->btn_yes->shineColor(), TGlassButton::ShineWhite);
            QTest::mouseMove(w->btn_yes, QPoint(40, 12));
            QTRY_COMPARE(w->btn_yes->shineColor(), TGlassButton::ShineLime);
            QCOMPARE(w->btn_no->shineColor(), TGlassButton::ShineWhite);

            QTest::mouseMove(w->PanBottom, QPoint(5, 20));
            QTRY_COMPARE(w->btn_yes->shineColor(), TGlassButton::ShineWhite);

            QTest::mouseMove(w->btn_no, QPoint(40, 12));
            QTRY_COMPARE(w->btn_no->shineColor(), TGlassButton::ShineLime);
            // The window's own surface: its frame.
            QTest::mouseMove(w, QPoint(1, 1));
            QTRY_COMPARE(w->btn_no->shineColor(), TGlassButton::ShineWhite);
            w->close();
        });
        ShowMessageWindow(Question, YesNo, QStringLiteral("Frage:"), true);
    }

    void draggingThePanelMovesTheWindow()
    {
        // Without a window manager the window follows the mouse itself.
        WhenModalShown<TForm_Message>([](TForm_Message *w) {
            const QPoint start = w->pos();
            const QPoint press(100, 20);
            const QPoint delta(30, -12);
            // A left press on the panel sets a size-all override cursor. Moving by (30, -12) moves
            // the window by the same amount, and the release removes the override cursor.
            QTest::mousePress(w->PanBottom, Qt::LeftButton, {}, press);
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
            QTest::mouseMove(w->PanBottom, press + delta);
            QTRY_COMPARE(w->pos(), start + delta);
            QTest::mouseRelease(w->PanBottom, Qt::LeftButton, {}, press);
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
            w->close();
        });
        ShowMessageWindow(Question, YesNo, QString(), true);
    }

    void rightButtonOnThePanelOnlyFlickersTheCursor()
    {
        WhenModalShown<TForm_Message>([](TForm_Message *w) {
            const QPoint start = w->pos();
            // A right press leaves no override cursor, and moving with it held leaves the window
            // where it was.
            QTest::mousePress(w->PanBottom, Qt::RightButton, {}, QPoint(100, 20));
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
            QTest::mouseMove(w->PanBottom, QPoint(140, 30));
            QTest::mouseRelease(w->PanBottom, Qt::RightButton, {}, QPoint(140, 30));
            QCOMPARE(w->pos(), start);
            w->close();
        });
        ShowMessageWindow(Question, YesNo, QString(), true);
    }

    void centredOverTheVisibleMainWindowElseOnTheScreen()
    {
        QWidget main;
        main.setGeometry(40, 30, 375, 459);
        SetMainWindow(&main);
        // The one-line question: two counted lines give 4 × 13 + 30 = 82 pixels high.
        const QSize questionSize(290, 13 * 4 + 30);

        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QPoint shownAt;
        WhenModalShown<TForm_Message>([&](TForm_Message *w) {
            shownAt = w->pos();
            w->close();
        });
        ShowMessageWindow(Question, YesNo, QString(), true);
        // While the main window is visible, the message is centred on its frame geometry with
        // clamping.
        QCOMPARE(shownAt, CentredPos(main.frameGeometry(), questionSize, true));

        main.hide();
        WhenModalShown<TForm_Message>([&](TForm_Message *w) {
            shownAt = w->pos();
            w->close();
        });
        ShowMessageWindow(Question, YesNo, QString(), true);
        // With the main window hidden, it is centred on the primary screen with no clamping.
        QCOMPARE(shownAt, CentredPos(QGuiApplication::primaryScreen()->geometry(), questionSize, false));
    }

    // The window system keeps a message with the window it speaks for, and where the
    // compositor places the windows (Wayland), it places the message with that window.
    void belongsToTheWindowInFront_data()
    {
        QTest::addColumn<InFront>("inFront");
        QTest::newRow("the main window") << InFront::MainWindow;
        QTest::newRow("another window over it") << InFront::OtherWindow;
        QTest::newRow("no window yet") << InFront::NoWindow;
    }
    // The message's transient parent is the active window: the main window, the other window when
    // that was activated last, and none when nothing is shown, even though a main window is set.
    void belongsToTheWindowInFront()
    {
        QFETCH(InFront, inFront);
        QWidget main;
        main.setGeometry(40, 30, 375, 459);
        QWidget other;
        other.setGeometry(500, 30, 100, 100);
        SetMainWindow(&main);
        QWindow *owner = nullptr;
        if (inFront != InFront::NoWindow) {
            main.show();
            main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            owner = main.windowHandle();
        }
        if (inFront == InFront::OtherWindow) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            owner = other.windowHandle();
        }
        QWindow *transientParent = nullptr;
        WhenModalShown<TForm_Message>([&](TForm_Message *w) {
            transientParent = w->windowHandle()->transientParent();
            w->close();
        });
        ShowMessageWindow(Question, YesNo, QString(), true);
        QCOMPARE(transientParent, owner);
    }

    void emptyTextStillShowsTheMinimumWindow()
    {
        WhenModalShown<TForm_Message>([](TForm_Message *w) {
            // Empty text still gives the minimum 290 × 82 window with Close shown, and S answers
            // true.
            QCOMPARE(w->size(), QSize(290, 13 * 4 + 30));
            QVERIFY(!w->btn_ok->isHidden());
            QTest::keyClick(w, Qt::Key_S);
        });
        QCOMPARE(ShowMessageWindow(QString(), MessageButton::Close, QString(), true), true);
    }
};

QTEST_MAIN(TestMessageWindow)
#include "tst_messagewindow.moc"
