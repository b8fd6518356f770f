#include "components/formcontrols.h"
#include "modaldriver.h"
#include "shell/highscoretable.h"
#include "shell/quaxelform.h"

#include "components/fonts.h"
#include "dialogs/entrydialog.h"
#include "dialogs/messagewindow.h"
#include "mascot/balloon.h"
#include "mascot/vogel.h"
#include "services/highscorefile.h"
#include "services/utility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// What a screen reader reads of the program's windows: the interfaces Qt hands to the
// accessibility bridge. What the bridge announces needs the bridge itself, which the
// offscreen platform lacks: the end-to-end test reads that over the accessibility bus.
namespace {

struct Reading
{
    QAccessible::Role role;
    QString name;
    QString description;
};

Reading ReadingOf(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        return { QAccessible::NoRole, {}, {} };
    return { iface->role(), iface->text(QAccessible::Name), iface->text(QAccessible::Description) };
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterProgramFonts();
        IgnoreOffscreenPlatformWarnings();
    }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_form = std::make_unique<TQuaxelForm>();
        m_form->setHighScoreFile(HighScoreFile(m_dir.filePath("Quaxel.HSC")));
        m_form->LoadHighScore();
    }

    void cleanup() { m_form.reset(); }

    void everyControlIsReadByNameAndRole_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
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
        QAccessibleInterface *client
            = QAccessible::queryAccessibleInterface(m_form->control("LabScore")->parentWidget());
        QVERIFY(client);
        QVERIFY(client->childCount() > 0);
        QStringList unnamed;
        for (int i = 0; i < client->childCount(); ++i) {
            QAccessibleInterface *child = client->child(i);
            QVERIFY(child);
            QCOMPARE(client->indexOfChild(child), i);
            QVERIFY2(!qobject_cast<TFrameShape *>(child->object()), "a frame is read");
            QVERIFY2(child->object() != m_form->control("lb_punkte"), "the scores are read twice");
            if (child->text(QAccessible::Name).trimmed().isEmpty())
                unnamed.append(child->object()->objectName());
        }
        QCOMPARE(unnamed, QStringList());
    }

    void countersAreValuesThatFollowTheGame()
    {
        const auto valueOf = [this](const char *control) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_form->control(control));
            return iface && iface->valueInterface() ? iface->valueInterface()->currentValue().toInt() : -1;
        };
        QCOMPARE(valueOf("LabScore"), 0);
        QCOMPARE(valueOf("LabLine"), 0);
        QCOMPARE(valueOf("lablevel"), 0);

        QuaxelGame &game = m_form->game();
        game.ResetGame();
        QCOMPARE(valueOf("lablevel"), 1);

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
        QTest::newRow("three") << "Bester:\r\nAnna\r\nBen\r\nCleo"
                               << "Punkte:\r\n1200\r\n800\r\n30"
                               << "Bester: Punkte:\nAnna 1200\nBen 800\nCleo 30";
        QTest::newRow("fewer scores than names") << "Bester:\r\nAnna\r\nBen"
                                                 << "Punkte:\r\n1200"
                                                 << "Bester: Punkte:\nAnna 1200\nBen";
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
        QVERIFY(HighScoreFile(m_dir.filePath("Quaxel.HSC")).save(300, QStringLiteral("Anna"))
            == HighScoreFile::SaveResult::Saved);
        m_form->LoadHighScore();
        const QString name = ReadingOf(m_form->control("lb_bester")).name;
        QVERIFY2(name.contains(QLatin1String("Anna 300")), qPrintable(name));
    }

    void aQuestionIsADialogAndANoticeAnAlert_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("defaultButton");
        QTest::newRow("question") << (MessageButton::Yes | MessageButton::No) << "Frage:" << int(QAccessible::Dialog)
                                  << "Frage:"
                                  << "&Ja";
        QTest::newRow("notice") << MessageButton::Close << "" << int(QAccessible::AlertMessage) << ProgramName()
                                << "&Schließen";
    }
    void aQuestionIsADialogAndANoticeAnAlert()
    {
        QFETCH(int, buttons);
        QFETCH(QString, heading);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, defaultButton);
        bool checked = false;
        WhenModalShown<TForm_Message>([&](TForm_Message *window) {
            const Reading reading = ReadingOf(window);
            QCOMPARE(int(reading.role), role);
            QCOMPARE(reading.name, name);
            QCOMPARE(reading.description, QStringLiteral("Spiel beenden?"));
            QStringList defaults;
            for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
                if (button->isVisibleTo(window) && iface->state().defaultButton)
                    defaults.append(button->text());
            }
            QCOMPARE(defaults, QStringList { defaultButton });
            checked = true;
            window->reject();
        });
        ShowMessageWindow(QStringLiteral("Spiel beenden?"), buttons, heading, true);
        QVERIFY(checked);
    }

    void aBalloonIsReadAsATooltipByWhatItSays_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("hint") << ""
                              << "Neues Spiel beginnen"
                              << "Neues Spiel beginnen";
        QTest::newRow("two lines") << ""
                                   << "Bitte\r\nwarten!"
                                   << "Bitte\nwarten!";
        QTest::newRow("with a title") << "Hallo!"
                                      << "Text"
                                      << "Hallo!";
    }
    void aBalloonIsReadAsATooltipByWhatItSays()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, name);
        TBalloon balloon(m_form.get());
        balloon.ShowAt(100, 100, title, text, blnInfo, 2000, blnArrowTopLeft);
        const Reading reading = ReadingOf(&balloon);
        QCOMPARE(reading.role, QAccessible::ToolTip);
        QCOMPARE(reading.name, name);
    }

    void theBirdIsReadByTheProgramsName()
    {
        TForm_Vogel bird;
        QCOMPARE(ReadingOf(&bird).role, QAccessible::Window);
        QCOMPARE(ReadingOf(&bird).name, ProgramName());
    }

    void theNameFieldIsNamedByTheEntrysHeading()
    {
        bool checked = false;
        WhenModalShown<TEingabeForm>([&](TEingabeForm *dialog) {
            QTRY_VERIFY(!dialog->accessibleName().isEmpty()); // once the mode is applied
            auto *field = dialog->findChild<QLineEdit *>();
            QVERIFY(field);
            const Reading reading = ReadingOf(field);
            QCOMPARE(reading.role, QAccessible::EditableText);
            QVERIFY2(reading.name.contains(QLatin1String("Bestenliste")), qPrintable(reading.name));
            QCOMPARE(ReadingOf(dialog).name, reading.name);
            checked = true;
            dialog->reject();
        });
        ExecuteTextEntry(QStringLiteral("PUNKTE"));
        QVERIFY(checked);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TQuaxelForm> m_form;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
