#pragma once

#include <QByteArray>
#include <QElapsedTimer>

#include <chrono>
#include <memory>

// Sound output of the program: synthesised tones and the embedded greeting, played
// synchronously through the system's default ALSA device.

// Plays a sine tone and returns when it has finished. A frequency above 6615 Hz is
// refused with a plain message box ("Sample rate of ... is too Low ...").
void PlayTone(int frequency, int durationMs, quint8 volume);

// Plays a RIFF WAVE image (PCM, 8 or 16 bits) and returns when it has finished.
// Returns false when nothing could be played; callers do not report that.
bool PlayWaveImage(const QByteArray &image);

// True when the default playback device can be opened.
bool SoundDeviceAvailable();

// True when the main output's playback switch ("Master" on the default mixer) exists
// and is on; a missing mixer, element or switch counts as muted.
bool SoundNotMuted();

// The same two questions, cheap enough to be asked every 200 ms and on every key: the
// mixer stays open between questions and reports switch changes as they happen, and
// the device is looked for again only after deviceRecheck (opening the device means a
// round trip to the sound server). Not-muted implies nothing about the device; callers
// combine both, as with the free functions.
class SoundMonitor
{
public:
    explicit SoundMonitor(std::chrono::milliseconds deviceRecheck = std::chrono::seconds(3));
    ~SoundMonitor();
    Q_DISABLE_COPY(SoundMonitor)

    bool deviceAvailable();
    bool notMuted();

private:
    struct Mixer;
    std::unique_ptr<Mixer> m_mixer;
    std::chrono::milliseconds m_deviceRecheck;
    QElapsedTimer m_sinceDeviceCheck;
    bool m_device = false;
};
