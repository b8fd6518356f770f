#include "desktoptool.h"

#include "services/waits.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>

namespace {

// While it lives, the program's windows get no keys, clicks or wheel turns: they still
// paint and their timers run, but a new game, a second mail or a move of the piece
// cannot start meanwhile.
class UserInputBlock : public QObject
{
public:
    UserInputBlock() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

// Ends the tool itself; a kill reaches only the tool, not the program it started.
void EndTool(QProcess *process)
{
    process->kill();
    process->waitForFinished(1000);
}

} // namespace

ToolRun RunDesktopTool(const QString &program, const QStringList &arguments, int waitMs, ToolOutput output)
{
    if (ProgramEnding())
        return { true, false, false, 0, {} };
    // Parented to the application, so that it can outlive this call when the program
    // it starts stays open longer than the wait.
    auto *process = new QProcess(QCoreApplication::instance());
    // What it starts inherits these; pipes would break once nobody reads them.
    process->setStandardInputFile(QProcess::nullDevice());
    if (output == ToolOutput::Discard)
        process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    if (!process->waitForStarted(-1)) {
        delete process;
        return {};
    }

    const UserInputBlock block;
    if (!WaitUntil([process] { return process->state() == QProcess::NotRunning; }, quint32(qMax(0, waitMs)))) {
        if (ProgramEnding()) {
            EndTool(process);
            delete process;
            return { true, false, false, 0, {} };
        }
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        QObject::connect(
            QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process, [process] { EndTool(process); });
        return { true, false, false, 0, {} };
    }
    ToolRun run { true, true, process->exitStatus() != QProcess::NormalExit, process->exitCode(), {} };
    if (output == ToolOutput::Read)
        run.output = process->readAllStandardOutput();
    delete process;
    return run;
}
