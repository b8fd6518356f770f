#include "toneimage.h"

#include <QtEndian>

#include <cmath>
#include <numbers>

namespace ToneImage {

namespace {
    void appendLe32(QByteArray &out, quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    void appendLe16(QByteArray &out, quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    }
} // namespace

bool FrequencyPlayable(int frequency)
{
    // Compared in extended precision: 0.6 x 11025 is 6615 exactly, which still plays.
    return static_cast<long double>(frequency) <= 0.6L * SampleRate;
}

int SampleCount(int durationMs)
{
    return int(qint64(durationMs) * SampleRate / 1000);
}

QByteArray Samples(int frequency, int durationMs, quint8 volume)
{
    const int n = std::max(0, SampleCount(durationMs));
    QByteArray out;
    out.reserve(n);
    const double w = double(frequency) * 2.0 * std::numbers::pi;
    for (int i = 0; i < n; ++i) {
        const double x = std::sin(double(i) * w / SampleRate);
        const int v = int(std::trunc(double(volume) * x));
        // Wraps like a byte; callers keep the volume at 127 or below.
        out.append(char(quint8((v + SilenceLevel) & 0xFF)));
    }
    return out;
}

QByteArray Build(int frequency, int durationMs, quint8 volume)
{
    const QByteArray samples = Samples(frequency, durationMs, volume);
    const quint32 n = quint32(samples.size());
    QByteArray image;
    image.reserve(HeaderSize + samples.size());
    image.append("RIFF", 4);
    appendLe32(image, 38 + n);
    image.append("WAVE", 4);
    image.append("fmt ", 4);
    appendLe32(image, 18); // extended format block with its extra-size field
    appendLe16(image, 1); // PCM
    appendLe16(image, 1); // mono
    appendLe32(image, SampleRate);
    appendLe32(image, SampleRate); // bytes per second = block align x rate
    appendLe16(image, 1); // block align
    appendLe16(image, 8); // bits per sample
    appendLe16(image, 0); // no extra format bytes
    image.append("data", 4);
    appendLe32(image, n);
    image.append(samples);
    return image;
}

} // namespace ToneImage
