#include "services/sound.h"
#include "core/toneimage.h"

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

    // Tones with pauses between them, as a player's keys make them, all reach the
    // speakers whole: none is held back, cut short or lost. The sound goes to a pipe
    // sink here, which passes on what the server plays, in real time, with the
    // latency of a sound card.
    void tonesWithPausesBetweenThemAreAllHeard_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("fast keys") << 40;
        QTest::newRow("slow keys") << 150;
    }

    void tonesWithPausesBetweenThemAreAllHeard()
    {
        QFETCH(int, pauseMs);
        QTemporaryDir dir;
        const QString fifo = dir.filePath("speakers");
        QProcess load;
        load.start("pactl",
            { "load-module", "module-pipe-sink", "sink_name=quaxel_speakers", "file=" + fifo, "format=s16le",
                "rate=44100", "channels=2", "use_system_clock_for_timing=yes" });
        QVERIFY(load.waitForFinished());
        QCOMPARE(load.exitCode(), 0);
        const QString module = QString::fromLatin1(load.readAllStandardOutput().trimmed());
        const auto unload = qScopeGuard([&] {
            QProcess::execute("pactl", { "set-default-sink", m_sink });
            QProcess::execute("pactl", { "unload-module", module });
        });
        QProcess speakers;
        speakers.start("cat", { fifo });
        QVERIFY(speakers.waitForStarted());
        QCOMPARE(QProcess::execute("pactl", { "set-default-sink", "quaxel_speakers" }), 0);
        CloseSoundOutput(); // the next tone opens the device on the new default sink
        QByteArray heard;
        QTRY_VERIFY((heard += speakers.readAllStandardOutput()).size() > 44100); // a quarter second runs

        constexpr int Tones = 8;
        for (int i = 0; i < Tones; ++i) {
            PlayTone(1900, 20, 60);
            QTest::qWait(pauseMs);
        }
        QTest::qWait(500);
        heard += speakers.readAllStandardOutput();
        speakers.kill();
        speakers.waitForFinished();

        // Left channel at 11025 samples per second, as 8-bit deviations from silence.
        QList<int> levels;
        for (qsizetype i = 0; i + 4 <= heard.size(); i += 16)
            levels << qAbs(qFromLittleEndian<qint16>(heard.constData() + i) / 256);
        const QByteArray tone = ToneImage::Samples(1900, 20, 60);
        const auto loudInTone
            = std::count_if(tone.begin(), tone.end(), [](char c) { return qAbs(quint8(c) - 127) > 30; });
        const auto loud = std::count_if(levels.begin(), levels.end(), [](int v) { return v > 30; });
        QCOMPARE(bursts(levels), Tones);
        // Each whole: resampling twice leaves a few per cent either way.
        QVERIFY2(qAbs(double(loud) / double(Tones * loudInTone) - 1.0) < 0.1,
            qPrintable(QStringLiteral("%1 loud samples, %2 per tone").arg(loud).arg(loudInTone)));
    }

private:
    // Stretches of sound, told apart by at least 15 ms of silence.
    static int bursts(const QList<int> &levels)
    {
        constexpr int Gap = 11025 * 15 / 1000;
        int count = 0;
        int quiet = Gap;
        for (const int level : levels) {
            if (level > 30) {
                if (quiet >= Gap)
                    ++count;
                quiet = 0;
            } else {
                ++quiet;
            }
        }
        return count;
    }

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
