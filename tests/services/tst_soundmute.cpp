#include "core/toneimage.h"
#include "services/sound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <chrono>

// Runs under a private sound server (with-soundserver.sh): the main output's
// switch is flipped with pactl, exactly as a desktop mixer would.
class TestSoundMute : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_sink = qEnvironmentVariable("QUAXEL_TEST_SINK");
        QVERIFY2(!m_sink.isEmpty(), "run me through with-soundserver.sh");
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

    // The main window asks every 200 ms; a switch flipped in the desktop's mixer must
    // show at the next tick.
    void monitorSeesTheSwitchChangeWithinOneTick()
    {
        SoundMonitor monitor;
        QVERIFY(monitor.deviceAvailable());
        for (const char *mute : { "1", "0", "1", "0" }) {
            QCOMPARE(QProcess::execute("pactl", { "set-sink-mute", m_sink, mute }), 0);
            // The server reports the change to the open mixer on its own time.
            QTRY_COMPARE_WITH_TIMEOUT(monitor.notMuted(), QByteArray(mute) == "0", 200);
        }
    }

    // The device is looked for again only every few seconds, so a device that goes
    // away or comes back shows within that time and not at every question.
    void monitorSeesTheDeviceGoAndComeBackWithinTheRecheck()
    {
        const QByteArray serverConf = qgetenv("ALSA_CONFIG_PATH");
        QFile original(QString::fromLocal8Bit(serverConf));
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray withServer = original.readAll();
        QTemporaryDir dir;
        const QString conf = dir.filePath("asound.conf");
        QVERIFY(writeFile(conf, withServer));
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(conf));
        const auto restore = qScopeGuard([&] { qputenv("ALSA_CONFIG_PATH", serverConf); });

        constexpr std::chrono::milliseconds recheck(1000);
        SoundMonitor monitor(recheck);
        QVERIFY(monitor.deviceAvailable());
        // ALSA reads its configuration again when the file has changed: the default
        // device now points at a card that does not exist.
        QVERIFY(writeFile(conf, "pcm.!default { type hw card 42 }\n"));
        QTRY_VERIFY_WITH_TIMEOUT(!monitor.deviceAvailable(), 3 * recheck.count());
        QVERIFY(writeFile(conf, withServer));
        QVERIFY(!monitor.deviceAvailable()); // not asked again before the recheck
        QTRY_VERIFY_WITH_TIMEOUT(monitor.deviceAvailable(), 3 * recheck.count());
    }

    // Behind the sound server a tone used to take two seconds (the drain); now it takes
    // its own length and a little more. The first tone opens the device.
    void tonesReturnSoonAfterTheyHavePlayed_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("volume");
        QTest::newRow("key tone") << 400 << 20 << 20;
        QTest::newRow("landing tone") << 1900 << 10 << 60;
        QTest::newRow("drop tone") << 1800 << 10 << 15;
    }

    void tonesReturnSoonAfterTheyHavePlayed()
    {
        QFETCH(int, frequency);
        QFETCH(int, duration);
        QFETCH(int, volume);
        QCOMPARE(QProcess::execute("pactl", { "set-sink-mute", m_sink, "0" }), 0);
        PlayTone(400, 20, 20);
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer clock;
            clock.start();
            PlayTone(frequency, duration, quint8(volume));
            const qint64 took = clock.elapsed();
            // No shorter than about the tone itself: the call waits for the device to play it.
            QVERIFY2(took >= duration / 2 && took < 200, qPrintable(QStringLiteral("%1 ms").arg(took)));
        }
    }

    // Tones with pauses between them, as a player's keys make them, reach the speakers
    // whole and alone: none is held back, cut short or lost, and silence follows each.
    // Recorded from the sink's monitor, as the speakers get it. (Unsigned 8-bit samples
    // went wrong behind a server that fills a stream running dry with zero bytes: half a
    // second at full negative scale after every tone, a thump.)
    void tonesAreHeardWholeAndFollowedBySilence_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("fast keys") << 40;
        QTest::newRow("slow keys") << 150;
        QTest::newRow("longer than the device stays running") << 700;
    }

    void tonesAreHeardWholeAndFollowedBySilence()
    {
        QFETCH(int, pauseMs);
        QCOMPARE(QProcess::execute("pactl", { "set-sink-mute", m_sink, "0" }), 0);
        QProcess recorder;
        recorder.start("parecord",
            { "--device=" + m_sink + ".monitor", "--raw", "--format=s16le", "--rate=11025", "--channels=1",
                "--latency-msec=20" });
        QVERIFY(recorder.waitForStarted());
        const auto stop = qScopeGuard([&] {
            recorder.kill();
            recorder.waitForFinished();
        });
        CloseSoundOutput(); // every run starts as a game's first tone does
        QByteArray heard;
        QTRY_VERIFY((heard += recorder.readAllStandardOutput()).size() > 11025 / 2); // a quarter second runs

        constexpr int Tones = 8;
        for (int i = 0; i < Tones; ++i) {
            PlayTone(1900, 20, 60);
            QTest::qWait(pauseMs);
        }
        QTest::qWait(800); // past the moment the device is stopped
        heard += recorder.readAllStandardOutput();

        const Recording recording(heard);
        const int toneSamples = ToneImage::SampleCount(20);
        const QString server = qEnvironmentVariable("QUAXEL_SOUND_SERVER");
        const QString route = qEnvironmentVariable("QUAXEL_SOUND_ROUTE");
        qInfo("%s through ALSA's %s plugin: %d bursts of %d to %d samples (the tone: %d), longest run at full "
              "scale %d samples, largest offset after a tone %d",
            qPrintable(server), qPrintable(route), recording.bursts, recording.shortestBurst, recording.longestBurst,
            toneSamples, recording.longestAtFullScale, recording.largestOffsetAfter);
        QCOMPARE(recording.longestAtFullScale, 0);
        QCOMPARE(recording.bursts, Tones);
        // Each whole, give or take the few samples that resampling twice blurs. (PipeWire's
        // PulseAudio server dropped the last third of a tone when the stream ran dry.)
        // PulseAudio's null sink does not pass short streams whole to its monitor, not
        // even aplay's plain tones: there the recording cannot judge a tone's length.
        if (server == QLatin1String("pulseaudio"))
            return;
        QVERIFY2(recording.shortestBurst >= toneSamples * 9 / 10,
            qPrintable(QStringLiteral("the shortest burst takes %1 samples").arg(recording.shortestBurst)));
        // Silence after a tone is silence: no level the speaker would be pushed to and
        // let go from (a hundredth of full scale is far below the tone's own).
        QVERIFY2(recording.largestOffsetAfter < 328, qPrintable(QString::number(recording.largestOffsetAfter)));
    }

