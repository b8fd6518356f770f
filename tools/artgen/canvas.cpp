/*
 * Supplies the repeatable building blocks every picture generator shares: a SplitMix64 generator,
 * hash-based value noise with an octave sum, colour blending and grain. It also turns antialiased
 * ARGB art into the forms it is saved in. flattenWithKey and hardenAlpha first convert to straight
 * ARGB32 so the private over() can blend each pixel onto the colour it will be seen on.
 * throughJpeg and writePicture are final steps and report failure by throwing std::runtime_error.
 */
#include "canvas.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

std::uint64_t Rng::next()
{
    // Each call advances the state by a fixed step and scrambles the result, so the sequence
    // depends only on the seed and the number of calls made.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform()
{
    // Keeps the top 53 bits and divides by 2^53, so every result is an exact double in [0, 1) and
    // 1.0 is never returned.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::range(double low, double high)
{
    return low + (high - low) * uniform();
}

namespace {

std::uint32_t latticeHash(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = seed ^ (std::uint32_t(x) * 0x27D4EB2Du) ^ (std::uint32_t(y) * 0x165667B1u);
    h ^= h >> 15;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

double lattice(int x, int y, std::uint32_t seed)
{
    // The low 24 bits divided by 0xFFFFFF give a value in [0, 1], with both ends reachable.
    return double(latticeHash(x, y, seed) & 0xFFFFFFu) / double(0xFFFFFF);
}

double smooth(double t)
{
    // Smoothstep is 0 at 0 and 1 at 1, with zero slope at both ends, so neighbouring noise cells
    // join without creases; smooth(0.25) = 0.15625.
    return t * t * (3.0 - 2.0 * t);
}

int clampByte(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

} // namespace

double valueNoise(double x, double y, std::uint32_t seed)
{
    // floor rather than truncation keeps negative coordinates in the right cell: x = -0.5 gives x0
    // = -1 and a fraction of 0.5.
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = smooth(x - x0);
    const double fy = smooth(y - y0);
    // Blends the four corner values bilinearly with the smoothed fractions; since each corner lies
    // in [0, 1], so does the result.
    const double top = lattice(x0, y0, seed) + (lattice(x0 + 1, y0, seed) - lattice(x0, y0, seed)) * fx;
    const double bottom = lattice(x0, y0 + 1, seed) + (lattice(x0 + 1, y0 + 1, seed) - lattice(x0, y0 + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

double fbm(double x, double y, std::uint32_t seed, int octaves)
{
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed and a frequency 2.03 times the last, so the layers do not
        // line up on one lattice; for three octaves the weights are 0.5, 0.25 and 0.125.
        sum += weight * valueNoise(x, y, seed + std::uint32_t(i) * 977u);
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    // Dividing by the summed weights (0.875 for three octaves) keeps the result in [0, 1].
    return sum / total;
}

QImage blankCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    // Every channel, alpha included, is interpolated, rounded and clamped; red from 0 to 255 at t
    // = 0.5 gives 127.5, which rounds to 128.
    return QColor(clampByte(a.red() + (b.red() - a.red()) * t), clampByte(a.green() + (b.green() - a.green()) * t),
        clampByte(a.blue() + (b.blue() - a.blue()) * t), clampByte(a.alpha() + (b.alpha() - a.alpha()) * t));
}

void addGrain(QImage &image, double amplitude, std::uint32_t seed)
{
    for (int y = 0; y < image.height(); ++y) {
        // Reads each row as 32-bit QRgb values, so the image needs a 32-bit format such as the one
        // blankCanvas makes.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset per pixel, the same for red, green and blue, so grain changes brightness
            // and not hue; an amplitude of 2 gives offsets in [-2, 2]. Alpha is left as it is.
            const double d = (lattice(x, y, seed) - 0.5) * 2.0 * amplitude;
            const QRgb p = line[x];
            line[x] = qRgba(clampByte(qRed(p) + d), clampByte(qGreen(p) + d), clampByte(qBlue(p) + d), qAlpha(p));
        }
    }
}

namespace {

// Composes one non-premultiplied pixel over an opaque colour.
QRgb over(QRgb p, const QColor &under)
{
    // The result is opaque; a pixel of alpha 0 yields exactly `under`.
    const double a = qAlpha(p) / 255.0;
    return qRgb(clampByte(qRed(p) * a + under.red() * (1 - a)), clampByte(qGreen(p) * a + under.green() * (1 - a)),
        clampByte(qBlue(p) * a + under.blue() * (1 - a)));
}

} // namespace

QImage flattenWithKey(const QImage &art, const QColor &under, const QColor &key, int alphaCut)
{
    const QImage src = art.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    const QRgb keyRgb = key.rgb();
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            QRgb p = qAlpha(in[x]) >= alphaCut ? over(in[x], under) : keyRgb;
            // Flipping the lowest bit of each channel moves an opaque pixel one level off the key,
            // so white becomes (254, 254, 254).
            if (qAlpha(in[x]) >= alphaCut && (p & 0xFFFFFFu) == (keyRgb & 0xFFFFFFu))
                p = qRgb(qRed(p) ^ 1, qGreen(p) ^ 1, qBlue(p) ^ 1);
            line[x] = p;
        }
    }
    return out;
}

QImage hardenAlpha(const QImage &art, const QColor &under, int alphaCut)
{
    const QImage src = art.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            line[x] = qAlpha(in[x]) >= alphaCut ? over(in[x], under) : qRgba(0, 0, 0, 0);
    }
    return out;
}

QImage throughJpeg(const QImage &image, int quality)
{
    QBuffer jpeg;
    jpeg.open(QIODevice::ReadWrite);
    QImageWriter writer(&jpeg, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    if (!writer.write(image))
        throw std::runtime_error(QStringLiteral("JPEG: %1").arg(writer.errorString()).toStdString());
    // The writer leaves the position at the end of the data, so the buffer is rewound before the
    // reader starts.
    jpeg.seek(0);
    QImageReader reader(&jpeg, "jpeg");
    QImage decoded = reader.read();
    if (decoded.isNull())
        throw std::runtime_error(QStringLiteral("JPEG: %1").arg(reader.errorString()).toStdString());
    return decoded;
}

void writePicture(const QImage &image, const QString &path, int width, int height, int quality)
{
    // The size is checked before the writer is created, so a wrongly sized picture is never
    // written.
    if (image.width() != width || image.height() != height)
        throw std::runtime_error(QStringLiteral("%1: drawn %2 x %3, expected %4 x %5")
                                     .arg(path)
                                     .arg(image.width())
                                     .arg(image.height())
                                     .arg(width)
                                     .arg(height)
                                     .toStdString());
    QImageWriter writer(path);
    // A negative quality, the default, keeps the writer's own settings.
    if (quality >= 0) {
        writer.setQuality(quality);
        writer.setOptimizedWrite(true);
    }
    if (!writer.write(image))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, writer.errorString()).toStdString());
}
