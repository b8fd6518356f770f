#pragma once

#include <QByteArray>
#include <QElapsedTimer>

#include <chrono>
#include <memory>

// Sound output of the program: synthesised tones and the embedded greeting, played
// synchronously through the system's default ALSA device.
//
// The device is opened at the first sound and kept open between sounds (opening it
// means a round trip to the sound server). When an event loop runs, it is stopped half
// a second after the last sound and closed after ten quiet seconds; it is also closed
// when the application object is destroyed. Opening never waits: a device that
// another program holds just stays silent this time.

// Plays a sine tone and returns when the device reports it played: a tone of d ms
// returns after about d ms, at most about d + 25 ms once the device is open (plus the
// open itself for the first sound), however much the sound server buffers. A
// frequency above 6615 Hz is refused with a plain message box ("Sample rate of ... is
// too Low ...").
void PlayTone(int frequency, int durationMs, quint8 volume);

// Plays a RIFF WAVE image (PCM, 8 or 16 bits) and returns when it has finished, with
// the same bound. Returns false when nothing could be played (no device, a busy one,
// an image that is not PCM); callers do not report that.
bool PlayWaveImage(const QByteArray &image);

// Closes the playback device now instead of after the quiet spell; a file device then
// holds every sample played so far.
void CloseSoundOutput();

// True when the default playback device can be opened, or exists but is busy.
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
