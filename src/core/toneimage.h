#pragma once

#include <QByteArray>

// The sine tones the game plays: unsigned 8-bit mono PCM at 11025 samples per second
// in a complete RIFF WAVE image (46-byte header with the 18-byte format block).
namespace ToneImage {

inline constexpr int SampleRate = 11025;
inline constexpr int HeaderSize = 46;
inline constexpr int SilenceLevel = 127;

// Frequencies above 0.6 x the sample rate (6615 Hz) are refused.
bool FrequencyPlayable(int frequency);
// Number of samples for a duration: duration x 11025 / 1000, truncated.
int SampleCount(int durationMs);
// The whole WAVE image; volume is the peak deviation from the silence level.
QByteArray Build(int frequency, int durationMs, quint8 volume);
// The samples alone (the image without its header).
QByteArray Samples(int frequency, int durationMs, quint8 volume);

// The sine the samples follow: it differs from the C library's sin() by no more than
// 2^-52 for the angles of tones up to some 40 seconds (|x| below 1.6 million).
double Sine(double x);

} // namespace ToneImage
