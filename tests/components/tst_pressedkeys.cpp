#include "components/pressedkeys.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

// What a window that watches its keys makes of each event, step by step.
class TestPressedKeys : public QObject
{
    Q_OBJECT

private slots:
    // Steps: "press" (a key's first press), "repeat" (a repeat's release and press, as X11
    // delivers them), "release", "release held" (a release marked as no repeat's while the
    // window system still holds the key down: a repeat's release whose press came late),
    // "lost" (the window loses the keyboard). What the window acts on: "press" for a
    // press, "stroke" for a release that completes a keystroke begun here.
    void onlyKeysPressedAndHeldHereAct_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("acts");
        QTest::newRow("pressed and released")
            << QStringList { "press", "release" } << QStringList { "press", "stroke" };
        QTest::newRow("held with repeats") << QStringList { "press", "repeat", "repeat", "release" }
                                           << QStringList { "press", "press", "press", "stroke" };
        QTest::newRow("repeats of a key pressed elsewhere")
            << QStringList { "repeat", "repeat", "release" } << QStringList { "-", "-", "-" };
        QTest::newRow("a repeat's release with its press late") << QStringList { "press", "release held", "repeat",
            "release" } << QStringList { "press", "-", "press", "stroke" };
        QTest::newRow("the keyboard lost while held")
            << QStringList { "press", "lost", "repeat", "release" } << QStringList { "press", "-", "-", "-" };
        QTest::newRow("pressed again after the keyboard came back") << QStringList { "press", "lost", "press", "repeat",
            "release" } << QStringList { "press", "-", "press", "press", "stroke" };
    }
    void onlyKeysPressedAndHeldHereAct()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, acts);
        constexpr quint32 enterCode = 36;
        bool heldDown = false;
        QWidget window;
        PressedKeys keys(&window, [&heldDown](quint32 code) { return code == enterCode && heldDown; });
        const auto event = [](QEvent::Type type, bool repeat) {
            return QKeyEvent(type, Qt::Key_Return, Qt::NoModifier, enterCode, 0xff0d, 0, QStringLiteral("\r"), repeat);
        };
        QStringList seen;
        for (const QString &step : steps) {
            heldDown = step == QLatin1String("release held") || step == QLatin1String("repeat");
            if (step == QLatin1String("lost")) {
                QEvent deactivate(QEvent::WindowDeactivate);
                QCoreApplication::sendEvent(&window, &deactivate);
                seen << QStringLiteral("-");
            } else if (step == QLatin1String("press")) {
                seen << (keys.press(event(QEvent::KeyPress, false)) ? QStringLiteral("press") : QStringLiteral("-"));
            } else if (step == QLatin1String("repeat")) {
                const bool stroke = keys.release(event(QEvent::KeyRelease, true)).has_value();
                const bool acts = keys.press(event(QEvent::KeyPress, true));
                seen << (stroke ? QStringLiteral("stroke") : acts ? QStringLiteral("press") : QStringLiteral("-"));
            } else {
                const std::optional<QKeyCombination> stroke = keys.release(event(QEvent::KeyRelease, false));
                seen << (stroke && stroke->key() == Qt::Key_Return ? QStringLiteral("stroke") : QStringLiteral("-"));
            }
        }
        QCOMPARE(seen, acts);
    }
};

QTEST_MAIN(TestPressedKeys)
#include "tst_pressedkeys.moc"
