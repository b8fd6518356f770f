// How long FadeWindow blocks the program: a window of the main window's size is faded
// in and out again and again on the X server in DISPLAY, and the wall time of each fade
// is printed (median, fastest, slowest). Under a compositor the fade is paced to about
// 200 ms; without one it is only the 63 round trips to the X server. Goal: at most
// 250 ms under a compositor. It prints numbers and never fails on them.
//
// Usage: bench_fade [fades each way, default 10]
//   for example under Xvfb alone, and under Xvfb with xcompmgr running.
#include "services/fading.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Spread
{
    double median, fastest, slowest;
};

Spread spread(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    return { median, ms.front(), ms.back() };
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setFixedSize(377, 461);
    window.setStyleSheet(QStringLiteral("background: #335EA8"));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(500);

    std::vector<double> in, out;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer clock;
        clock.start();
        FadeWindow(&window, false, 5, 255);
        out.push_back(double(clock.nsecsElapsed()) / 1e6);
        QTest::qWait(50);
        clock.restart();
        FadeWindow(&window, true, 5, 255);
        in.push_back(double(clock.nsecsElapsed()) / 1e6);
        QTest::qWait(50);
    }
    std::printf("FadeWindow on %s, %d fades each way (ms)\n", qPrintable(qEnvironmentVariable("DISPLAY")), count);
    std::printf("%-10s %8s %8s %8s\n", "", "median", "fastest", "slowest");
    for (const auto &[label, values] : { std::pair { "fade-in", in }, std::pair { "fade-out", out } }) {
        const Spread s = spread(values);
        std::printf("%-10s %8.1f %8.1f %8.1f\n", label, s.median, s.fastest, s.slowest);
    }
    return 0;
}
