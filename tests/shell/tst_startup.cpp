#include "core/startupchecks.h"
#include "environmentvalue.h"
#include "shell/hintballoonwatcher.h"
#include "shell/singleinstance.h"
#include "shell/startup.h"

#include "dialogs/dialogcalls.h"

#include "mascot/balloon.h"
#include "mascot/vogel.h"
#include "services/foreground.h"
#include "services/systeminfo.h"
#include "services/utility.h"
#include "services/waits.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <utility>

Q_DECLARE_METATYPE(StartupFacts)

namespace {

const StartupFacts GoodSystem { true, false, 96, QSize(1024, 768) };

QList<TForm_Vogel *> Birds()
{
    QList<TForm_Vogel *> birds;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *bird = qobject_cast<TForm_Vogel *>(w))
            birds.append(bird);
    return birds;
}

QList<TBalloon *> VisibleBalloons()
{
    QList<TBalloon *> shown = OpenBalloons();
    shown.removeIf([](TBalloon *balloon) { return !balloon->isVisible(); });
    return shown;
}

// What start-up had done when it created the main window.
struct AtCreation
{
    bool called = false;
    qint64 elapsedMs = 0;
    QRect bird;
    QPoint pointer;
    QStringList balloonTexts;
};

// Counts the showings of a window and the birds at the first.
class ShowWatch : public QObject
{
public:
    int shown = 0;
    qsizetype birdsAtShow = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && shown++ == 0)
            birdsAtShow = Birds().size();
        return QObject::eventFilter(watched, event);
    }
};

// A main window with a hinted button that, while it closes, runs what a test gives it
// (what may happen during the fade-out: the pointer entering a control, a later start).
class ClosingWindow : public QWidget
{
public:
    ClosingWindow()
    {
        logo = new QLabel(this);
        button = new QPushButton(this);
        button->setProperty("hint", QStringLiteral("Anwendung minimieren"));
    }

    QLabel *logo = nullptr;
    QPushButton *button = nullptr;
    std::function<void()> whileClosing;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (whileClosing)
            whileClosing();
        QWidget::closeEvent(event);
    }
};

