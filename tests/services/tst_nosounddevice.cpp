/*
 * Checks that, with no card to open, the free functions and a SoundMonitor both report no device
 * and no unmuted output, and that playing a tone still returns.
 */
#include "services/sound.h"

#include <QTest>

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
        // The second query must also report silence after the first one fails.
        QVERIFY(!monitor.notMuted());
    }

    void playingWithoutADeviceDoesNothingHarmful() { PlayTone(400, 20, 20); }
};

QTEST_GUILESS_MAIN(TestNoSoundDevice)
#include "tst_nosounddevice.moc"
