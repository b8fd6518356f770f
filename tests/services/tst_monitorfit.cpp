#include "services/utility.h"

#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

// Runs on X11 (with-workarea.sh): a 1024x768 screen whose work area each row sets as a
// desktop's panel leaves it.
class TestMonitorFit : public QObject
{
    Q_OBJECT

private slots:
    void fittingFillsTheMonitorNotJustItsWorkArea_data()
    {
        QTest::addColumn<bool>("fixedSize");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QPoint>("place");
        // 768 : 459, the monitor's height, makes the window 627 x 768: taller than a work
        // area beside a panel at the top or bottom, so it stands at the monitor's top
        // edge; narrow enough to stand clear of a panel at the left.
        const struct
        {
            const char *panel;
            QRect workArea;
            QPoint place;
        } panels[] = {
            { "a panel at the bottom", QRect(0, 0, 1024, 700), QPoint(0, 0) },
            { "a panel at the top", QRect(0, 40, 1024, 728), QPoint(0, 0) },
            { "a panel at the left", QRect(64, 0, 960, 768), QPoint(64, 0) },
            { "panels at the top and the left", QRect(64, 40, 960, 728), QPoint(64, 0) },
        };
        for (const auto &p : panels) {
            QTest::addRow("resizable, %s", p.panel) << false << p.workArea << p.place;
            // The main window's case: the window manager cannot maximise it.
            QTest::addRow("fixed size, %s", p.panel) << true << p.workArea << p.place;
        }
    }
    void fittingFillsTheMonitorNotJustItsWorkArea()
    {
        QFETCH(bool, fixedSize);
        QFETCH(QRect, workArea);
        QFETCH(QPoint, place);
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
            { QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_WORKAREA"), QStringLiteral("32c"),
                QStringLiteral("-set"), QStringLiteral("_NET_WORKAREA"),
                QStringLiteral("%1, %2, %3, %4")
                    .arg(workArea.x())
                    .arg(workArea.y())
                    .arg(workArea.width())
                    .arg(workArea.height()) });
        QVERIFY(xprop.waitForFinished(10'000));
        QCOMPARE(xprop.exitCode(), 0);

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
        // The screen learns of the new work area from the X server's notice.
        QTRY_COMPARE(window.screen()->availableGeometry(), workArea);

        SetMainWindow(&window);
        FitMainWindowToMonitor();
        SetMainWindow(nullptr);

        // The monitor's height, not the work area's, sets the scale.
        QCOMPARE(field->geometry(), QRect(0, 0, 627, 768));
        QVERIFY(window.isMaximized());
        // Where a maximised window stands, taller than the work area: at the monitor's
        // top edge, clear of a panel beside it, not where the window stood.
        QTRY_COMPARE(window.pos(), place);
        if (fixedSize)
            QCOMPARE(window.size(), QSize(627, 768));
    }
};

QTEST_MAIN(TestMonitorFit)
#include "tst_monitorfit.moc"
