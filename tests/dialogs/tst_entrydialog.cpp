/*
 * Tests the text-entry dialog TEingabeForm through ExecuteTextEntry. The tests cover how
 * ParseEntryMode reads a mode word, and the prompt, hint, field and length limit each mode sets.
 * They also cover which typed or pasted characters the field keeps, the notice for a name the list
 * cannot store, and when Enter and Escape act. The drive list, fixed geometry, placement,
 * dragging, button looks and the translated field menu are checked too. Each dialog test goes
 * through enter(), which waits until the dialog has replaced its first prompt and then runs the
 * action inside the modal loop; the returned text is checked after the call.
 */
#include "keystrokes.h"
#include "modaldriver.h"

#include "components/shader.h"
#include "components/statictext.h"
#include "core/texttrim.h"
#include "dialogs/dialogplacement.h"
#include "dialogs/entrydialog.h"
#include "dialogs/glassbutton.h"
#include "dialogs/gradientbutton.h"
#include "dialogs/messagewindow.h"
#include "services/programtexts.h"
#include "services/utility.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTestEventList>
#include <QWindow>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

// Registered so that both enums can be used as table columns.
Q_DECLARE_METATYPE(EntryMode)
Q_DECLARE_METATYPE(ProgramLanguage)

namespace {

// The dialog's prompt before any mode is applied; enter() waits until it is replaced.
const QString FirstPrompt = QStringLiteral("Eintrag in die Bestenliste\nBitte den Namen eingeben!");

// Runs ExecuteTextEntry(mode); once the dialog has applied its mode, act drives it.
QString enter(const QString &mode, const std::function<void(TEingabeForm *)> &act)
{
    // Armed before the blocking call, so the zero-delay timer fires once the dialog's loop runs.
    WhenModalShown<TEingabeForm>([act](TEingabeForm *dialog) {
        // QTRY_VERIFY polls up to its default timeout, so a mode that left this prompt unchanged
        // would fail here.
        QTRY_VERIFY(dialog->lb_hs->text() != FirstPrompt);
        act(dialog);
    });
    return ExecuteTextEntry(mode);
}

// Types keys into field as key clicks, then presses finish. QTest spells only ASCII
// characters into key events; the others go as key events that carry their text.
void type(QWidget *field, const QString &keys, Qt::Key finish)
{
    QTestEventList events;
    for (const QChar c : keys) {
        // ASCII characters are only queued; they are sent together before the next non-ASCII key,
        // or with the finishing key.
        if (c.unicode() < 128) {
            events.addKeyClick(char(c.unicode()));
            continue;
        }
        // Flushing the queued clicks first keeps the keys in typed order, then clear() stops them
        // being sent twice.
        events.simulate(field);
        events.clear();
        // The key code is the upper-case code point, so ö goes as Ö, and the event text carries
        // the character itself, such as ö or €.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    // The finishing key always comes after every typed character.
    events.addKeyClick(finish);
    events.simulate(field);
}

} // namespace

class TestEntryDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { IgnoreOffscreenPlatformWarnings(); }

    // Runs after every test function, since two tests set a local widget as the main window.
    void cleanup() { SetMainWindow(nullptr); }

