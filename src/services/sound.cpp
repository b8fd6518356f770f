#include "sound.h"

#include "core/toneimage.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <alsa/asoundlib.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <memory>
#include <thread>
#include <utility>

namespace {

// ALSA prints its complaints (no card, no mixer) to stderr; a missing device is an
// ordinary state for this program, so keep quiet.
void silentAlsaErrors(const char *, int, const char *, int, const char *, ...) { }

void silenceAlsa()
{
    static const bool done = [] {
        snd_lib_error_set_handler(&silentAlsaErrors);
        return true;
    }();
    Q_UNUSED(done);
}

struct PcmCloser
{
    void operator()(snd_pcm_t *pcm) const { snd_pcm_close(pcm); }
};
struct MixerCloser
{
    void operator()(snd_mixer_t *mixer) const { snd_mixer_close(mixer); }
};

struct WaveData
{
    snd_pcm_format_t format = SND_PCM_FORMAT_UNKNOWN;
    unsigned channels = 0;
    unsigned rate = 0;
    unsigned frameBytes = 0;
    QByteArray samples;
};

quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}
quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

// Reads the fmt and data chunks of a RIFF WAVE image; anything unexpected gives an
// empty result.
WaveData parseWave(const QByteArray &image)
{
    WaveData wave;
    if (image.size() < 12 || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE")
        return {};
    qsizetype pos = 12;
    bool haveFormat = false;
    while (pos + 8 <= image.size()) {
        const char *chunk = image.constData() + pos;
        const quint32 size = le32(chunk + 4);
        const qsizetype body = pos + 8;
        if (size > quint32(image.size() - body))
            return {};
        if (qstrncmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            const quint16 tag = le16(chunk + 8);
            wave.channels = le16(chunk + 10);
            wave.rate = le32(chunk + 12);
            const quint16 bits = le16(chunk + 22);
            if (tag != 1 || wave.channels == 0 || wave.rate == 0)
                return {};
            if (bits == 8)
                wave.format = SND_PCM_FORMAT_U8;
            else if (bits == 16)
                wave.format = SND_PCM_FORMAT_S16_LE;
            else
                return {};
            wave.frameBytes = wave.channels * bits / 8;
            haveFormat = true;
        } else if (qstrncmp(chunk, "data", 4) == 0 && haveFormat) {
            wave.samples = image.mid(body, size);
            return wave;
        }
        pos = body + size + (size & 1); // chunks are padded to even sizes
    }
    return {};
}

// The samples of an unsigned 8-bit image as signed 16-bit ones around zeroLevel, the
// byte that stands for silence (128 by the format, one less in the game's tones).
// Behind a sound server a stream that runs dry is filled with zero bytes, which in
// unsigned 8-bit is the lowest level, not silence: every sound would be followed by a
// thump. In 16 bits the server's fill is silence, and so is the zero level.
WaveData Widened(WaveData wave, int zeroLevel)
{
    if (wave.format != SND_PCM_FORMAT_U8)
        return wave;
    QByteArray wide(wave.samples.size() * 2, Qt::Uninitialized);
    char *out = wide.data();
    for (const char byte : std::as_const(wave.samples)) {
        const int level = qBound(-32768, (int(quint8(byte)) - zeroLevel) * 256, 32767);
        qToLittleEndian<qint16>(qint16(level), out);
        out += 2;
    }
    wave.samples = wide;
    wave.format = SND_PCM_FORMAT_S16_LE;
    wave.frameBytes = wave.channels * 2;
    return wave;
}

// The one playback device of the program. It stays open between sounds, because
// opening it means connecting to the sound server (tens of milliseconds); it is
// closed after a quiet spell, so that an idle program holds no stream of the server,
// and when the application object goes away. Everything runs on the GUI thread.
class Output
{
public:
    static Output &instance()
    {
        static Output output;
        return output;
    }
    ~Output() { close(); }

    bool play(const WaveData &wave);
    void close()
    {
        m_pcm.reset();
        m_format = SND_PCM_FORMAT_UNKNOWN;
    }

private:
    Output() = default;
    bool openFor(const WaveData &wave);
    void startAfresh();
    void stop();
    void quietAfterSound();
    QTimer *quietTimer(QPointer<QTimer> &timer, void (Output::*then)());

    // Stopped this long after the last sound, when it has surely been heard: behind a
    // sound server a stream that ran dry keeps the server's output running.
    static constexpr int QuietStopMs = 500;
    // Closed this long after the last sound; a game makes a sound every few seconds.
    static constexpr int QuietCloseMs = 10000;
    // What a sound may take beyond its own length before the caller gets control back.
    static constexpr int LateMs = 25;
    // 50 ms of buffering is plenty for tones of 10 to 20 ms and keeps the keys responsive.
    static constexpr unsigned BufferUs = 50000;
    // Silence played after every sound. PipeWire's PulseAudio server, reached through
    // ALSA's PulseAudio plugin, drops what is left of a stream that runs dry within its
    // cycle: the last third of a tone of 20 ms went unheard. The silence carries the
    // sound through; the caller gets control back when the sound itself has played.
    static constexpr unsigned TailMs = 25;

    std::unique_ptr<snd_pcm_t, PcmCloser> m_pcm;
    snd_pcm_format_t m_format = SND_PCM_FORMAT_UNKNOWN;
    unsigned m_channels = 0;
    unsigned m_rate = 0;
    QPointer<QTimer> m_stopTimer;
    QPointer<QTimer> m_closeTimer;
};

bool Output::openFor(const WaveData &wave)
{
    if (m_pcm && wave.format == m_format && wave.channels == m_channels && wave.rate == m_rate)
        return true;
    close();
    silenceAlsa();
    // Never wait for the device: one that another program holds (EBUSY) or that cannot
    // take a client right now (EAGAIN) means no sound this time, not no device.
    snd_pcm_t *raw = nullptr;
    if (snd_pcm_open(&raw, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    std::unique_ptr<snd_pcm_t, PcmCloser> pcm(raw);
    if (snd_pcm_set_params(pcm.get(), wave.format, SND_PCM_ACCESS_RW_INTERLEAVED, wave.channels, wave.rate, 1, BufferUs)
        < 0)
        return false;
    // A tone is shorter than the buffer: start with the first sample instead of waiting
    // for a full buffer, since nothing else will start the device.
    snd_pcm_sw_params_t *sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(pcm.get(), sw) < 0 || snd_pcm_sw_params_set_start_threshold(pcm.get(), sw, 1) < 0
        || snd_pcm_sw_params(pcm.get(), sw) < 0)
        return false;
    m_pcm = std::move(pcm);
    m_format = wave.format;
    m_channels = wave.channels;
    m_rate = wave.rate;
    static const bool closesAtExit = [] {
        qAddPostRoutine([] { Output::instance().close(); });
        return true;
    }();
    Q_UNUSED(closesAtExit);
    return true;
}

// Every sound starts on a freshly prepared device. A device that still plays the end
// of the last sound is not given more to play: behind a sound server a stream that
// ran dry waits for a fill of its buffer before it plays again (the next tone would
// be held back or lost), and its position stops moving. Sounds follow each other only
// after the last one has been played (PlayTone waits for that), so this cuts nothing.
void Output::startAfresh()
{
    snd_pcm_t *pcm = m_pcm.get();
    if (snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED)
        return;
    snd_pcm_drop(pcm);
    snd_pcm_prepare(pcm);
}

void Output::stop()
{
    if (m_pcm)
        snd_pcm_drop(m_pcm.get());
}

QTimer *Output::quietTimer(QPointer<QTimer> &timer, void (Output::*then)())
{
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [then] { (Output::instance().*then)(); });
    }
    return timer;
}

