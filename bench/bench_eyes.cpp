// Processor time of a bird-sized window with the eyes control, in three phases of equal
// length: the eyes inactive (no poll: the floor), active with the pointer resting (the
// poll reads the pointer ten times a second and repaints nothing), and active with a
// pointer that moves before every tick (a repaint each time, for scale). A fourth phase
// rests on a pointer that is not asked from the server: what the ten wake-ups a second
// cost by themselves. Goal: resting
// costs no more than the floor within the noise of this machine. Run it on a real X
// server (Xvfb) so that reading the pointer asks the server; it prints numbers and never
// fails on them.
//
// Usage: bench_eyes [seconds per phase, default 10]

#include "mascot/augen.h"
#include "paintcounter.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    QWidget window;
    window.setGeometry(200, 200, 55, 85);
    TAugen *eyes = new TAugen(&window);
    eyes->setGeometry(16, 2, 25, 17);
    eyes->setPupilColor(0xA56E3A);
    PaintCounter counter;
    eyes->installEventFilter(&counter);
    window.show();
    runFor(500);

    int reads = 0;
    QPoint pointer = QCursor::pos();
    enum class Pointer { Real, Fixed, Moving };
    const auto phase = [&](const char *name, bool active, Pointer source) {
        eyes->setActive(active);
        if (source == Pointer::Fixed)
            eyes->setCursorSource([&] {
                ++reads;
                return pointer;
            });
        else if (source == Pointer::Moving)
            eyes->setCursorSource([&] {
                ++reads;
                pointer += QPoint(1, 0);
                return pointer;
            });
        else
            eyes->setCursorSource([&] {
                ++reads;
                return QCursor::pos();
            });
        runFor(300);
        counter.paints = 0;
        reads = 0;
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runFor(seconds * 1000);
        const double cpu = cpuSeconds() - cpu0;
        const double span = wall.elapsed() / 1000.0;
        std::printf("%-16s %7.3f ms processor time per second, %6.1f pointer reads/s, %6.1f paints/s\n", name,
            cpu * 1000 / span, reads / span, counter.paints / span);
    };

    for (int round = 0; round < 2; ++round) {
        phase("inactive", false, Pointer::Real);
        phase("resting pointer", true, Pointer::Real);
        phase("resting, unasked", true, Pointer::Fixed);
        phase("moving pointer", true, Pointer::Moving);
    }
    return 0;
}