    void modeIsComparedTrimmedAndIgnoringCase_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<EntryMode>("parsed");
        QTest::newRow("the game's PUNKTE") << QStringLiteral("PUNKTE") << EntryMode::Punkte;
        // Leading and trailing blanks, tabs and \r\n are ignored, as is case.
        QTest::newRow("mixed case with blanks") << QStringLiteral("  puNKte ") << EntryMode::Punkte;
        QTest::newRow("tab around") << QStringLiteral("\tpunkte\r\n") << EntryMode::Punkte;
        QTest::newRow("file filter") << QStringLiteral("dateiFilter") << EntryMode::DateiFilter;
        QTest::newRow("drive") << QStringLiteral("SelectFolder") << EntryMode::SelectFolder;
        QTest::newRow("value") << QStringLiteral("EINGABE") << EntryMode::Eingabe;
        // An empty string gives Invalid.
        QTest::newRow("empty") << QString() << EntryMode::Invalid;
        // The whole word must match: an inner blank or an extra letter gives Invalid.
        QTest::newRow("blank inside") << QStringLiteral("PUNK TE") << EntryMode::Invalid;
        QTest::newRow("longer word") << QStringLiteral("PUNKTEN") << EntryMode::Invalid;
    }
    void modeIsComparedTrimmedAndIgnoringCase()
    {
        QFETCH(QString, mode);
        QFETCH(EntryMode, parsed);
        QCOMPARE(ParseEntryMode(mode), parsed);
    }

    void modeSetsPromptFieldAndLimit_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<int>("maxLength");
        const QString escapeHint = QStringLiteral("Abbruch mit \"ESC\"");
        // PUNKTE shows no hint line and limits the name to 12 characters.
        QTest::newRow("PUNKTE") << QStringLiteral("PUNKTE")
                                << QStringLiteral("Du kannst dich in die\nBestenliste eintragen!") << QString() << false
                                << 12;
        QTest::newRow("  puNKte ") << QStringLiteral("  puNKte ")
                                   << QStringLiteral("Du kannst dich in die\nBestenliste eintragen!") << QString()
                                   << false << 12;
        QTest::newRow("DATEIFILTER") << QStringLiteral("DATEIFILTER")
                                     << QStringLiteral("Geben Sie einen Dateifilter ein!") << escapeHint << false << 20;
        // SELECTFOLDER shows the drive list instead of the field, so maxLength is not checked for
        // it.
        QTest::newRow("SELECTFOLDER") << QStringLiteral("SELECTFOLDER")
                                      << QStringLiteral("Bitte wählen sie ein Laufwerk!") << escapeHint << true << 0;
        // eingabe limits the field to 2 characters and shows no hint.
        QTest::newRow("eingabe") << QStringLiteral("eingabe") << QStringLiteral("Gib einen gültigen Wert ein!")
                                 << QString() << false << 2;
    }
    void modeSetsPromptFieldAndLimit()
    {
        QFETCH(QString, mode);
        QFETCH(QString, prompt);
        QFETCH(QString, hint);
        QFETCH(bool, listShown);
        QFETCH(int, maxLength);
        enter(mode, [&](TEingabeForm *dialog) {
            QCOMPARE(dialog->lb_hs->text(), prompt);
            QCOMPARE(dialog->lb_1->text(), hint);
            // isVisible is meaningful here because the action runs while the dialog is shown.
            QCOMPARE(dialog->drive_combo->isVisible(), listShown);
            QCOMPARE(dialog->edt_name->isVisible(), !listShown);
            if (!listShown)
                QCOMPARE(dialog->edt_name->maxLength(), maxLength);
            // Every mode leaves the echo mode normal, so nothing is masked.
            QCOMPARE(dialog->edt_name->echoMode(), QLineEdit::Normal);
            // Focus is on whichever input the mode shows.
            QCOMPARE(dialog->focusWidget(), listShown ? static_cast<QWidget *>(dialog->drive_combo) : dialog->edt_name);
            // Escape to the focused widget closes the dialog, so ExecuteTextEntry returns.
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        });
    }

    void nameIsTypedTrimmedAndLimited_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("finish");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("result");
        const int enterKey = Qt::Key_Return;
        const int escapeKey = Qt::Key_Escape;
        // shown is the field text just before closing and result is what the call returns. They
        // differ when the result is trimmed or the dialog is cancelled.
        QTest::newRow("name") << QStringLiteral("PUNKTE") << QStringLiteral("Anna") << enterKey
                              << QStringLiteral("Anna") << QStringLiteral("Anna");
        // PUNKTE limits the field to 12, so the 13th click is refused.
        QTest::newRow("13th character refused")
            << QStringLiteral("PUNKTE") << QStringLiteral("ABCDEFGHIJKLM") << enterKey << QStringLiteral("ABCDEFGHIJKL")
            << QStringLiteral("ABCDEFGHIJKL");
        QTest::newRow("blanks trimmed") << QStringLiteral("PUNKTE") << QStringLiteral("  Otto  ") << enterKey
                                        << QStringLiteral("  Otto  ") << QStringLiteral("Otto");
        QTest::newRow("blanks only") << QStringLiteral("PUNKTE") << QStringLiteral("   ") << enterKey
                                     << QStringLiteral("   ") << QString();
        QTest::newRow("keypad Enter") << QStringLiteral("PUNKTE") << QStringLiteral("Eva") << int(Qt::Key_Enter)
                                      << QStringLiteral("Eva") << QStringLiteral("Eva");
        // The field reads empty here after Escape, and the call gives nothing.
        QTest::newRow("Escape after typing")
            << QStringLiteral("PUNKTE") << QStringLiteral("Anna") << escapeKey << QString() << QString();
        // ö, €, ß are in Windows-1252 and are kept.
        QTest::newRow("umlauts and euro") << QStringLiteral("PUNKTE") << QStringLiteral("Jörg€ß") << enterKey
                                          << QStringLiteral("Jörg€ß") << QStringLiteral("Jörg€ß");
        // Ω and Ж are outside Windows-1252 and refused as they are typed; the ASCII letters
        // between them stay.
        QTest::newRow("outside Windows-1252 refused") << QStringLiteral("PUNKTE") << QStringLiteral("ΩAnnaЖ")
                                                      << enterKey << QStringLiteral("Anna") << QStringLiteral("Anna");
        // eingabe turns letters into capitals and keeps two characters, so the third key is
        // refused.
        QTest::newRow("capitals, two characters") << QStringLiteral("eingabe") << QStringLiteral("ab3") << enterKey
                                                  << QStringLiteral("AB") << QStringLiteral("AB");
        // ä becomes Ä while ß is kept as it is.
        QTest::newRow("capital umlaut, sharp s stays") << QStringLiteral("eingabe") << QStringLiteral("äß") << enterKey
                                                       << QStringLiteral("Äß") << QStringLiteral("Äß");
        // The file filter keeps Ω, so the Windows-1252 rule is not applied to filters.
        QTest::newRow("file filter") << QStringLiteral("DATEIFILTER") << QStringLiteral("*.txt; Ω") << enterKey
                                     << QStringLiteral("*.txt; Ω") << QStringLiteral("*.txt; Ω");
    }
    void nameIsTypedTrimmedAndLimited()
    {
        QFETCH(QString, mode);
        QFETCH(QString, keys);
        QFETCH(int, finish);
        QFETCH(QString, shown);
        QFETCH(QString, result);
        QString shownAtTheEnd;
        const QString entered = enter(mode, [&](TEingabeForm *dialog) {
            type(dialog->edt_name, keys, Qt::Key(finish));
            // Read inside the loop after the finishing key, before the call returns.
            shownAtTheEnd = dialog->edt_name->text();
        });
        QCOMPARE(shownAtTheEnd, shown);
        QCOMPARE(entered, result);
    }

    // Every letter refused leaves the field empty: the player is told, and the dialog
    // waits for another name.
    void aNameOfOnlyLettersTheListCannotStoreIsToldAndAskedAgain_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("Hebrew") << QStringList { QStringLiteral("ש"), QStringLiteral("ל"), QStringLiteral("ם") };
        QTest::newRow("emoji") << QStringList { QStringLiteral("😀") };
        QTest::newRow("blanks and Cyrillic") << QStringList { QStringLiteral(" "), QStringLiteral("Ж") };
    }
    void aNameOfOnlyLettersTheListCannotStoreIsToldAndAskedAgain()
    {
        QFETCH(QStringList, keys);
        // Shared with the notice's driver, which outlives this function when no notice
        // shows.
        const auto notice = std::make_shared<QString>();
        bool openAfterTheNotice = false;
        QString shownAfterTheNotice = QStringLiteral("?");
        const QString entered = enter(QStringLiteral("PUNKTE"), [&](TEingabeForm *dialog) {
            // Each key has code Key_unknown and carries the letter as text, so only the text
            // decides what the field keeps.
            for (const QString &key : keys)
                QTest::sendKeyEvent(QTest::Click, dialog->edt_name, Qt::Key_unknown, key, Qt::NoModifier);
            // Armed before Return: the notice it triggers blocks inside the dialog, and this
            // driver answers it from the notice's own loop.
            WhenModalShown<TForm_Message>([notice](TForm_Message *message) {
                *notice = message->StaticText1->text();
                QTest::keyClick(message, Qt::Key_Return);
            });
            // The click returns once the notice has been answered, so the next lines see the
            // dialog as the notice left it.
            QTest::keyClick(dialog->edt_name, Qt::Key_Return);
            openAfterTheNotice = dialog->isVisible();
            // The blank of the Cyrillic row may stay in the field, which is why the check trims
            // it.
            shownAfterTheNotice = dialog->edt_name->text();
            // A storable name then closes the dialog so the call returns.
            type(dialog->edt_name, QStringLiteral("Anna"), Qt::Key_Return);
        });
        // value(1) is the line after the notice's heading; it gives an empty string if no notice
        // showed.
        QCOMPARE(notice->split(QLatin1Char('\n')).value(1),
            QStringLiteral("Der Name enthält keine Zeichen, die in der Bestenliste gespeichert werden können."));
        QVERIFY(openAfterTheNotice);
        QCOMPARE(TrimmedText(shownAfterTheNotice), QString());
        QCOMPARE(entered, QStringLiteral("Anna"));
    }

    void anEmptyFieldConfirmedAfterTheNoticeGivesUp()
    {
        // Shared with the notice driver, which may outlive this function if no notice shows.
        const auto notices = std::make_shared<int>(0);
        const QString entered = enter(QStringLiteral("PUNKTE"), [notices](TEingabeForm *dialog) {
            QTest::sendKeyEvent(QTest::Click, dialog->edt_name, Qt::Key_unknown, QStringLiteral("ש"), Qt::NoModifier);
            WhenModalShown<TForm_Message>([notices](TForm_Message *message) {
                ++*notices;
                QTest::keyClick(message, Qt::Key_Return);
            });
            // The first Return finds only an unstorable letter and shows the notice. The second
            // Return, on the field the notice left, closes the dialog with nothing.
            QTest::keyClick(dialog->edt_name, Qt::Key_Return);
            QTest::keyClick(dialog->edt_name, Qt::Key_Return);
        });
        // The second Return does not warn again.
        QCOMPARE(*notices, 1);
        QCOMPARE(entered, QString());
    }

    // Enter and Escape act once released after a press in the dialog, so it closes with
    // no key down; a press alone, a release alone and repeats of a key never pressed in
    // it (as XWayland sends them after a release it missed) leave it open.
    void enterAndEscapeActOnTheirReleaseAfterAPressInTheDialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("strokes");
        QTest::addColumn<std::optional<QString>>("entered"); // none: the dialog stays open
        const int enter = int(Qt::Key_Return);
        QTest::newRow("Enter pressed and released")
            << enter << QStringLiteral("press release") << std::optional(QStringLiteral("Anna"));
        QTest::newRow("Enter held, then released")
            << enter << QStringLiteral("press repeat repeat release") << std::optional(QStringLiteral("Anna"));
        QTest::newRow("Escape pressed and released")
            << int(Qt::Key_Escape) << QStringLiteral("press release") << std::optional(QString());
        QTest::newRow("Enter pressed, not yet released")
            << enter << QStringLiteral("press") << std::optional<QString>();
        // A release with no press in the dialog, as after a press elsewhere, leaves it open.
        QTest::newRow("released only") << enter << QStringLiteral("release") << std::optional<QString>();
        QTest::newRow("repeats only") << enter << QStringLiteral("repeat repeat repeat") << std::optional<QString>();
        QTest::newRow("Escape repeats only")
            << int(Qt::Key_Escape) << QStringLiteral("repeat repeat") << std::optional<QString>();
    }
    void enterAndEscapeActOnTheirReleaseAfterAPressInTheDialog()
    {
        QFETCH(int, key);
        QFETCH(QString, strokes);
        QFETCH(std::optional<QString>, entered);
        bool stayed = false;
        const QString given = enter(QStringLiteral("PUNKTE"), [&](TEingabeForm *dialog) {
            // Anna is typed first so a closing Enter has a name to give.
            QTest::keyClicks(dialog->edt_name, QStringLiteral("Anna"));
            SendKeyStrokes(dialog->edt_name, key, strokes);
            // Read right after the strokes: still visible means no key acted.
            stayed = dialog->isVisible();
            // Closed so the blocking call returns; closing gives an empty result, which is not
            // compared.
            if (stayed)
                dialog->close();
        });
        QCOMPARE(stayed, !entered.has_value());
        if (entered)
            QCOMPARE(given, *entered);
    }

    void pastedControlCharactersAreRefusedForANames()
    {
        enter(QStringLiteral("PUNKTE"), [](TEingabeForm *dialog) {
            dialog->edt_name->insert(QStringLiteral("Anna"));
            // insert() stands for a paste. The whole pasted text is refused, not filtered, so Bob
            // is not kept either.
            dialog->edt_name->insert(QStringLiteral("\tBob\r\n"));
            QCOMPARE(dialog->edt_name->text(), QStringLiteral("Anna"));
            QTest::keyClick(dialog->edt_name, Qt::Key_Escape);
        });
    }

    void buttonsConfirmOrCancel_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("result");
        QTest::newRow("ok") << true << QStringLiteral("Anna");
        QTest::newRow("Abbruch") << false << QString();
    }
    void buttonsConfirmOrCancel()
    {
        QFETCH(bool, ok);
        QFETCH(QString, result);
        const QString entered = enter(QStringLiteral("PUNKTE"), [ok](TEingabeForm *dialog) {
            QCOMPARE(dialog->btn_ok->text(), QStringLiteral("ok"));
            QCOMPARE(dialog->btn_cancel->text(), QStringLiteral("Abbruch"));
            // Blanks around the name show that ok gives it trimmed.
            QTest::keyClicks(dialog->edt_name, QStringLiteral(" Anna "));
            // A left click on Abbruch gives an empty string despite the typed name.
            QTest::mouseClick(ok ? dialog->btn_ok : dialog->btn_cancel, Qt::LeftButton);
        });
        QCOMPARE(entered, result);
    }

    void closedByTheWindowSystemGivesNothing()
    {
        const QString entered = enter(QStringLiteral("PUNKTE"), [](TEingabeForm *dialog) {
            QTest::keyClicks(dialog->edt_name, QStringLiteral("Anna"));
            // Closing without a button drops the typed name.
            dialog->close();
        });
        QCOMPARE(entered, QString());
    }

    void invalidModeShowsANoticeAndGivesNothing()
    {
        QString notice;
        // NAME is no entry mode, so the notice is the only window this test drives.
        WhenModalShown<TForm_Message>([&notice](TForm_Message *message) {
            notice = message->StaticText1->text();
            // The notice shows only its ok button.
            QVERIFY(!message->btn_ok->isHidden());
            QTest::keyClick(message, Qt::Key_Return);
        });
        QCOMPARE(ExecuteTextEntry(QStringLiteral("NAME")), QString());
        QCOMPARE(notice.split(QLatin1Char('\n')).value(1), QStringLiteral("Ungültiger Parameter!"));
        // Nothing stays modal once the call returns, so the entry dialog behind the notice closed
        // as well.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The dialog stays with the window that asks (the compositor places it there on
    // Wayland), and a notice it shows stays with the dialog.
    void belongsToTheMainWindowAndOwnsItsNotice()
    {
        QWidget main;
        main.setGeometry(300, 200, 375, 459);
        SetMainWindow(&main);
        main.show();
        main.activateWindow();
        // The test goes on only once the main window is active, so it is the window that asks.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QWindow *dialogOwner = nullptr;
        enter(QStringLiteral("PUNKTE"), [&dialogOwner](TEingabeForm *dialog) {
            // transientParent is the window the dialog is attached to. It is compared with the
            // main window after the call, outside the dialog's loop.
            dialogOwner = dialog->windowHandle()->transientParent();
            QTest::keyClick(dialog->edt_name, Qt::Key_Escape);
        });
        QCOMPARE(dialogOwner, main.windowHandle());

        // The invalid-mode notice shows while the entry dialog is still visible. The driver finds
        // that dialog among the top-level widgets and expects the notice attached to it.
        WhenModalShown<TForm_Message>([](TForm_Message *message) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            const auto asking = std::find_if(windows.cbegin(), windows.cend(),
                [](QWidget *w) { return qobject_cast<TEingabeForm *>(w) && w->isVisible(); });
            QVERIFY(asking != windows.cend());
            QCOMPARE(message->windowHandle()->transientParent(), (*asking)->windowHandle());
            QTest::keyClick(message, Qt::Key_Return);
        });
        QCOMPARE(ExecuteTextEntry(QStringLiteral("NAME")), QString());
    }

    void comingBackToTheDialogKeepsTheText()
    {
        QString shown;
        const QString entered = enter(QStringLiteral("PUNKTE"), [&shown](TEingabeForm *dialog) {
            QTest::keyClicks(dialog->edt_name, QStringLiteral("Anna"));
            QEvent away(QEvent::WindowDeactivate);
            // Deactivation and activation sent directly stand for switching to another window and
            // back.
            QApplication::sendEvent(dialog, &away);
            QEvent back(QEvent::WindowActivate);
            QApplication::sendEvent(dialog, &back);
            // The field must still hold Anna after the window comes back.
            shown = dialog->edt_name->text();
            QTest::keyClick(dialog->edt_name, Qt::Key_Return);
        });
        QCOMPARE(shown, QStringLiteral("Anna"));
        QCOMPARE(entered, QStringLiteral("Anna"));
    }

    void driveListOffersTheMountedRootsAndGivesTheChoiceAsItIs()
    {
        // The test needs a system whose mount list includes /.
        const QStringList roots = DriveRoots();
        QVERIFY(!roots.isEmpty());
        QVERIFY(roots.contains(QStringLiteral("/")));
        QStringList offered;
        QPoint listAt;
        const QString entered = enter(QStringLiteral("SELECTFOLDER"), [&](TEingabeForm *dialog) {
            for (int i = 0; i < dialog->drive_combo->count(); ++i)
                offered.append(dialog->drive_combo->itemText(i));
            listAt = dialog->drive_combo->pos();
            // The last root is chosen, so a result equal to the first entry would not pass by
            // chance.
            dialog->drive_combo->setCurrentIndex(int(roots.size()) - 1);
            QTest::keyClick(dialog->drive_combo, Qt::Key_Return);
        });
        QCOMPARE(offered, roots);
        // The same position DriveListPos gives for a 284 x 169 dialog and a 220 x 21 list in the
        // table below.
        QCOMPARE(listAt, QPoint(32, 63));
        QCOMPARE(entered, roots.constLast());
    }

    void driveListSitsCentredAboveTheMiddle_data()
    {
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QSize>("list");
        QTest::addColumn<QPoint>("pos");
        // x = (dialog width - list width) / 2 and y = dialog height / 2 - list height, in integer
        // division: (284 - 220) / 2 = 32, and 169 / 2 = 84, minus 21 gives 63.
        QTest::newRow("the dialog") << QSize(284, 169) << QSize(220, 21) << QPoint(32, 63);
        QTest::newRow("odd sizes round down") << QSize(285, 171) << QSize(220, 21) << QPoint(32, 64);
        // (200 - 221) / 2 = -10.5 is expected as -10, so the division truncates toward zero rather
        // than down; 40 / 2 - 21 = -1.
        QTest::newRow("list wider than the dialog") << QSize(200, 40) << QSize(221, 21) << QPoint(-10, -1);
    }
    void driveListSitsCentredAboveTheMiddle()
    {
        QFETCH(QSize, dialog);
        QFETCH(QSize, list);
        QFETCH(QPoint, pos);
        QCOMPARE(DriveListPos(dialog, list), pos);
    }

    void dialogLayoutAndTranslucency()
    {
        enter(QStringLiteral("PUNKTE"), [](TEingabeForm *dialog) {
            QCOMPARE(dialog->size(), QSize(284, 169));
            QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
            // 200 of 255 is about 0.784 opacity, compared after scaling back to 0 to 255.
            QCOMPARE(qRound(dialog->windowOpacity() * 255), 200);
            QCOMPARE(dialog->edt_name->geometry(), QRect(30, 42, 216, 24));
            QCOMPARE(dialog->btn_ok->geometry(), QRect(32, 82, 75, 25));
            QCOMPARE(dialog->btn_cancel->geometry(), QRect(176, 82, 75, 25));
            QCOMPARE(dialog->lb_1->geometry(), QRect(32, 101, 220, 30));
            // Mapped through any parents, Shader0 starts 2 pixels in from the dialog's top left
            // corner.
            QCOMPARE(dialog->Shader0->mapTo(dialog, QPoint(0, 0)), QPoint(2, 2));
            QTest::keyClick(dialog->edt_name, Qt::Key_Escape);
        });
    }

    void centredOverTheVisibleMainWindowElseOnTheScreen()
    {
        QWidget main;
        main.setGeometry(300, 200, 375, 459);
        SetMainWindow(&main);
        main.show();
        // Exposure is enough here: only the frame geometry is used.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QPoint shownAt;
        const auto noteAndCancel = [&shownAt](TEingabeForm *dialog) {
            shownAt = dialog->pos();
            QTest::keyClick(dialog->edt_name, Qt::Key_Escape);
        };
        enter(QStringLiteral("PUNKTE"), noteAndCancel);
        // The dialog must sit where CentredPos puts it: over the visible main window's frame with
        // true.
        QCOMPARE(shownAt, CentredPos(main.frameGeometry(), QSize(284, 169), true));

        main.hide();
        enter(QStringLiteral("PUNKTE"), noteAndCancel);
        // With the main window hidden, it is placed on the primary screen with false.
        QCOMPARE(shownAt, CentredPos(QGuiApplication::primaryScreen()->geometry(), QSize(284, 169), false));
    }

    void gradientButtonLooksFollowTheMouse()
    {
        // The colours are compared as 0xRRGGBB numbers; the pressed look ends with the colour the
        // resting look starts with.
        QCOMPARE(GradientButtonColors(TGradientButton::Look::Resting).from, 0xA85E33u);
        QCOMPARE(GradientButtonColors(TGradientButton::Look::Hover).from, 0xBE9476u);
        QCOMPARE(GradientButtonColors(TGradientButton::Look::Pressed).to, 0xA85E33u);
        enter(QStringLiteral("PUNKTE"), [](TEingabeForm *dialog) {
            QCOMPARE(dialog->btn_ok->look(), TGradientButton::Look::Resting);
            QTest::mouseMove(dialog->btn_ok, QPoint(10, 10));
            // Polled, since the look may change only after the move has been delivered.
            QTRY_COMPARE(dialog->btn_ok->look(), TGradientButton::Look::Hover);
            QTest::mousePress(dialog->btn_ok, Qt::LeftButton, {}, QPoint(10, 10));
            QCOMPARE(dialog->btn_ok->look(), TGradientButton::Look::Pressed);
            // Released away from the button: no click, and the mouse is still over it.
            QTest::mouseRelease(dialog->btn_ok, Qt::LeftButton, {}, QPoint(10, 60));
            QCOMPARE(dialog->btn_ok->look(), TGradientButton::Look::Hover);
            QEvent leave(QEvent::Leave);
            // A Leave sent directly brings back the resting look.
            QApplication::sendEvent(dialog->btn_ok, &leave);
            QCOMPARE(dialog->btn_ok->look(), TGradientButton::Look::Resting);
            // The release away from the button did not click ok, so the dialog is still open.
            QVERIFY(dialog->isVisible());
            QTest::keyClick(dialog->edt_name, Qt::Key_Escape);
        });
    }

    void draggingMovesTheDialog_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("sizeAllCursor");
        QTest::newRow("right button, cursor unchanged") << int(Qt::RightButton) << false;
        QTest::newRow("left button, size-all cursor") << int(Qt::LeftButton) << true;
    }
    void draggingMovesTheDialog()
    {
        QFETCH(int, button);
        QFETCH(bool, sizeAllCursor);
        enter(QStringLiteral("PUNKTE"), [&](TEingabeForm *dialog) {
            const QPoint start = dialog->pos();
            const QPoint press(20, 10); // on the prompt
            const QPoint delta(-15, 25);
            QTest::mousePress(dialog->lb_hs, Qt::MouseButton(button), {}, press);
            // An override cursor is expected for a left press only, so the right button drags
            // without changing it.
            QCOMPARE(QGuiApplication::overrideCursor() != nullptr, sizeAllCursor);
            QTest::mouseMove(dialog->lb_hs, press + delta);
            // Polled until the dialog has followed the move by exactly delta.
            QTRY_COMPARE(dialog->pos(), start + delta);
            QTest::mouseRelease(dialog->lb_hs, Qt::MouseButton(button), {}, press);
            // The release removes any override cursor, so none stays after the drag.
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
            QVERIFY(dialog->isVisible());
            QTest::keyClick(dialog->edt_name, Qt::Key_Escape);
        });
    }

    // The prompt is dragged in draggingMovesTheDialog.
    void onlyTheBackgroundAndThePromptMoveTheDialog_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("moves");
        const int left = int(Qt::LeftButton);
        const int right = int(Qt::RightButton);
        // The panel background drags with either button, with the same cursor rule as the prompt.
        QTest::newRow("panel background, left") << "Shader0" << QPoint(5, 150) << left << true;
        QTest::newRow("panel background, right") << "Shader0" << QPoint(270, 150) << right << true;
        // lb_1 does not drag with any button, unlike the prompt.
        QTest::newRow("second text line, left") << "lb_1" << QPoint(10, 10) << left << false;
        QTest::newRow("second text line, right") << "lb_1" << QPoint(10, 10) << right << false;
        QTest::newRow("ok button, right") << "btn_ok" << QPoint(10, 10) << right << false;
        QTest::newRow("cancel button, middle") << "btn_cancel" << QPoint(10, 10) << int(Qt::MiddleButton) << false;
    }
    void onlyTheBackgroundAndThePromptMoveTheDialog()
    {
        QFETCH(QString, pressed);
        QFETCH(QPoint, at);
        QFETCH(int, button);
        QFETCH(bool, moves);
        enter(QStringLiteral("PUNKTE"), [&](TEingabeForm *dialog) {
            const std::map<QString, QWidget *> targets = { { "Shader0", dialog->Shader0 }, { "lb_1", dialog->lb_1 },
                { "btn_ok", dialog->btn_ok }, { "btn_cancel", dialog->btn_cancel } };
            QWidget *target = targets.at(pressed);
            // The point must hit the target itself, not a child, or another widget would get the
            // press.
            QCOMPARE(target->childAt(at), nullptr);
            const QPoint start = dialog->pos();
            const QPoint delta(12, -20);
            QTest::mousePress(target, Qt::MouseButton(button), {}, at);
            QCOMPARE(QGuiApplication::overrideCursor() != nullptr, moves && button == int(Qt::LeftButton));
            QTest::mouseMove(target, at + delta);
            if (moves) {
                QTRY_COMPARE(dialog->pos(), start + delta);
            } else {
                // A fixed 50 ms wait gives a wrong move time to happen before it is ruled out.
                QTest::qWait(50);
                QCOMPARE(dialog->pos(), start);
            }
            QTest::mouseRelease(target, Qt::MouseButton(button), {}, at + delta);
            // No override cursor may stay after the release, dragging or not.
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
            QVERIFY(dialog->isVisible());
            QTest::keyClick(dialog->edt_name, Qt::Key_Escape);
        });
    }

    // Qt's own texts follow the language the program installs at its start.
    void theNameFieldMenuSpeaksTheProgramsLanguage_data()
    {
        QTest::addColumn<ProgramLanguage>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("German") << ProgramLanguage::German
                                << QStringList({ QStringLiteral("&Rückgängig"), QStringLiteral("Wieder&herstellen"),
                                       QStringLiteral("&Ausschneiden"), QStringLiteral("&Kopieren"),
                                       QStringLiteral("Einf&ügen"), QStringLiteral("Löschen"),
                                       QStringLiteral("Alles auswählen") });
        QTest::newRow("English") << ProgramLanguage::English
                                 << QStringList({ QStringLiteral("&Undo"), QStringLiteral("&Redo"),
                                        QStringLiteral("Cu&t"), QStringLiteral("&Copy"), QStringLiteral("&Paste"),
                                        QStringLiteral("Delete"), QStringLiteral("Select All") });
    }

    void theNameFieldMenuSpeaksTheProgramsLanguage()
    {
        QFETCH(ProgramLanguage, language);
        QFETCH(QStringList, expected);
        // The test only goes on if the texts for the language were installed.
        QVERIFY(InstallProgramTexts(language));
        QStringList texts;
        enter(QStringLiteral("PUNKTE"), [&texts](TEingabeForm *dialog) {
            // createStandardContextMenu returns a new menu owned by the caller; unique_ptr deletes
            // it.
            const std::unique_ptr<QMenu> menu(dialog->edt_name->createStandardContextMenu());
            for (const QAction *action : menu->actions()) {
                // The text without its shortcut.
                if (!action->isSeparator())
                    texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
            }
            QTest::keyClick(dialog->edt_name, Qt::Key_Escape);
        });
        // Back to the texts as written for whatever runs after.
        InstallProgramTexts(ProgramLanguage::German);
        // Compared only after the German texts are back, because a failing QCOMPARE returns at
        // once and would otherwise leave English installed.
        QCOMPARE(texts, expected);
    }
};

// QTEST_MAIN creates a full QApplication, which the dialogs and their windows need.
QTEST_MAIN(TestEntryDialog)
#include "tst_entrydialog.moc"
