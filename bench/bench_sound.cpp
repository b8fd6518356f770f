// Wall time of a tone, and processor time of the sound checks the main window makes
// five times a second.
//
// Tones: the game's 10 and 20 ms tones through PlayTone, on a plain ALSA device (the
// file plugin in front of the null device) and, when QUAXEL_TEST_SINK is set (run under
// tests/services/with-soundserver.sh), behind the sound server too. For comparison
// the same tone played the simple way: open the device, play, drain, close.
// Goal: a tone of d ms returns within d + 30 ms once the device is open.
//
// Checks: SoundDeviceAvailable and SoundNotMuted asked every 200 ms, against the
// same questions put to a SoundMonitor; the floor is a timer waking as often.
//
// Usage: bench_sound [seconds per check phase, default 10] [tones per row, default 50]

#include "core/toneimage.h"
#include "services/sound.h"
#include "services/waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <alsa/asoundlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The way a tone used to be played: its own device, drained before closing.
void playDrained(int frequency, int durationMs, quint8 volume)
{
    const QByteArray samples = ToneImage::Samples(frequency, durationMs, volume);
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_U8, SND_PCM_ACCESS_RW_INTERLEAVED, 1, ToneImage::SampleRate, 1, 50000)
        == 0) {
        snd_pcm_writei(pcm, samples.constData(), snd_pcm_uframes_t(samples.size()));
        snd_pcm_drain(pcm);
    }
    snd_pcm_close(pcm);
}

void reportTones(const char *device, const char *what, int durationMs, int count, const std::function<void()> &play)
{
    std::vector<double> took;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer clock;
        clock.start();
        play();
        took.push_back(msSince(clock));
        WaitMs(30); // a player's keys come no faster
    }
    std::sort(took.begin(), took.end());
    std::printf("%-10s %-28s %2d ms tone: median %7.1f ms, max %7.1f ms (%d tones)\n", device, what, durationMs,
        took[took.size() / 2], took.back(), count);
}

void benchTones(const char *device, int count)
{
    CloseSoundOutput();
    QElapsedTimer clock;
    clock.start();
    PlayTone(400, 20, 20);
    std::printf("%-10s %-28s 20 ms tone: %7.1f ms\n", device, "PlayTone, opening the device", msSince(clock));
    reportTones(device, "PlayTone", 20, count, [] { PlayTone(400, 20, 20); });
    reportTones(device, "PlayTone", 10, count, [] { PlayTone(1800, 10, 15); });
    CloseSoundOutput();
    const int drained = std::min(count, 5); // two seconds each behind a sound server
    reportTones(device, "open, play, drain, close", 20, drained, [] { playDrained(400, 20, 20); });
    reportTones(device, "open, play, drain, close", 10, drained, [] { playDrained(1800, 10, 15); });
}

void reportChecks(const char *what, int seconds, const std::function<void()> &tick)
{
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start(200);
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    WaitMs(quint32(seconds) * 1000);
    const double cpu = cpuSeconds() - cpu0;
    const double elapsed = wall.elapsed() / 1000.0;
    std::printf("%-44s %6.3f s CPU in %6.2f s = %5.2f %% of one core\n", what, cpu, elapsed, 100.0 * cpu / elapsed);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int tones = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    const bool server = !qEnvironmentVariableIsEmpty("QUAXEL_TEST_SINK");

    if (server) {
        benchTones("PulseAudio", tones);
        bool visible = false;
        reportChecks("sound checks, free functions, every 200 ms", seconds,
            [&visible] { visible = SoundDeviceAvailable() && SoundNotMuted(); });
        SoundMonitor monitor;
        reportChecks("sound checks, SoundMonitor, every 200 ms", seconds,
            [&] { visible = monitor.deviceAvailable() && monitor.notMuted(); });
        reportChecks("floor: a timer waking every 200 ms", seconds, [] {});
    }

    QTemporaryDir dir;
    QFile conf(dir.filePath("asound.conf"));
    if (!conf.open(QIODevice::WriteOnly))
        return 1;
    conf.write(QStringLiteral("pcm.!default { type file slave.pcm { type null } file \"%1\" format \"raw\" }\n")
                   .arg(dir.filePath("out.raw"))
                   .toUtf8());
    conf.close();
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(conf.fileName()));
    benchTones("ALSA file", tones);
    CloseSoundOutput();
    return 0;
}
