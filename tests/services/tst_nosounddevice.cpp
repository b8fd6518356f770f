#include "services/sound.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Whether a library whose file name contains the text is mapped into this process.
bool Mapped(const QString &library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library.toUtf8());
}

} // namespace

// Runs with ALSA pointed at a card that does not exist (fixtures/nodevice.asoundrc).
class TestNoSoundDevice : public QObject
{
    Q_OBJECT

private slots:
    void noDeviceAndAnUnreadableSwitchMeanSilence()
    {
        QVERIFY(!SoundDeviceAvailable());
        QVERIFY(!SoundNotMuted());
    }

    void monitorReportsSilenceToo()
    {
        SoundMonitor monitor;
        QVERIFY(!monitor.deviceAvailable());
        QVERIFY(!monitor.notMuted());
        QVERIFY(!monitor.notMuted());
    }

    void playingWithoutADeviceDoesNothingHarmful() { PlayTone(400, 20, 20); }

    // ALSA's default routed to a sound server that is not running (a desktop's plugin
    // installed, the server stopped): the attempt fails, and the plugin it loaded goes
    // again instead of staying for the program's life.
    void aSoundServerThatIsNotThereLeavesNoPluginBehind_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("mixer");
        QTest::newRow("PulseAudio plugin, device") << QStringLiteral("pulse") << false;
        QTest::newRow("PulseAudio plugin, mixer") << QStringLiteral("pulse") << true;
        QTest::newRow("PipeWire plugin, device") << QStringLiteral("pipewire") << false;
        QTest::newRow("PipeWire plugin, mixer") << QStringLiteral("pipewire") << true;
    }
    void aSoundServerThatIsNotThereLeavesNoPluginBehind()
    {
        QFETCH(QString, type);
        QFETCH(bool, mixer);
        const QString module = QStringLiteral("libasound_module_%1_%2.so")
                                   .arg(mixer ? QStringLiteral("ctl") : QStringLiteral("pcm"), type);
        const QString modulePath = QStringLiteral("/usr/lib/x86_64-linux-gnu/alsa-lib/") + module;
        if (!QFile::exists(modulePath) && !QFile::exists(QStringLiteral("/usr/lib/alsa-lib/") + module))
            QSKIP("the plugin is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile config(dir.filePath(QStringLiteral("asound.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("pcm.!default { type %1 }\nctl.!default { type %1 }\n").arg(type).toUtf8());
        config.close();
        const QByteArray oldConfig = qgetenv("ALSA_CONFIG_PATH");
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(config.fileName()));
        // Neither server can be reached: no runtime folder of theirs, no address.
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath(QStringLiteral("no-pulse"))));
        qputenv("PIPEWIRE_REMOTE", QFile::encodeName(dir.filePath(QStringLiteral("no-pipewire"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));

        QVERIFY(mixer ? !SoundNotMuted() : !SoundDeviceAvailable());
        const bool left = Mapped(module);
        qputenv("ALSA_CONFIG_PATH", oldConfig);
        QVERIFY2(!left, qPrintable(module + QStringLiteral(" stayed loaded")));
    }
};

QTEST_GUILESS_MAIN(TestNoSoundDevice)
#include "tst_nosounddevice.moc"