private:
    // A tone's sample counts as loud beyond this deviation from silence (of 8-bit's 127).
    static constexpr int LoudLevel = 30;

    // What a recording of tones (16-bit mono at 11025 samples per second) holds.
    struct Recording
    {
        explicit Recording(const QByteArray &bytes)
        {
            constexpr int Gap = 11025 * 15 / 1000; // bursts are told apart by 15 ms of silence
            constexpr int Settle = 11025 * 5 / 1000; // the resampler's tail after a burst
            QList<int> levels;
            for (qsizetype i = 0; i + 2 <= bytes.size(); i += 2)
                levels << qFromLittleEndian<qint16>(bytes.constData() + i);
            int quiet = Gap;
            int fullScaleRun = 0;
            int burstStart = 0;
            int lastLoud = -1;
            const auto endBurst = [&] {
                if (lastLoud < 0)
                    return;
                const int length = lastLoud - burstStart + 1;
                shortestBurst = bursts == 1 ? length : qMin(shortestBurst, length);
                longestBurst = qMax(longestBurst, length);
            };
            int index = -1;
            qint64 sum = 0;
            int summed = 0;
            const auto endStretch = [&] {
                if (summed > 0)
                    largestOffsetAfter = qMax(largestOffsetAfter, int(qAbs(sum / summed)));
                sum = 0;
                summed = 0;
            };
            for (const int level : std::as_const(levels)) {
                ++index;
                fullScaleRun = qAbs(level) >= 32000 ? fullScaleRun + 1 : 0;
                longestAtFullScale = qMax(longestAtFullScale, fullScaleRun);
                if (qAbs(level) > LoudLevel * 256) {
                    if (quiet >= Gap) {
                        endBurst();
                        ++bursts;
                        burstStart = index;
                        endStretch();
                    }
                    lastLoud = index;
                    quiet = 0;
                } else {
                    // The stretch after a burst, once the burst has died away.
                    if (bursts > 0 && ++quiet > Settle) {
                        sum += level;
                        ++summed;
                    }
                }
            }
            endBurst();
            endStretch();
        }

        int bursts = 0;
        int shortestBurst = 0; // from the first loud sample to the last
        int longestBurst = 0;
        int longestAtFullScale = 0;
        int largestOffsetAfter = 0; // the largest mean level of the stretch after a burst
    };

    static bool writeFile(const QString &path, const QByteArray &content)
    {
        // A new file each time: ALSA notices a change by the file's identity and time.
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
    }

    QString m_sink;
};

QTEST_GUILESS_MAIN(TestSoundMute)
#include "tst_soundmute.moc"