// Counts the balloons shown once it is armed.
class BalloonShowCounter : public QObject
{
public:
    BalloonShowCounter() { qApp->installEventFilter(this); }
    bool armed = false;
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (armed && event->type() == QEvent::Show && qobject_cast<TBalloon *>(watched))
            ++shown;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_folder.isValid()); }
    void cleanup() { QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0); }

    void aFailedCheckShowsOnlyItsRefusal_data()
    {
        QTest::addColumn<StartupFacts>("facts");
        QTest::addColumn<QString>("message");
        QTest::newRow("120 dpi") << StartupFacts { true, false, 120, QSize(1024, 768) }
                                 << RefusalMessage(StartupRefusal({ true, false, 120, QSize(1024, 768) }));
        QTest::newRow("1024 x 576") << StartupFacts { true, false, 96, QSize(1024, 576) }
                                    << QStringLiteral(
                                           "Programm wird nicht ausgeführt.\r\n\r\n"
                                           "Sie benötigen eine Bildschirmauflösung \r\n"
                                           "von mindestens 800 x 600 Bildpunkten!\r\n"
                                           "Bitte ändern Sie diese in den Einstellungen der Systemsteuerung!");
    }

    void aFailedCheckShowsOnlyItsRefusal()
    {
        QFETCH(StartupFacts, facts);
        QFETCH(QString, message);
        QStringList shown;
        bool created = false;
        ProgramStart::Setup setup = testSetup();
        setup.facts = [facts] { return facts; };
        setup.showRefusal = [&shown](const QString &text) {
            shown.append(text);
            QVERIFY(Birds().isEmpty());
        };
        setup.createMainWindow = [&created] {
            created = true;
            return std::make_unique<QWidget>();
        };
        ProgramStart start(setup);

        QCOMPARE(start.run(), 0);

        QCOMPARE(start.outcome(), ProgramStart::Outcome::Refused);
        QCOMPARE(shown, QStringList { message });
        QVERIFY(!created);
        QVERIFY(SingleInstance(QStringLiteral("TQuaxelForm"), m_folder.path()).isFirst());
    }

    void x11IsAskedForUnlessThePlatformIsChosen_data()
    {
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("asked");
        // Also on a Wayland session, where only WAYLAND_DISPLAY is set: XWayland first.
        QTest::newRow("nothing chosen") << QByteArray() << QByteArray("xcb;wayland");
        QTest::newRow("wayland chosen") << QByteArray("wayland") << QByteArray("wayland");
        QTest::newRow("offscreen chosen") << QByteArray("offscreen") << QByteArray("offscreen");
    }

    void x11IsAskedForUnlessThePlatformIsChosen()
    {
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, asked);
        // The application object has read the variable already; changing it is harmless.
        const QByteArray before = qgetenv("QT_QPA_PLATFORM");
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        qunsetenv("DISPLAY");
        qputenv("WAYLAND_DISPLAY", "wayland-0");
        if (chosen.isEmpty())
            qunsetenv("QT_QPA_PLATFORM");
        else
            qputenv("QT_QPA_PLATFORM", chosen);

        PreferX11Platform();
        const QByteArray result = qgetenv("QT_QPA_PLATFORM");

        qputenv("QT_QPA_PLATFORM", before);
        for (const auto &[name, value] :
            { std::pair { "DISPLAY", display }, std::pair { "WAYLAND_DISPLAY", wayland } }) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        QCOMPARE(result, asked);
    }

    void theRefusalBoxIsPlain()
    {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::Critical;
        QList<QAbstractButton *> buttons;
        QMessageBox::StandardButtons standard;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->buttons();
            standard = box->standardButtons();
            box->button(QMessageBox::Ok)->click();
        });
        poll.start(10);

        ShowRefusalBox(RefusalMessage(QStringLiteral("erste Zeile\r\nzweite Zeile")));

        QCOMPARE(title, ProgramName());
        QCOMPARE(text, QStringLiteral("Programm wird nicht ausgeführt.\n\nerste Zeile\nzweite Zeile"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(standard, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void theBirdGreetsInTheMiddleWhileTheMainWindowIsBuilt()
    {
        AtCreation seen;
        QElapsedTimer clock;
        ProgramStart::Setup setup = testSetup();
        setup.greetingMs = 2000;
        setup.createMainWindow = [&] {
            seen.called = true;
            seen.elapsedMs = clock.elapsed();
            const QList<TForm_Vogel *> birds = Birds();
            if (birds.size() == 1 && birds[0]->isVisible())
                seen.bird = birds[0]->frameGeometry();
            seen.pointer = QCursor::pos();
            for (TBalloon *balloon : VisibleBalloons())
                seen.balloonTexts.append(balloon->TextLabel->text());
            return closingSoon();
        };
        ProgramStart start(setup);
        clock.start();

        QCOMPARE(start.run(), 0);

        QCOMPARE(start.outcome(), ProgramStart::Outcome::Ran);
        QVERIFY(seen.called);
        QVERIFY2(seen.elapsedMs >= 2000, qPrintable(QString::number(seen.elapsedMs)));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint centre(screen.width() / 2, screen.height() / 2);
        QCOMPARE(seen.pointer, centre);
        QCOMPARE(seen.bird.size(), QSize(TForm_Vogel::FormWidth, TForm_Vogel::FormHeight));
        QCOMPARE(seen.bird.topLeft(),
            QPoint((screen.width() - TForm_Vogel::FormWidth) / 2, (screen.height() - TForm_Vogel::FormHeight) / 2));
        // The balloon shows the lines of the text, one below the other.
        QString greeting = SystemSummary() + QStringLiteral("\r\nBitte warten!");
        greeting.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(seen.balloonTexts, QStringList { greeting });
        QVERIFY(Birds().isEmpty());
    }

    void theMainWindowIsShownAfterTheBirdHasGone()
    {
        ShowWatch watch;
        ProgramStart::Setup setup = testSetup();
        setup.createMainWindow = [&watch] {
            auto window = closingSoon();
            window->installEventFilter(&watch);
            return window;
        };
        ProgramStart start(setup);
        QCOMPARE(start.run(), 0);
        QCOMPARE(watch.shown, 1);
        QCOMPARE(watch.birdsAtShow, 0);
    }

    void aFailingMainWindowTakesTheBirdAwayAndReleasesTheLock()
    {
        QPointer<TForm_Vogel> bird;
        bool sawBird = false;
        ProgramStart::Setup setup = testSetup();
        setup.createMainWindow = [&]() -> std::unique_ptr<QWidget> {
            const QList<TForm_Vogel *> birds = Birds();
            sawBird = birds.size() == 1;
            if (sawBird)
                bird = birds.first();
            throw std::runtime_error("no main window");
        };
        ProgramStart start(setup);

        QTest::ignoreMessage(QtCriticalMsg, "Quaxel could not start: no main window");
        QCOMPARE(start.run(), 1);

        QCOMPARE(start.outcome(), ProgramStart::Outcome::Failed);
        QVERIFY(sawBird);
        QVERIFY(bird.isNull());
        QVERIFY(VisibleBalloons().isEmpty());
        QVERIFY(SingleInstance(QStringLiteral("TQuaxelForm"), m_folder.path()).isFirst());
    }

    void aLaterStartWhileTheBirdGreetsChangesNothing()
    {
        ProgramStart::Outcome later = ProgramStart::Outcome::NotRun;
        QRect birdBefore, birdAfter;
        ProgramStart::Setup setup = testSetup();
        setup.greetingMs = 600;
        setup.createMainWindow = [&] {
            if (!Birds().isEmpty())
                birdAfter = Birds().first()->frameGeometry();
            return closingSoon();
        };
        // Runs inside the greeting's wait: a second start of the program.
        QTimer::singleShot(150, this, [&] {
            if (!Birds().isEmpty())
                birdBefore = Birds().first()->frameGeometry();
            ProgramStart second(testSetup());
            second.run();
            later = second.outcome();
        });
        ProgramStart start(setup);

        QCOMPARE(start.run(), 0);

        QCOMPARE(later, ProgramStart::Outcome::SecondStart);
        QCOMPARE(start.outcome(), ProgramStart::Outcome::Ran);
        QVERIFY(!birdBefore.isEmpty());
        QCOMPARE(birdAfter, birdBefore);
    }

    void aLaterStartBringsTheMinimisedMainWindowBack()
    {
        bool restored = false;
        bool active = false;
        ProgramStart::Setup setup = testSetup();
        setup.createMainWindow = [&] {
            auto window = std::make_unique<QWidget>();
            QWidget *w = window.get();
            QTimer::singleShot(300, w, [&, w] {
                w->showMinimized();
                QVERIFY(w->isMinimized());
                ProgramStart second(testSetup());
                second.run();
                QCOMPARE(second.outcome(), ProgramStart::Outcome::SecondStart);
                // The request arrives through the first instance's event loop.
                QTRY_VERIFY_WITH_TIMEOUT(!w->isMinimized() && w->isActiveWindow(), 5000);
                restored = !w->isMinimized();
                active = w->isActiveWindow();
                w->close();
            });
            return window;
        };
        ProgramStart start(setup);

        QCOMPARE(start.run(), 0);

        QVERIFY(restored);
        QVERIFY(active);
    }

    // A later start without a launcher's token (from a terminal) may not take the front
    // on Wayland: the desktop refuses to bring the game forward. The running game then
    // asks the desktop for the player's attention to the window that was to come (the
    // message in front of the main window, where one is open), so that the player learns
    // it runs; a window that came forward asks for nothing.
    void aLaterStartTheDesktopRefusesAsksForAttention_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("message");
        QTest::newRow("brought forward") << false << false;
        QTest::newRow("refused") << true << false;
        QTest::newRow("refused while a message is open") << true << true;
    }
    void aLaterStartTheDesktopRefusesAsksForAttention()
    {
        QFETCH(bool, refused);
        QFETCH(bool, message);
        const EnvironmentValue noToken("XDG_ACTIVATION_TOKEN", QByteArray());
        const EnvironmentValue noStartupId("DESKTOP_STARTUP_ID", QByteArray());
        QList<QByteArray> tokens;
        QList<QWidget *> asked;
        QWidget *expected = nullptr;
        ProgramStart::Setup setup = testSetup();
        setup.bringForward = [&](QWidget *window, const QByteArray &token) {
            tokens.append(token);
            return !refused && ForceForegroundWindow(window, token);
        };
        setup.askForAttention = [&](QWidget *window) { asked.append(window); };
        setup.createMainWindow = [&] {
            auto window = std::make_unique<QWidget>();
            QWidget *w = window.get();
            QTimer::singleShot(200, w, [&, w] {
                if (!message) {
                    expected = w;
                    laterStart();
                    QTRY_COMPARE(tokens.size(), 1);
                } else {
                    QTimer::singleShot(100, w, [&] {
                        expected = QApplication::activeModalWidget();
                        laterStart();
                        QTRY_COMPARE(tokens.size(), 1);
                        QApplication::activeModalWidget()->close();
                    });
                    InfoMessage(QStringLiteral("Es ist Spielpause."));
                }
                w->close();
            });
            return window;
        };
        ProgramStart start(setup);

        QCOMPARE(start.run(), 0);

        QCOMPARE(tokens, QList<QByteArray> { QByteArray() });
        QVERIFY(expected);
        QCOMPARE(asked, refused ? QList<QWidget *> { expected } : QList<QWidget *>());
    }

    // Closing the main window ends the program, and no hint opens while it fades out,
    // even when the pointer enters a control that has one. (A balloon left open cannot
    // hold the program: Qt lets no tool window keep it running.)
    void aClosedMainWindowEndsTheProgramWithoutAHint()
    {
        BalloonShowCounter balloons;
        ProgramStart::Setup setup = testSetup();
        setup.createMainWindow = [&] {
            auto window = std::make_unique<ClosingWindow>();
            ClosingWindow *w = window.get();
            new HintBalloonWatcher(w->logo, w);
            w->whileClosing = [&balloons, w] {
                balloons.armed = true;
                QEvent enter(QEvent::Enter);
                QCoreApplication::sendEvent(w->button, &enter);
            };
            QTimer::singleShot(200, w, [w] { w->close(); });
            return window;
        };
        ProgramStart start(setup);
        // Should the program linger, this ends the loop with another code.
        QTimer lingering;
        lingering.setSingleShot(true);
        connect(&lingering, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        lingering.start(5000);

        const int code = start.run();
        lingering.stop();

        QCOMPARE(code, 0);
        QCOMPARE(balloons.shown, 0);
    }

    // A later start may come at any moment; it brings the window forward (or the message
    // in front of it), or changes nothing, and never breaks the first instance. (Whether
    // the message or the main window comes to the front shows only on a real desktop:
    // the end-to-end test of later starts opens the help and the question for that.)
    void aLaterStartAtAnyMoment_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("a message is open, the window minimised") << QStringLiteral("message") << true;
        QTest::newRow("a wait runs, the window minimised") << QStringLiteral("wait") << true;
        QTest::newRow("the window closes") << QStringLiteral("closing") << false;
    }

    void aLaterStartAtAnyMoment()
    {
        QFETCH(QString, moment);
        QFETCH(bool, minimised);
        bool messageCameForward = false;
        bool restored = false;
        bool stayedClosed = false;
        ProgramStart::Setup setup = testSetup();
        setup.createMainWindow = [&] {
            auto window = std::make_unique<ClosingWindow>();
            ClosingWindow *w = window.get();
            if (moment == QLatin1String("closing")) {
                w->whileClosing = [this] { laterStart(); };
                QTimer::singleShot(200, w, [&, w] {
                    w->close();
                    WaitMs(300); // the request is handled meanwhile
                    stayedClosed = !w->isVisible();
                });
                return window;
            }
            QTimer::singleShot(200, w, [&, w] {
                if (minimised)
                    w->showMinimized();
                if (moment == QLatin1String("message")) {
                    QTimer::singleShot(100, w, [&, w] {
                        laterStart();
                        // The request arrives through the event loop of the message.
                        if (minimised)
                            QTRY_VERIFY_WITH_TIMEOUT(!w->isMinimized(), 5000);
                        restored = !w->isMinimized();
                        QTRY_VERIFY(
                            QApplication::activeModalWidget() && QApplication::activeModalWidget()->isActiveWindow());
                        messageCameForward = true;
                        QApplication::activeModalWidget()->close();
                    });
                    InfoMessage(QStringLiteral("Es ist Spielpause."));
                } else {
                    QTimer::singleShot(100, w, [this] { laterStart(); });
                    WaitMs(600);
                    restored = !w->isMinimized() && w->isActiveWindow();
                }
                w->close();
            });
            return window;
        };
        ProgramStart start(setup);

        QCOMPARE(start.run(), 0);

        if (moment == QLatin1String("message"))
            QVERIFY(messageCameForward);
        if (minimised)
            QVERIFY(restored);
        if (moment == QLatin1String("closing"))
            QVERIFY(stayedClosed);
    }

private:
    void laterStart() const
    {
        ProgramStart second(testSetup());
        second.run();
        QCOMPARE(second.outcome(), ProgramStart::Outcome::SecondStart);
    }

    ProgramStart::Setup testSetup() const
    {
        ProgramStart::Setup setup;
        setup.facts = [] { return GoodSystem; };
        setup.instanceFolder = m_folder.path();
        setup.greetingMs = 100;
        setup.showRefusal = [](const QString &text) { QFAIL(qPrintable(QStringLiteral("refused: ") + text)); };
        return setup;
    }

    // A main window that closes itself once the event loop runs, so that run() returns.
    static std::unique_ptr<QWidget> closingSoon()
    {
        auto window = std::make_unique<QWidget>();
        QTimer::singleShot(100, window.get(), &QWidget::close);
        return window;
    }

    QTemporaryDir m_folder;
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