void Output::quietAfterSound()
{
    if (!QCoreApplication::instance())
        return; // no event loop: the device is closed at exit
    quietTimer(m_stopTimer, &Output::stop)->start(QuietStopMs);
    quietTimer(m_closeTimer, &Output::close)->start(QuietCloseMs);
}

bool Output::play(const WaveData &wave)
{
    if (!openFor(wave))
        return false;
    snd_pcm_t *pcm = m_pcm.get();
    startAfresh();

    // Waits are bounded by the sound's own length: a device that stalls costs the
    // caller a few milliseconds more, never seconds (draining behind a sound server
    // takes up to two seconds, whatever the length of the sound).
    const snd_pcm_uframes_t frames = wave.samples.size() / wave.frameBytes;
    const snd_pcm_uframes_t tail = snd_pcm_uframes_t(wave.rate) * TailMs / 1000;
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = qint64(((frames + tail) * 1000 + wave.rate - 1) / wave.rate) + LateMs;
    const auto msLeft = [&] { return int(qMax<qint64>(0, deadline - clock.elapsed())); };

    // Silence is zero in the signed formats played (8-bit sounds are widened).
    const QByteArray samples = wave.samples + QByteArray(qsizetype(tail * wave.frameBytes), '\0');
    const char *data = samples.constData();
    snd_pcm_uframes_t left = frames + tail;
    while (left > 0) {
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm, data, left);
        if (written == -EAGAIN) {
            if (msLeft() == 0 || snd_pcm_wait(pcm, msLeft()) == 0)
                break; // the device takes no more in time: the rest is left out
            continue;
        }
        if (written < 0) {
            if (snd_pcm_recover(pcm, int(written), 1) < 0) {
                close(); // gone (unplugged, server ended): open afresh next time
                return false;
            }
            continue;
        }
        data += written * wave.frameBytes;
        left -= snd_pcm_uframes_t(written);
    }

    // Return when the device says the sound has been played, with no more than the
    // silence after it still to come (all of it when the device took less). The device
    // is left running: a sound server's own idea of that moment lags its estimate by
    // some milliseconds, and stopping the device now would cut the end of the sound.
    const snd_pcm_sframes_t silenceWritten
        = qMax<snd_pcm_sframes_t>(0, snd_pcm_sframes_t(tail) - snd_pcm_sframes_t(left));
    for (;;) {
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(pcm, &delay) < 0 || delay <= silenceWritten)
            break;
        const int wait = qMin<int>(msLeft(), int(((delay - silenceWritten) * 1000 + wave.rate - 1) / wave.rate));
        if (wait <= 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    quietAfterSound();
    return true;
}

