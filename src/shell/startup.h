#pragma once

#include "core/startupchecks.h"
#include "services/foreground.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// Asks Qt for X11 (on a Wayland session: XWayland) unless the user has chosen a
// platform: the program places its own windows, which Wayland does not allow. Wayland
// itself stays the fallback when no X server can be reached. Call it before the
// application object exists.
void PreferX11Platform();

// What the running system offers: its version, its primary screen's logical dots per
// inch (96 on a usual desktop, also when Qt scales the program up for a dense screen)
// and that screen's size.
StartupFacts CurrentStartupFacts();

// A 32-bit program on 64-bit Windows; never the case on Linux.
bool RunningOnWow64();

// The refusal in a plain message box: no icon, one OK button, the program's name as title.
void ShowRefusalBox(const QString &message);

// The program's start: checks the system, lets only one instance run, greets the user
// with the bird while the main window is built, then runs the message loop.
//
// run() goes one of three ways and returns the exit code:
//  - another instance runs: it is asked to come forward (nothing is shown here, not even
//    a refusal) and run() returns 0 at once;
//  - the system fails a requirement: the refusal box, then 0;
//  - otherwise: the pointer to the screen centre, the bird in the middle saying "Hallo"
//    with the greeting sound, then the system summary and "Bitte warten!" for the
//    greeting time, the main window created meanwhile, the bird gone, the main window
//    shown; the loop runs until it closes.
// An exception while greeting or creating the main window still takes the bird away
// and releases the instance lock; run() then returns 1.
//
// While the bird greets, a later start changes nothing here; once the main window is
// shown, a later start brings it forward (restored when minimised), or the modal window
// in front of it, and where the desktop refuses that (on Wayland without the launcher's
// token) asks it for the player's attention to that window; once it has closed, nothing. A closed main window ends the
// program.
class ProgramStart : public QObject
{
    Q_OBJECT

public:
    // Everything start-up takes from outside; tests replace parts of it.
    struct Setup
    {
        std::function<StartupFacts()> facts = CurrentStartupFacts;
        std::function<std::unique_ptr<QWidget>()> createMainWindow; // empty: the program's main window
        std::function<void(const QString &message)> showRefusal = ShowRefusalBox;
        // Brings a window to the front for a later start; true when it came.
        std::function<bool(QWidget *window, const QByteArray &activationToken)> bringForward
            = [](QWidget *window, const QByteArray &token) { return ForceForegroundWindow(window, token); };
        // Asks the desktop for the player's attention to a window that did not come.
        std::function<void(QWidget *window)> askForAttention = AskForAttention;
        QString instanceFolder; // where the instance lock lies; empty: the user's runtime folder
        quint32 greetingMs = 2000;
    };

    enum class Outcome { NotRun, SecondStart, Refused, Ran, Failed };

    ProgramStart();
    explicit ProgramStart(Setup setup);
    ~ProgramStart() override;
    Q_DISABLE_COPY(ProgramStart)

    int run();
    Outcome outcome() const { return m_outcome; }

    // The main window while it is shown, else null.
    QWidget *mainWindow() const { return m_shown ? m_mainWindow.get() : nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int runGuarded();
    void endIfMainWindowClosed();
    void greetAndCreateMainWindow();
    void showMainWindow();
    void comeForward(const QByteArray &activationToken);

    Setup m_setup;
    std::unique_ptr<QWidget> m_mainWindow;
    // The greeting bird, gone from the screen but kept a while for a screen reader that
    // has not yet read its words.
    std::unique_ptr<QWidget> m_birdWords;
    bool m_shown = false;
    Outcome m_outcome = Outcome::NotRun;
};
