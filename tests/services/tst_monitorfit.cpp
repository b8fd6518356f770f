#include "services/utility.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

// Runs on X11 (with-workarea.sh): a 1024x768 screen whose work area ends at 700.
class TestMonitorFit : public QObject
{
    Q_OBJECT

private slots:
    void fittingFillsTheMonitorNotJustItsWorkArea()
    {
        QWidget window;
        window.resize(375, 459);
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
    }
};

QTEST_MAIN(TestMonitorFit)
#include "tst_monitorfit.moc"
