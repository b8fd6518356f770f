#include "sound.h"

#include "toneimage.h"

#include <QMessageBox>
#include <QtEndian>

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <memory>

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

} // namespace

bool PlayWaveImage(const QByteArray &image)
{
    const WaveData wave = parseWave(image);
    if (wave.format == SND_PCM_FORMAT_UNKNOWN)
        return false;
    silenceAlsa();
    snd_pcm_t *raw = nullptr;
    if (snd_pcm_open(&raw, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return false;
    std::unique_ptr<snd_pcm_t, PcmCloser> pcm(raw);
    // 50 ms of buffering is plenty for tones of 10 to 20 ms and keeps the key responsive.
    if (snd_pcm_set_params(pcm.get(), wave.format, SND_PCM_ACCESS_RW_INTERLEAVED, wave.channels, wave.rate, 1, 50000)
        < 0)
        return false;
    const char *data = wave.samples.constData();
    snd_pcm_uframes_t left = wave.samples.size() / wave.frameBytes;
    while (left > 0) {
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm.get(), data, left);
        if (written < 0) {
            if (snd_pcm_recover(pcm.get(), int(written), 1) < 0)
                return false;
            continue;
        }
        data += written * wave.frameBytes;
        left -= snd_pcm_uframes_t(written);
    }
    snd_pcm_drain(pcm.get());
    return true;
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
    PlayWaveImage(ToneImage::Build(frequency, durationMs, volume));
}

bool SoundDeviceAvailable()
{
    silenceAlsa();
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    snd_pcm_close(pcm);
    return true;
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
