/*
 * Tests what Qt's accessibility layer reports for the game's main form, its message and entry
 * dialogs, the balloon, the bird window and the spoken announcements: roles, names, descriptions,
 * values, relations, focus order and key handling. Each test gets a fresh form from init, bound to
 * a high-score file in a temporary folder that lives as long as the test object, and cleanup
 * destroys the form. Modal windows are examined from callbacks given to WhenModalShown, which run
 * while the modal call is still blocking. ScreenReaderRecorder collects the accessibility events
 * that the voice and the bird send.
 */
#include "components/formcontrols.h"
#include "modaldriver.h"
#include "screenreaderrecorder.h"
#include "shell/highscoretable.h"
#include "shell/quaxelform.h"

#include "components/accessibility.h"
#include "components/fonts.h"
#include "components/statictext.h"
#include "dialogs/entrydialog.h"
#include "dialogs/messagewindow.h"
#include "mascot/balloon.h"
#include "mascot/vogel.h"
#include "services/highscorefile.h"
#include "services/programtexts.h"
#include "services/utility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// What a screen reader reads of the program's windows: the interfaces Qt hands to the
// accessibility bridge. What the bridge announces needs the bridge itself, which the
// offscreen platform lacks: the end-to-end test reads that over the accessibility bus.
namespace {

// The three things every reading test compares for one object.
struct Reading
{
    QAccessible::Role role;
    QString name;
    QString description;
};

// Queries the interface Qt creates for the object. Without one it returns NoRole and empty texts,
// so the comparisons fail instead of dereferencing null.
Reading ReadingOf(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        return { QAccessible::NoRole, {}, {} };
    return { iface->role(), iface->text(QAccessible::Name), iface->text(QAccessible::Description) };
}

} // namespace

