#include "services/utility.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

// Runs on X11 (with-workarea.sh): a 1024x768 screen whose work area ends at 700.
class TestMonitorFit : public QObject
{
    Q_OBJECT

private slots:
    void fittingFillsTheMonitorNotJustItsWorkArea_data()
    {
        QTest::addColumn<bool>("fixedSize");
        QTest::newRow("resizable") << false;
        // The main window's case: the window manager cannot maximise it.
        QTest::newRow("fixed size") << true;
    }
    void fittingFillsTheMonitorNotJustItsWorkArea()
    {
        QFETCH(bool, fixedSize);
        QWidget window;
        if (fixedSize)
            window.setFixedSize(375, 459);
        else
            window.resize(375, 459);
        window.move(200, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *field = new QWidget(&window);
        field->setGeometry(0, 0, 375, 459);
        QCOMPARE(window.screen()->geometry(), QRect(0, 0, 1024, 768));
        QCOMPARE(window.screen()->availableGeometry(), QRect(0, 0, 1024, 700));

        SetMainWindow(&window);
        FitMainWindowToMonitor();
        SetMainWindow(nullptr);

        // 768 : 459, the monitor's height; the work area would give 700 : 459.
        QCOMPARE(field->geometry(), QRect(0, 0, 627, 768));
        QVERIFY(window.isMaximized());
        // Where a maximised window stands, taller than the work area: the monitor's top
        // left, not where the window stood.
        QTRY_COMPARE(window.pos(), QPoint(0, 0));
        if (fixedSize)
            QCOMPARE(window.size(), QSize(627, 768));
    }
};

QTEST_MAIN(TestMonitorFit)
#include "tst_monitorfit.moc"