bool PlayImage(const QByteArray &image, int zeroLevel)
{
    const WaveData wave = parseWave(image);
    if (wave.format == SND_PCM_FORMAT_UNKNOWN)
        return false;
    return Output::instance().play(Widened(wave, zeroLevel));
}

} // namespace

bool PlayWaveImage(const QByteArray &image)
{
    return PlayImage(image, 128);
}

void CloseSoundOutput()
{
    Output::instance().close();
}

void PlayTone(int frequency, int durationMs, quint8 volume)
{
    if (!ToneImage::FrequencyPlayable(frequency)) {
        QMessageBox box(QMessageBox::NoIcon, QString(),
            QString::asprintf("Sample rate of %d is too Low to play a tone of %dHz", ToneImage::SampleRate, frequency),
            QMessageBox::Ok);
        box.exec();
        return;
    }
    PlayImage(ToneImage::Build(frequency, durationMs, volume), ToneImage::SilenceLevel);
}

bool SoundDeviceAvailable()
{
    silenceAlsa();
    snd_pcm_t *pcm = nullptr;
    const int err = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (err == 0) {
        snd_pcm_close(pcm);
        return true;
    }
    // A device held by another program (or by our own output) is there all the same.
    // ALSA keeps the plugin a failed attempt loaded (and the sound server's client
    // library behind it) until the program ends. That is left so on purpose: PipeWire's
    // client leaks what it set up each time it is unloaded, which the device's recheck
    // would repeat every few seconds, and PulseAudio's cannot be unloaded at all.
    return err == -EBUSY || err == -EAGAIN;
}

namespace {

// The default mixer, opened and loaded; null when there is none.
std::unique_ptr<snd_mixer_t, MixerCloser> openDefaultMixer()
{
    silenceAlsa();
    snd_mixer_t *raw = nullptr;
    if (snd_mixer_open(&raw, 0) < 0)
        return nullptr;
    std::unique_ptr<snd_mixer_t, MixerCloser> mixer(raw);
    if (snd_mixer_attach(mixer.get(), "default") < 0 || snd_mixer_selem_register(mixer.get(), nullptr, nullptr) < 0
        || snd_mixer_load(mixer.get()) < 0)
        return nullptr;
    return mixer;
}

// Whether the main output's playback switch exists and is on.
bool masterSwitchOn(snd_mixer_t *mixer)
{
    snd_mixer_selem_id_t *id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, "Master");
    snd_mixer_elem_t *master = snd_mixer_find_selem(mixer, id);
    if (!master || !snd_mixer_selem_has_playback_switch(master))
        return false;
    int on = 0;
    if (snd_mixer_selem_get_playback_switch(master, SND_MIXER_SCHN_FRONT_LEFT, &on) < 0)
        return false;
    return on != 0;
}

} // namespace

bool SoundNotMuted()
{
    const auto mixer = openDefaultMixer();
    return mixer && masterSwitchOn(mixer.get());
}

struct SoundMonitor::Mixer
{
    std::unique_ptr<snd_mixer_t, MixerCloser> handle;
    QElapsedTimer sinceLastTry; // a missing mixer is looked for again only now and then
};

SoundMonitor::SoundMonitor(std::chrono::milliseconds deviceRecheck)
    : m_mixer(std::make_unique<Mixer>())
    , m_deviceRecheck(deviceRecheck)
{ }

SoundMonitor::~SoundMonitor() = default;

bool SoundMonitor::deviceAvailable()
{
    if (!m_sinceDeviceCheck.isValid() || m_sinceDeviceCheck.elapsed() >= m_deviceRecheck.count()) {
        m_device = SoundDeviceAvailable();
        m_sinceDeviceCheck.start();
    }
    return m_device;
}

bool SoundMonitor::notMuted()
{
    if (m_mixer->handle && snd_mixer_handle_events(m_mixer->handle.get()) < 0)
        m_mixer->handle.reset(); // the device went away; open it afresh
    if (!m_mixer->handle
        && (!m_mixer->sinceLastTry.isValid() || m_mixer->sinceLastTry.elapsed() >= m_deviceRecheck.count())) {
        m_mixer->handle = openDefaultMixer();
        m_mixer->sinceLastTry.start();
    }
    return m_mixer->handle && masterSwitchOn(m_mixer->handle.get());
}
