#include "toneimage.h"

#include <QtEndian>

#include <algorithm>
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

    // Minimax polynomials of sine and cosine on [-pi/4, pi/4]: the coefficients of
    // r^3, r^5, ... r^13 and of r^4, r^6, ... r^14, in powers of z = r^2.
    constexpr double SineTerms[]
        = { -1.66666666666666324348e-01, 8.33333333332248946124e-03, -1.98412698298579493134e-04,
              2.75573137070700676789e-06, -2.50507602534068634195e-08, 1.58969099521155010221e-10 };
    constexpr double CosineTerms[]
        = { 4.16666666666666019037e-02, -1.38888888888741095749e-03, 2.48015872894767294178e-05,
              -2.75573143513906633035e-07, 2.08757232129817482790e-09, -1.13596475577881948265e-11 };

    double Polynomial(const double (&terms)[6], double z)
    {
        double sum = terms[5];
        for (int i = 4; i >= 0; --i)
            sum = terms[i] + z * sum;
        return sum;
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

double Sine(double x)
{
    // Computed here rather than by the C library: its sin() brings some 300 KB of the
    // maths library into memory on the first tone, for the rest of the game.
    // x = k pi/2 + r with |r| at most pi/4, pi/2 taken in three parts of 33 bits so that
    // k times each part is exact while k stays below 2^20 (Cody and Waite).
    constexpr double TwoOverPi = 6.36619772367581382433e-01;
    constexpr double HalfPi1 = 1.57079632673412561417e+00;
    constexpr double HalfPi2 = 6.07710050630396597660e-11;
    constexpr double HalfPi3 = 2.02226624871116645580e-21;
    const double q = x * TwoOverPi;
    const long long k = static_cast<long long>(q < 0 ? q - 0.5 : q + 0.5);
    const double kf = static_cast<double>(k);
    const double r = ((x - kf * HalfPi1) - kf * HalfPi2) - kf * HalfPi3;
    const double z = r * r;
    const double sine = r + r * z * Polynomial(SineTerms, z);
    const double cosine = 1.0 - 0.5 * z + z * z * Polynomial(CosineTerms, z);
    switch (k & 3) {
    case 0:
        return sine;
    case 1:
        return cosine;
    case 2:
        return -sine;
    default:
        return -cosine;
    }
}

QByteArray Samples(int frequency, int durationMs, quint8 volume)
{
    const int n = std::max(0, SampleCount(durationMs));
    QByteArray out;
    out.reserve(n);
    const double w = double(frequency) * 2.0 * std::numbers::pi;
    for (int i = 0; i < n; ++i) {
        const double x = Sine(double(i) * w / SampleRate);
        const int v = int(double(volume) * x); // towards zero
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
