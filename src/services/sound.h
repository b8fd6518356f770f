#pragma once

#include <QByteArray>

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
