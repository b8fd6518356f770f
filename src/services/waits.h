#pragma once

#include <QEventLoop>
#include <QtGlobal>

#include <functional>

// Waiting while the program's windows stay responsive, and emptying the keyboard queue.
//
// The rule for every wait that handles messages: these waits, the modal windows'
// exec(), the download's local loop, the pause and the game loop's steps all run other
// handlers inside them: timers, posted events, socket notifiers, and (unless excluded)
// keys and clicks. Any of those may close a window, delete an object or start another
// wait. So:
//  - after such a call, use only what is guaranteed to outlive it: objects owned by the
//    caller's own stack frame or guarded by a QPointer that is checked first; never a
//    member of an object a handler could delete, never a socket or reply a handler
//    could have finished with;
//  - a handler that answers a socket or another outside request does not wait itself
//    while it reads: it reads everything first and hands the request on as a posted
//    event;
//  - a wait that is only for the window system (an activation, a repaint) excludes user
//    input and socket notifiers, so that nothing the user or another program does can
//    run inside it; what it excludes stays queued and is handled as soon as the wait is
//    over, without waiting for another message to arrive;
//  - the main window is never deleted inside a wait: a close that arrives while a loop
//    runs lower in the call stack is carried out once it has unwound, and a carried-out
//    close ends the program;
//  - every wait here ends when the program is ending (ProgramEnding()), so that nothing
//    keeps a closed program alive: its caller finds its work cut short and returns
//    without asking or telling the player anything.
//  FadeWindow handles no messages at all and is not such a wait.

// Whether the program is ending: the application was asked to quit (the main window
// closed, or the session ends) while its event loop runs, and that loop has not yet
// returned. A quit that a window put off (a close that waits for a loop lower in the
// call stack) counts as well: that close ends the program once the waits above the loop
// have returned. The application's quit requests are watched from the first wait or
// keyboard queue on.
bool ProgramEnding();

// Marks the program as ending before the application is asked to quit, or takes that
// back. A main window whose close must wait until a loop lower in the call stack has
// unwound announces it: the waits above that loop return, so that the loop can unwind
// and the close be carried out. The window takes it back once it closes; the
// application's quit then stands for the end.
void AnnounceProgramEnd(bool ending);

// Handles window messages for the given number of milliseconds and returns once that
// time has passed on a monotonic clock. Sleeps while nothing happens, so a wait costs
// no processor time. WaitMs(0) returns at once without handling any message. Returns
// early once the program is ending, after the round of messages in which it began.
void WaitMs(quint32 ms);

// Handles window messages like WaitMs until done() holds, the time is up or the program
// is ending, and returns done() then. done() is asked before anything is handled and
// after every round of messages. flags can exclude user input or socket notifiers (see
// the rule above).
bool WaitUntil(
    const std::function<bool()> &done, quint32 ms, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

// Handles the messages that are waiting now, except keys, clicks and socket notifiers,
// and returns without waiting for more. What it held back is handled by the next round
// of the event loop, whatever that round's own messages.
void ProcessMessagesWithoutInput();

// Handles window messages, sleeping while none arrive, as long as condition() holds and
// the program is not ending.
void ProcessMessagesWhile(const std::function<bool()> &condition);

// Installs the keyboard queue's event filter on the application; the main window calls
// it once at start so that the flush knows the time of the keys being handled. From
// then on the program's end is watched as well.
void InstallKeyboardQueue();

// Throws away key presses and releases that are already queued, so that key repeats
// that piled up during a slow handler do not act later. Mouse events stay queued.
// Events created by the program itself (time stamp 0) are never thrown away. The time
// of a FlushClockStop does not count: keys pressed during one stay for what follows.
void FlushKeyboardMessages();

// Stops the keyboard flush's clock for its lifetime, around work that handles no message
// at all (a fade, an immediate repaint; no wait of the kind above). That time is not the
// player's: a key pressed meanwhile came after all that was handled before, and a flush
// right after keeps it. So a key pressed while a closed notice fades out acts once the
// fade is over.
class FlushClockStop
{
public:
    FlushClockStop();
    ~FlushClockStop();
    Q_DISABLE_COPY(FlushClockStop)
};
