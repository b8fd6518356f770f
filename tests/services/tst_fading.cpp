/*
 * Checks FadeSequence, which lists the opacity values a fade steps through, and FadeWindow, which
 * applies such a fade to the top-level window of the widget it is given. The data rows pin the
 * sequence for normal, degenerate and negative dividers and counts, including values that do not
 * fit in a byte. The window tests check only the opacity left at the end, which is the last listed
 * value over 255.
 */
#include "services/fading.h"

#include "core/fadesequence.h"

#include <QTest>
#include <QWidget>

#include <vector>

// QTest data columns and QFETCH can only carry the vector once it is registered as a metatype.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// first, first + step, ... while not past last.
std::vector<int> progression(int first, int step, int last)
{
    // The loop condition follows the sign of step, so a negative step counts down to last
    // inclusive; (251, -4, 3) gives 251, 247, …, 3.
    std::vector<int> values;
    for (int v = first; step > 0 ? v <= last : v >= last; v += step)
        values.push_back(v);
    return values;
}

// The left vector is taken by value, so appending builds the result without touching the caller's
// vector; it tacks the final count onto a progression.
std::vector<int> operator+(std::vector<int> a, const std::vector<int> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class TestFading : public QObject
{
    Q_OBJECT

private slots:
    void fadeSetsItsOpacitiesInOrder_data()
    {
        QTest::addColumn<bool>("fadeIn");
        QTest::addColumn<int>("divider");
        QTest::addColumn<int>("count");
        QTest::addColumn<std::vector<int>>("expected");

        // The rows imply a fade in that starts at the divider and steps by divider − 1: 5, 9, …,
        // 253, and then the count itself, 255.
        QTest::newRow("in, every 4th value from the 5th, then the count")
            << true << 5 << 255 << progression(5, 4, 253) + std::vector<int> { 255 };
        // A fade out starts at count − divider + 1, here 251, and stops at 3, the last value above
        // zero on that step.
        QTest::newRow("out, from count - 4 down to 3") << false << 5 << 255 << progression(251, -4, 3);
        QTest::newRow("out of 12 starts at count - d + 1") << false << 5 << 12 << std::vector<int> { 8, 4 };
        QTest::newRow("in of 12 ends with the count") << true << 5 << 12 << std::vector<int> { 5, 9, 12 };
        QTest::newRow("in, d 1: first value, then the count") << true << 1 << 10 << std::vector<int> { 1, 10 };
        QTest::newRow("out, d 1: the count only") << false << 1 << 10 << std::vector<int> { 10 };
        QTest::newRow("in, d above count: the count only") << true << 20 << 10 << std::vector<int> { 10 };
        QTest::newRow("out, d above count: nothing") << false << 20 << 10 << std::vector<int> {};
        QTest::newRow("in, d 0: the count only") << true << 0 << 10 << std::vector<int> { 10 };
        QTest::newRow("in, negative d: the count only") << true << -3 << 10 << std::vector<int> { 10 };
        QTest::newRow("out, d 0: nothing") << false << 0 << 10 << std::vector<int> {};
        QTest::newRow("in, count 0: opacity 0") << true << 5 << 0 << std::vector<int> { 0 };
        QTest::newRow("in, count -1: its low byte") << true << 5 << -1 << std::vector<int> { 255 };
        QTest::newRow("out, count 0: nothing") << false << 5 << 0 << std::vector<int> {};
        QTest::newRow("out, negative count: nothing") << false << 5 << -7 << std::vector<int> {};
        // With a divider of 100 the step is 99: 100, 199, 298, then the count 300; 298 and 300
        // wrap to 42 and 44.
        QTest::newRow("values above 255 keep their low byte")
            << true << 100 << 300 << std::vector<int> { 100, 199, 298 - 256, 300 - 256 };
    }

    void fadeSetsItsOpacitiesInOrder()
    {
        QFETCH(bool, fadeIn);
        QFETCH(int, divider);
        QFETCH(int, count);
        QFETCH(std::vector<int>, expected);
        QCOMPARE(FadeSequence(fadeIn, divider, count), expected);
    }

    void fadeInLeavesTheWindowOpaque()
    {
        QWidget window;
        window.setWindowOpacity(0.0);
        FadeWindow(&window, true, 5, 255);
        // A fade in ends at the count, 255, which is full opacity whatever the window started at.
        QCOMPARE(window.windowOpacity(), 1.0);
    }

    void fadeOutLeavesTheWindowAtThree()
    {
        // The message window stands at 240 before its fade-out.
        QWidget window;
        window.setWindowOpacity(240 / 255.0);
        FadeWindow(&window, false, 5, 255);
        // The window keeps the last fade-out value, 3, not zero.
        QCOMPARE(window.windowOpacity(), 3 / 255.0);
    }

    void aFadeWithoutStepsLeavesTheOpacity()
    {
        QWidget window;
        window.setWindowOpacity(128 / 255.0);
        // A divider of 0 gives no fade-out values, so the opacity set before the call stays.
        FadeWindow(&window, false, 0, 255);
        QCOMPARE(window.windowOpacity(), 128 / 255.0);
    }

    void aControlFadesItsWindow()
    {
        QWidget window;
        QWidget *control = new QWidget(&window);
        FadeWindow(control, false, 5, 255);
        // Fading a child widget changes the opacity of the window that holds it.
        QCOMPARE(window.windowOpacity(), 3 / 255.0);
    }

    // Passes as long as the call returns for a null widget.
    void noWindowIsNoFade() { FadeWindow(nullptr, true, 5, 255); }
};

QTEST_MAIN(TestFading)
#include "tst_fading.moc"
