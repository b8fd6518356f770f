#include "services/sound.h"

#include <QProcess>
#include <QTest>

// Runs under a private PulseAudio server (with-pulseaudio.sh): the main output's
// switch is flipped with pactl, exactly as a desktop mixer would.
class TestSoundMute : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_sink = qEnvironmentVariable("QUAXEL_TEST_SINK");
        QVERIFY2(!m_sink.isEmpty(), "run me through with-pulseaudio.sh");
    }

    void muteSwitchIsRead_data()
    {
        QTest::addColumn<QString>("mute");
        QTest::addColumn<bool>("notMuted");
        QTest::newRow("muted") << "1" << false;
        QTest::newRow("unmuted") << "0" << true;
        QTest::newRow("muted again") << "1" << false;
    }

    void muteSwitchIsRead()
    {
        QFETCH(QString, mute);
        QFETCH(bool, notMuted);
        QCOMPARE(QProcess::execute("pactl", { "set-sink-mute", m_sink, mute }), 0);
        QVERIFY(SoundDeviceAvailable());
        QCOMPARE(SoundNotMuted(), notMuted);
    }

    void monitorSeesTheSwitchChangeAtOnce()
    {
        SoundMonitor monitor;
        QVERIFY(monitor.deviceAvailable());
        for (const char *mute : { "1", "0", "1", "0" }) {
            QCOMPARE(QProcess::execute("pactl", { "set-sink-mute", m_sink, mute }), 0);
            // The server reports the change to the open mixer on its own time.
            QTRY_COMPARE(monitor.notMuted(), QByteArray(mute) == "0");
        }
    }

    void toneIsPlayedInRealTimeAndReturns()
    {
        QProcess::execute("pactl", { "set-sink-mute", m_sink, "0" });
        PlayTone(400, 20, 20);
        PlayTone(1900, 10, 60);
        QVERIFY(SoundDeviceAvailable());
    }

private:
    QString m_sink;
};

QTEST_GUILESS_MAIN(TestSoundMute)
#include "tst_soundmute.moc"
