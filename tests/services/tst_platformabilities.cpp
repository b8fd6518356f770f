#include "services/platformabilities.h"

#include <QTest>

Q_DECLARE_METATYPE(PlatformAbilities)

namespace {

constexpr PlatformAbilities Everything {};
constexpr PlatformAbilities Nothing { false, false, false, false };

} // namespace

class TestPlatformAbilities : public QObject
{
    Q_OBJECT

private slots:
    void onlyWaylandKeepsWindowsAndPointerToItself_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<PlatformAbilities>("abilities");
        QTest::newRow("X11") << QStringLiteral("xcb") << Everything;
        // The names Qt gives its Wayland plugins, which the player may choose by name.
        QTest::newRow("Wayland") << QStringLiteral("wayland") << Nothing;
        QTest::newRow("Wayland with EGL") << QStringLiteral("wayland-egl") << Nothing;
        QTest::newRow("Wayland with XComposite") << QStringLiteral("wayland-xcomposite-glx") << Nothing;
        // The widget tests' platform stands in for X11: it keeps every value the
        // program sets, so the tests read what X11 would be given.
        QTest::newRow("offscreen") << QStringLiteral("offscreen") << Everything;
        QTest::newRow("unknown") << QStringLiteral("vnc") << Everything;
    }
    void onlyWaylandKeepsWindowsAndPointerToItself()
    {
        QFETCH(QString, platform);
        QFETCH(PlatformAbilities, abilities);
        const PlatformAbilities found = AbilitiesOf(platform);
        QCOMPARE(found.windowOpacity, abilities.windowOpacity);
        QCOMPARE(found.pointerWarp, abilities.pointerWarp);
        QCOMPARE(found.windowShapes, abilities.windowShapes);
        QCOMPARE(found.ownPositions, abilities.ownPositions);
    }
};

QTEST_GUILESS_MAIN(TestPlatformAbilities)
#include "tst_platformabilities.moc"
