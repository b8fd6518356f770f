// Processor time of the program while it only waits: once in WaitMs, once with a game
// loop running at level 1 (the piece falling by itself, no window). Goal: below 1 % of
// one core for each. For comparison it also measures the floor of this machine: a
// process that does nothing but wake up 5 and 20 times a second (the main window's
// title timer, and that timer with the logo's animation). On virtual machines a
// wake-up alone can cost most of a millisecond.
//
// Usage: bench_idlecpu [seconds per phase, default 10]

#include "game/quaxelgame.h"
#include "services/waits.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The game without a window: real waits and the real event loop, no painting or sound.
class HeadlessHost : public QObject, public GameHost
{
public:
    QuaxelGame game { *this };

    QRect fieldGeometry() const override { return { 48, 48, 203, 404 }; }
    QRect previewGeometry() const override { return { 266, 202, 73, 67 }; }
    void setText(GameText, const QString &) override { }
    void setGameOverVisible(bool) override { }
    void setPreviewVisible(bool v) override { m_preview = v; }
    bool isPreviewVisible() const override { return m_preview; }
    void invalidateField() override { }
    void invalidateRect(const QRect &) override { }
    void paintNow() override { }
    void setBackgroundPicture(const QString &) override { }
    void postRunGame() override { QCoreApplication::postEvent(this, new QEvent(QEvent::Type(QEvent::User + 25))); }
    void processPendingMessages() override { QCoreApplication::processEvents(); }
    void processMessagesWhile(const std::function<bool()> &c) override { ProcessMessagesWhile(c); }
    void waitMs(quint32 ms) override { WaitMs(ms); }
    quint32 tickCount() const override { return quint32(m_clock.elapsed()); }
    quint32 clockSeed() const override { return quint32(QDateTime::currentMSecsSinceEpoch()); }
    QDate today() const override { return QDate::currentDate(); }
    bool soundDeviceAvailable() override { return false; }
    bool soundNotMuted() override { return false; }
    void playTone(int, int, int) override { }
    void HelpMessage(const QString &) override { }
    void InfoMessage(const QString &) override { }
    void FlushKeyboardMessages() override { }
    void FitMainWindowToMonitor() override { }
    QString SystemSummary() override { return {}; }
    void clickEnde() override { }
    void SpielAus() override { }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User + 25) {
            game.RunGameLoop();
            return true;
        }
        return QObject::event(e);
    }

private:
    QElapsedTimer m_clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    bool m_preview = false;
};

void report(const char *what, double cpu, double wall)
{
    std::printf("%-40s %6.3f s CPU in %6.2f s = %5.2f %% of one core\n", what, cpu, wall, 100.0 * cpu / wall);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    QElapsedTimer wall;
    wall.start();
    double cpu0 = cpuSeconds();
    WaitMs(quint32(seconds) * 1000);
    report("WaitMs", cpuSeconds() - cpu0, wall.elapsed() / 1000.0);

    for (const int perSecond : { 5, 20 }) {
        QTimer idle;
        idle.start(1000 / perSecond);
        wall.restart();
        cpu0 = cpuSeconds();
        WaitMs(quint32(seconds) * 1000);
        const QByteArray label = "floor: a timer waking " + QByteArray::number(perSecond) + " times a second";
        report(label.constData(), cpuSeconds() - cpu0, wall.elapsed() / 1000.0);
    }

    HeadlessHost host;
    host.game.initialise();
    // Keeps the piece falling without ever reaching the top: a new game every 4 s.
    QTimer restart;
    QObject::connect(&restart, &QTimer::timeout, &host, [&host] { host.game.NeuClick(); });
    restart.start(4000);
    QTimer::singleShot(seconds * 1000, &host, [&host] { host.game.state().Stopped = true; });
    wall.restart();
    cpu0 = cpuSeconds();
    host.game.NeuClick();
    report("game loop at level 1", cpuSeconds() - cpu0, wall.elapsed() / 1000.0);
    return 0;
}
