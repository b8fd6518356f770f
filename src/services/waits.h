#pragma once

#include <QtGlobal>

#include <functional>

// Waiting while the program's windows stay responsive, and emptying the keyboard queue.

// Handles window messages for the given number of milliseconds and returns once that
// time has passed on a monotonic clock. Sleeps while nothing happens, so a wait costs
// no processor time. WaitMs(0) returns at once without handling any message. Returns
// on time also after the application was asked to quit.
void WaitMs(quint32 ms);

// Handles window messages like WaitMs until done() holds or the time is up, and returns
// done() then. done() is asked before anything is handled and after every round of
// messages.
bool WaitUntil(const std::function<bool()> &done, quint32 ms);

// Handles window messages, sleeping while none arrive, as long as condition() holds.
void ProcessMessagesWhile(const std::function<bool()> &condition);

// Installs the keyboard queue's event filter on the application; the main window calls
// it once at start so that the flush knows the time of the keys being handled.
void InstallKeyboardQueue();

// Throws away key presses and releases that are already queued, so that key repeats
// that piled up during a slow handler do not act later. Mouse events stay queued.
// Events created by the program itself (time stamp 0) are never thrown away.
void FlushKeyboardMessages();
