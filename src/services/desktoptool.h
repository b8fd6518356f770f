#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The desktop's own tools (xdg-email, xdg-open, xdg-mime), run from the window's thread
// without freezing the windows.

// What became of a desktop tool run by RunDesktopTool.
struct ToolRun
{
    bool started = false; // false: the tool is not installed
    // false: still running when the wait ended, or the program was ending and it was
    // not started at all
    bool finished = false;
    bool crashed = false;
    int exitCode = 0;
    QByteArray output; // what it wrote to its standard output, when that was asked for
};

enum class ToolOutput {
    Discard, // what it writes, and what it starts, goes nowhere
    Read, // its standard output is kept in ToolRun::output (a tool that starts nothing)
};

// Runs one of the desktop's tools with the texts as separate arguments, no shell
// involved, and waits for it at most waitMs, a wait of waits.h: the program's windows
// keep painting and their timers run, but they take no keys, clicks or wheel turns, as
// if a modal window of the tool lay over them; what the user does meanwhile is dropped,
// not held back. A window-manager close still arrives, and the program's end ends the
// wait (ProgramEnding()); while the program is ending no tool is started.
//
// A tool still running when the wait ends on time goes on by itself and is ended when
// the program ends. One still running when the wait ends with the program is ended
// right away: a Qt process cannot be let go of while it runs, and the tool only waits
// for what it started (the mail program, the browser, the installer), which runs in a
// process of its own and stays open.
ToolRun RunDesktopTool(
    const QString &program, const QStringList &arguments, int waitMs, ToolOutput output = ToolOutput::Discard);