// Registers ProgramLanguage as a metatype so it can serve as a QTest column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(ProgramLanguage)

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all slots, so fonts are registered for every form the tests create.
    void initTestCase()
    {
        RegisterProgramFonts();
        IgnoreOffscreenPlatformWarnings();
    }

    // m_dir belongs to the test object, so a list saved by one test is still in Quaxel.HSC when a
    // later test's form loads it.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_form = std::make_unique<TQuaxelForm>();
        m_form->setHighScoreFile(HighScoreFile(m_dir.filePath("Quaxel.HSC")));
        m_form->LoadHighScore();
    }

    // Destroys the form after each slot, so every test starts from a new form and its default
    // focus.
    void cleanup() { m_form.reset(); }

    void everyControlIsReadByNameAndRole_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        // The description defaults to empty; the control's object name doubles as the row name and
        // as the key for control().
        const auto row
            = [](const char *control, QAccessible::Role role, const QString &name, const QString &description = {}) {
                  QTest::newRow(control) << QString::fromLatin1(control) << int(role) << name << description;
              };
        row("btn_neu", QAccessible::Button, "Neues Spiel", "Neues Spiel beginnen");
        row("btn_pause", QAccessible::Button, "Pause", "Spielpause");
        row("btn_gerausch", QAccessible::CheckBox, "Spielgeräusche", "Spielgeräusche ein- oder ausschalten");
        row("bt_ende", QAccessible::Button, "Programmende", "Programmende");
        row("bt_minimize", QAccessible::Button, "Anwendung minimieren", "Anwendung minimieren");
        row("bt_mail", QAccessible::Button, "E-Mail an Autor", "E-Mail an Autor");
        row("bt_download", QAccessible::Button, "Internetupdate", "Internetupdate");
        row("btn_help", QAccessible::Button, "Hilfe", "Hilfe");
        row("i_left", QAccessible::Button, "Nach links");
        row("i_up", QAccessible::Button, "Drehen");
        row("i_right", QAccessible::Button, "Nach rechts");
        row("i_down", QAccessible::Button, "Fallen lassen");
        row("LabScore", QAccessible::StaticText, "Punkte");
        row("LabLine", QAccessible::StaticText, "Linien abgebaut");
        row("lablevel", QAccessible::StaticText, "Level");
        // GameGrid's description follows the game's state; before any game it is "Kein Spiel".
        row("GameGrid", QAccessible::Graphic, "Spielfeld", "Kein Spiel");
        row("PreviewGrid", QAccessible::Graphic, "Vorschau");
        row("labEnd", QAccessible::AlertMessage, "verloren!!!");
        row("lb_vorschau", QAccessible::StaticText, "Vorschau:");
    }
    void everyControlIsReadByNameAndRole()
    {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        // control() looks the widget up by object name; the QVERIFY turns a renamed control into a
        // clear failure.
        QWidget *widget = m_form->control(control);
        QVERIFY(widget);
        const Reading reading = ReadingOf(widget);
        QCOMPARE(int(reading.role), role);
        QCOMPARE(reading.name, name);
        QCOMPARE(reading.description, description);
    }

    void theWindowIsReadByTheProgramsNameAndItsLinksByTheirTargets()
    {
        const Reading window = ReadingOf(m_form.get());
        QCOMPARE(window.role, QAccessible::Window);
        QCOMPARE(window.name, ProgramName()); // never the scrolling title
        const Reading logo = ReadingOf(m_form->control("i_logo"));
        QCOMPARE(logo.role, QAccessible::Link);
        QVERIFY2(logo.name.contains(QLatin1String("https://")), qPrintable(logo.name));
        const Reading header = ReadingOf(m_form->control("lb_kopf"));
        QCOMPARE(header.role, QAccessible::Button);
        QCOMPARE(header.description, QStringLiteral("Informationen zu Quaxel"));
    }

    // The window's frames carry nothing to read, and the scores' column is read with the
    // names; everything else has a name.
    void nothingIsReadWithoutAName()
    {
        // The container of the counters is the client whose children a screen reader walks.
        QAccessibleInterface *client
            = QAccessible::queryAccessibleInterface(m_form->control("LabScore")->parentWidget());
        QVERIFY(client);
        QVERIFY(client->childCount() > 0);
        QStringList unnamed;
        for (int i = 0; i < client->childCount(); ++i) {
            QAccessibleInterface *child = client->child(i);
            QVERIFY(child);
            // child(i) and indexOfChild must agree, or navigation through the children breaks.
            QCOMPARE(client->indexOfChild(child), i);
            QVERIFY2(!qobject_cast<TFrameShape *>(child->object()), "a frame is read");
            QVERIFY2(child->object() != m_form->control("lb_punkte"), "the scores are read twice");
            // Trimmed, so whitespace counts as no name; names are collected so one failure lists
            // every unnamed child.
            if (child->text(QAccessible::Name).trimmed().isEmpty())
                unnamed.append(child->object()->objectName());
        }
        QCOMPARE(unnamed, QStringList());
    }

    void countersAreValuesThatFollowTheGame()
    {
        const auto valueOf = [this](const char *control) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_form->control(control));
            // −1 marks a missing interface or value interface, distinct from a real counter value
            // of 0.
            return iface && iface->valueInterface() ? iface->valueInterface()->currentValue().toInt() : -1;
        };
        QCOMPARE(valueOf("LabScore"), 0);
        QCOMPARE(valueOf("LabLine"), 0);
        QCOMPARE(valueOf("lablevel"), 0);

        QuaxelGame &game = m_form->game();
        game.ResetGame();
        // ResetGame starts a game at level 1, and the value interface follows at once.
        QCOMPARE(valueOf("lablevel"), 1);

        // A full bottom row with the piece at the top: the landing clears that one line, which
        // here gives 10 points and one line.
        for (int col = 0; col < FieldCols; ++col)
            game.state().Board(FieldRows - 1, col) = 1;
        game.state().PieceY = 0;
        game.HandleLanding();
        QCOMPARE(valueOf("LabScore"), 10);
        QCOMPARE(valueOf("LabLine"), 1);
    }

    void theFieldSaysWhatTheGameIsDoing()
    {
        QWidget *field = m_form->control("GameGrid");
        QuaxelGame &game = m_form->game();
        QCOMPARE(ReadingOf(field).description, QStringLiteral("Kein Spiel"));
        game.ResetGame();
        QCOMPARE(ReadingOf(field).description, QStringLiteral("Spiel läuft"));
        bool readInThePause = false;
        // btn_pauseClick blocks until the pause ends, so this zero timer fires inside the pause's
        // loop, reads the description and ends the pause; without it the slot would hang.
        QTimer::singleShot(0, this, [&] {
            readInThePause = ReadingOf(field).description == QLatin1String("Spielpause");
            game.btn_pauseClick();
        });
        game.btn_pauseClick(); // returns when the pause ends
        QVERIFY(readInThePause);
        QCOMPARE(ReadingOf(field).description, QStringLiteral("Spiel läuft"));
    }

    void theSoundSwitchIsCheckedWhileTheSoundsAreOn()
    {
        auto *sound = qobject_cast<QAbstractButton *>(m_form->control("btn_gerausch"));
        QVERIFY(sound);
        QuaxelGame &game = m_form->game();
        // Two clicks check both directions, on to off and off to on.
        for (int i = 0; i < 2; ++i) {
            sound->click();
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(sound);
            QCOMPARE(bool(iface->state().checked), game.state().SoundOn);
        }
    }

    void theHighScoreListIsReadNameBesideScore_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("scores");
        QTest::addColumn<QString>("reading");
        // Both lists are CRLF lines headed by a title; the reading pairs them line by line with a
        // space and joins the pairs with LF.
        QTest::newRow("three") << "Bester:\r\nAnna\r\nBen\r\nCleo"
                               << "Punkte:\r\n1200\r\n800\r\n30"
                               << "Bester: Punkte:\nAnna 1200\nBen 800\nCleo 30";
        // A name without a score is read alone.
        QTest::newRow("fewer scores than names") << "Bester:\r\nAnna\r\nBen"
                                                 << "Punkte:\r\n1200"
                                                 << "Bester: Punkte:\nAnna 1200\nBen";
        // A line empty in both lists is dropped.
        QTest::newRow("empty lines left out") << "Bester:\r\n\r\nBen"
                                              << "Punkte:\r\n\r\n800"
                                              << "Bester: Punkte:\nBen 800";
    }
    void theHighScoreListIsReadNameBesideScore()
    {
        QFETCH(QString, names);
        QFETCH(QString, scores);
        QFETCH(QString, reading);
        QCOMPARE(HighScoreReading(names, scores), reading);
    }

    void theListOnTheWindowIsReadWhole()
    {
        // Saving through HighScoreFile and reloading puts the entry on the window's label.
        QVERIFY(HighScoreFile(m_dir.filePath("Quaxel.HSC")).save(300, QStringLiteral("Anna"))
            == HighScoreFile::SaveResult::Saved);
        m_form->LoadHighScore();
        const QString name = ReadingOf(m_form->control("lb_bester")).name;
        QVERIFY2(name.contains(QLatin1String("Anna 300")), qPrintable(name));
    }

    // The window by its heading and its text as its description, once: the text field is
    // named by the text without the heading and marked as the window's label, which a
    // screen reader does not read again as loose text. The default button is marked,
    // named so and holds the focus; Tab reaches the other one, whose Return answers for it.
    void aQuestionIsADialogAndANoticeAnAlert_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("focusOrder"); // from the start, Tab after Tab
        QTest::addColumn<bool>("answerAfterTab"); // Return on the button Tab moved to
        // The first focusOrder entry is the default button with the initial focus; answerAfterTab
        // is the answer from Return after the last Tab. Here one Tab reaches Nein, so false.
        QTest::newRow("question") << (MessageButton::Yes | MessageButton::No) << "Frage:" << int(QAccessible::Dialog)
                                  << "Frage:" << QStringList { "&Ja", "&Nein" } << false;
        // A second Tab wraps back to Ja, so true.
        QTest::newRow("question, round again")
            << (MessageButton::Yes | MessageButton::No) << "Frage:" << int(QAccessible::Dialog)
            << "Frage:" << QStringList { "&Ja", "&Nein", "&Ja" } << true;
        // With no heading the window takes the program's name; its only button keeps the focus
        // through Tab.
        QTest::newRow("notice") << MessageButton::Close << "" << int(QAccessible::AlertMessage) << ProgramName()
                                << QStringList { "&Schließen", "&Schließen" } << true;
    }
    void aQuestionIsADialogAndANoticeAnAlert()
    {
        QFETCH(int, buttons);
        QFETCH(QString, heading);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QStringList, focusOrder);
        QFETCH(bool, answerAfterTab);
        bool checked = false;
        // The callback runs while ShowMessageWindow still blocks; checked shows afterwards that it
        // got past every check.
        WhenModalShown<TForm_Message>([&](TForm_Message *window) {
            const Reading reading = ReadingOf(window);
            QCOMPARE(int(reading.role), role);
            QCOMPARE(reading.name, name);
            QCOMPARE(reading.description, QStringLiteral("Spiel beenden?"));
            QAccessibleInterface *text = QAccessible::queryAccessibleInterface(window->StaticText1);
            QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Spiel beenden?"));
            // The text labels the window, so a screen reader does not read it again as loose text.
            const auto labelled = text->relations(QAccessible::Labelled);
            QCOMPARE(labelled.size(), 1);
            QCOMPARE(labelled.first().first->object(), window);

            QStringList defaults;
            for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
                // Buttons not shown for this set of buttons are skipped.
                if (!button->isVisibleTo(window))
                    continue;
                const bool isDefault = iface->state().defaultButton;
                if (isDefault)
                    defaults.append(button->text());
                // Only the default button carries the description Standard; the others have none.
                QCOMPARE(iface->text(QAccessible::Description), isDefault ? QStringLiteral("Standard") : QString());
            }
            QCOMPARE(defaults, QStringList { focusOrder.first() });

            // The window's own focus, whether or not the platform has activated it yet.
            QStringList focused;
            for (int i = 0; i < focusOrder.size(); ++i) {
                // Tab goes to the window's own focus widget, which works before the platform has
                // activated the window.
                if (i > 0)
                    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
                auto *button = qobject_cast<QAbstractButton *>(window->focusWidget());
                focused << (button ? button->text() : QStringLiteral("(no button)"));
            }
            QCOMPARE(focused, focusOrder);
            checked = true;
            // Return presses the focused button and closes the window, letting ShowMessageWindow
            // return.
            QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        });
        const bool answer = ShowMessageWindow(QStringLiteral("Spiel beenden?"), buttons, heading, true);
        QVERIFY(checked);
        // Return pressed the button with the focus; the start plus one Tab per further entry.
        QCOMPARE(answer, answerAfterTab);
    }

    void aBalloonIsReadAsATooltipByWhatItSays_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("hint") << ""
                              << "Neues Spiel beginnen"
                              << "Neues Spiel beginnen";
        // CRLF in the text becomes a plain LF in the name.
        QTest::newRow("two lines") << ""
                                   << "Bitte\r\nwarten!"
                                   << "Bitte\nwarten!";
        // With a title, the name is the title alone.
        QTest::newRow("with a title") << "Hallo!"
                                      << "Text"
                                      << "Hallo!";
    }
    void aBalloonIsReadAsATooltipByWhatItSays()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, name);
        // Parented to the form, and destroyed at the end of the slot.
        TBalloon balloon(m_form.get());
        balloon.ShowAt(100, 100, title, text, blnInfo, 2000, blnArrowTopLeft);
        const Reading reading = ReadingOf(&balloon);
        QCOMPARE(reading.role, QAccessible::ToolTip);
        QCOMPARE(reading.name, name);
    }

    // Not a second window of the program's name, and nothing a screen reader announces
    // itself: a group, with each text the bird says in a notification of its own.
    void theBirdIsAGroupThatSaysItsWords()
    {
        // true sets up the recorder as with a listening screen reader, as in the test where the
        // window speaks; nothingIsSaidWhileNoScreenReaderListens passes false.
        const ScreenReaderRecorder reader(true);
        TForm_Vogel bird;
        QCOMPARE(ReadingOf(&bird).role, QAccessible::Grouping);
        QCOMPARE(ReadingOf(&bird).name, ProgramName());
        bird.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bird));
        // Clears the events from showing the bird, so only those from SayText are counted.
        ScreenReaderRecorder::events().clear();
        // Two texts in a row: each shows with its own, which it keeps.
        bird.SayText(QStringLiteral("Hallo"), false);
        bird.SayText(QStringLiteral("Bitte\r\nwarten!"), false);
        QStringList shown;
        for (const ScreenReaderRecorder::Event &e : ScreenReaderRecorder::events())
            if (e.type == QAccessible::ObjectShow && qobject_cast<TSpokenText *>(e.object))
                shown << e.name;
        // One ObjectShow per text, in order, with CRLF turned into LF.
        QCOMPARE(shown, (QStringList { "Hallo", "Bitte\nwarten!" }));
        QStringList kept;
        // Each text keeps its own TSpokenText; const_cast because ReadingOf takes a non-const
        // object.
        for (const TSpokenText *words : bird.findChildren<TSpokenText *>())
            kept << ReadingOf(const_cast<TSpokenText *>(words)).name;
        QCOMPARE(kept, (QStringList { "Hallo", "Bitte\nwarten!" }));
    }

    void theNameFieldIsNamedByTheEntrysHeading()
    {
        bool checked = false;
        WhenModalShown<TEingabeForm>([&](TEingabeForm *dialog) {
            // Polls, since the dialog gets its name only after it has been shown.
            QTRY_VERIFY(!dialog->accessibleName().isEmpty()); // once the mode is applied
            auto *field = dialog->findChild<QLineEdit *>();
            QVERIFY(field);
            const Reading reading = ReadingOf(field);
            QCOMPARE(reading.role, QAccessible::EditableText);
            QVERIFY2(reading.name.contains(QLatin1String("Bestenliste")), qPrintable(reading.name));
            // Dialog and field share one name, so the heading is read once.
            QCOMPARE(ReadingOf(dialog).name, reading.name);
            checked = true;
            // Rejecting closes the entry, so ExecuteTextEntry returns.
            dialog->reject();
        });
        ExecuteTextEntry(QStringLiteral("PUNKTE"));
        QVERIFY(checked);
    }

    // Tab from the field through the game's buttons and arrows, the left side, the logo
    // and the line beside it, and round again; Shift+Tab the other way. The focus shows
    // once it came with the keyboard.
    void tabMovesThroughTheControlsInOrder()
    {
        const QStringList order { "GameGrid", "btn_neu", "btn_gerausch", "btn_pause", "i_left", "i_up", "i_right",
            "i_down", "bt_ende", "bt_minimize", "bt_mail", "bt_download", "btn_help", "i_logo", "lb_kopf" };
        showForm();
        // Opening puts the focus on the field, but no focus frame shows until the keyboard moves
        // it.
        QCOMPARE(focusName(), QStringLiteral("GameGrid")); // the window's first stop when it opens
        QVERIFY(!ShowsKeyboardFocus(QApplication::focusWidget()));
        QStringList forward;
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << focusName();
        }
        // As many Tabs as stops wrap round: the list starts one stop on and ends back at GameGrid.
        QCOMPARE(forward, order.mid(1) + order.mid(0, 1));
        QVERIFY(ShowsKeyboardFocus(QApplication::focusWidget()));
        QStringList backward;
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << focusName();
        }
        // From GameGrid, Shift+Tab goes to lb_kopf first and ends at GameGrid again, so the list
        // is the order reversed.
        QStringList reversed(order.rbegin(), order.rend());
        QCOMPARE(backward, reversed);
    }

    // The game's keys act wherever the focus stands; Space and Return press the focused
    // control.
    void theGamesKeysWorkWhereverTheFocusStands_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("columnChange");
        QTest::addColumn<bool>("soundSwitched");
        // On each of these controls Left moves the piece −1, 6 moves it +1 and G switches the
        // sound without moving it.
        for (const char *control : { "GameGrid", "btn_neu", "btn_pause", "i_up", "bt_ende", "lb_kopf" }) {
            QTest::addRow("left on %s", control) << control << int(Qt::Key_Left) << -1 << false;
            QTest::addRow("6 on %s", control) << control << int(Qt::Key_6) << 1 << false;
            QTest::addRow("G on %s", control) << control << int(Qt::Key_G) << 0 << true;
        }
        // Space and Return act on the focused control: they switch the sound or press an arrow.
        QTest::newRow("space on the sound switch") << "btn_gerausch" << int(Qt::Key_Space) << 0 << true;
        QTest::newRow("return on the right arrow") << "i_right" << int(Qt::Key_Return) << 1 << false;
        QTest::newRow("space on the left arrow") << "i_left" << int(Qt::Key_Space) << -1 << false;
    }
    void theGamesKeysWorkWhereverTheFocusStands()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, columnChange);
        QFETCH(bool, soundSwitched);
        showForm();
        QuaxelGame &game = m_form->game();
        game.ResetGame();
        const int column = game.state().PieceX;
        const bool sound = game.state().SoundOn;
        QWidget *target = m_form->control(focus);
        QVERIFY(target);
        // TabFocusReason sets the focus as the keyboard would.
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(game.state().PieceX, column + columnChange);
        QCOMPARE(game.state().SoundOn != sound, soundSwitched);
        QCOMPARE(QApplication::focusWidget(), target); // arrows do not move the focus
    }

    // While a screen reader listens, the window's voice says what changed, once, in the
    // program's language, and says it with the language; while none listens, nothing.
    void theWindowSaysWhatChangedInItsLanguage_data()
    {
        QTest::addColumn<ProgramLanguage>("language");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QString>("code");
        // Expected announcements in key order (new game, after Left, after H, after G) and the
        // language code of the text attributes.
        QTest::newRow("German") << ProgramLanguage::German
                                << QStringList { "Neues Spiel. Balken, Spalte 6, Reihe 1", "Spalte 5, Reihe 1",
                                       "Höhen 0 0 0 0 0 0 0 0 0 0", "Geräusche an" }
                                << "de";
        QTest::newRow("English") << ProgramLanguage::English
                                 << QStringList { "New game. Bar, column 6, row 1", "column 5, row 1",
                                        "Heights 0 0 0 0 0 0 0 0 0 0", "Sounds on" }
                                 << "en";
    }
    void theWindowSaysWhatChangedInItsLanguage()
    {
        QFETCH(ProgramLanguage, language);
        QFETCH(QStringList, heard);
        QFETCH(QString, code);
        // Installed before the new form is made, since the form takes its texts when it is
        // constructed.
        InstallProgramTexts(language);
        m_form = std::make_unique<TQuaxelForm>(); // its texts in the language
        showForm();
        const ScreenReaderRecorder reader(true);
        auto *voice = m_form->findChild<TSpeaker *>();
        QVERIFY(voice);
        QuaxelGame &game = m_form->game();
        // A fixed piece kind and turn make the first announcement's piece and position
        // predictable.
        game.state().PieceKind = 0;
        game.state().PieceTurn = 0;
        QStringList told;
        const auto said = [&] {
            const QList<ScreenReaderRecorder::Event> events = ScreenReaderRecorder::events();
            ScreenReaderRecorder::events().clear();
            for (const ScreenReaderRecorder::Event &e : events)
                if (qobject_cast<TSpokenText *>(e.object) && e.type == QAccessible::ObjectShow)
                    told << e.name;
        };
        game.ResetGame();
        ++game.state().PiecesBegun; // as the loop's first piece
        // The first key after the new game makes the window announce it.
        QTest::keyClick(m_form.get(), Qt::Key_X); // a key without a meaning: the window looks
        said();
        // Left moves the piece from column 6 to column 5.
        QTest::keyClick(m_form.get(), Qt::Key_Left);
        said();
        QTest::keyClick(m_form.get(), Qt::Key_X); // nothing changed: nothing said
        said();
        // H gives the column heights; G switches the sounds on.
        QTest::keyClick(m_form.get(), Qt::Key_H);
        said();
        QTest::keyClick(m_form.get(), Qt::Key_G);
        said();
        // German comes back before the comparison, which could end the slot early and leave later
        // tests in English.
        InstallProgramTexts(ProgramLanguage::German);
        QCOMPARE(told, heard);

        // Each text in the next notification: none renamed while a reader may still read it.
        QCOMPARE(voice->findChildren<TSpokenText *>().size(), 8);
        // Eight TSpokenText children exist, but only four hold a text; the empty ones are left
        // out.
        QStringList kept;
        for (const TSpokenText *line : voice->findChildren<TSpokenText *>())
            if (!line->text().isEmpty())
                kept << line->text();
        QCOMPARE(kept, heard);
        // The last line is a Notification whose name and text both equal the last announcement.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(voice->lastLine());
        QCOMPARE(iface->role(), QAccessible::Notification);
        QCOMPARE(iface->text(QAccessible::Name), heard.last());
        QVERIFY(iface->textInterface());
        QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()), heard.last());
        int start = -1, end = -1;
        // The attributes are read with the row's language installed; German is restored before the
        // comparison can end the slot.
        InstallProgramTexts(language);
        const QString attributes = iface->textInterface()->attributes(0, &start, &end);
        InstallProgramTexts(ProgramLanguage::German);
        QCOMPARE(attributes, QStringLiteral("language:%1;").arg(code));
        // The language attribute covers the whole announcement.
        QCOMPARE(end - start, int(heard.last().size()));
    }

    void nothingIsSaidWhileNoScreenReaderListens()
    {
        showForm();
        const ScreenReaderRecorder reader(false);
        auto *voice = m_form->findChild<TSpeaker *>();
        QVERIFY(voice);
        QuaxelGame &game = m_form->game();
        game.ResetGame();
        ++game.state().PiecesBegun;
        for (Qt::Key key : { Qt::Key_X, Qt::Key_Left, Qt::Key_H, Qt::Key_G })
            QTest::keyClick(m_form.get(), key);
        // Without a listener the voice holds no text and every line stays hidden.
        QCOMPARE(voice->text(), QString());
        for (const TSpokenText *line : voice->findChildren<TSpokenText *>())
            QVERIFY(line->isHidden());
    }

private:
    // Shows the form and waits until it is active, so key clicks and the focus reach it.
    void showForm()
    {
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    static QString focusName()
    {
        const QWidget *w = QApplication::focusWidget();
        // "(none)" stands in the focus list when no widget has the focus.
        return w ? w->objectName() : QStringLiteral("(none)");
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TQuaxelForm> m_form;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
