#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>

// Small drawing helpers shared by all pictures. Everything here is deterministic:
// the same build draws the same bytes, so regenerated art only changes on purpose.

// A fixed-seed generator (SplitMix64). std::uniform_*_distribution is not specified
// bit for bit across standard libraries, so the art uses its own conversions.
class Rng
{
public:
    explicit Rng(std::uint64_t seed)
        : m_state(seed)
    { }
    std::uint64_t next();
    double uniform(); // [0, 1)
    double range(double low, double high); // [low, high)

private:
    std::uint64_t m_state;
};

// Smooth value noise in [0, 1]; fbm sums octaves for cloud- and sand-like texture.
double valueNoise(double x, double y, std::uint32_t seed);
double fbm(double x, double y, std::uint32_t seed, int octaves);

// A transparent ARGB canvas.
QImage blankCanvas(int width, int height);

// Linear blend of two colours, t in [0, 1].
QColor mix(const QColor &a, const QColor &b, double t);

// Adds a little per-pixel grain so that smooth gradients do not band after JPEG
// compression; amplitude in 8-bit levels.
void addGrain(QImage &image, double amplitude, std::uint32_t seed);

// For pictures whose transparency is a single key colour: pixels at least alphaCut
// opaque are composed over `under` (the colour they will be seen on), all others
// become `key`. An opaque pixel that happens to equal the key is nudged off it, so
// nothing inside the picture is keyed out by accident.
QImage flattenWithKey(const QImage &art, const QColor &under, const QColor &key, int alphaCut);

// For GIF frames (one bit of transparency): pixels at least alphaCut opaque are
// composed over `under` and made fully opaque, all others fully transparent.
QImage hardenAlpha(const QImage &art, const QColor &under, int alphaCut);

// The picture as a JPEG of the given quality shows it: encoded and decoded again by
// Qt's own reader, artefacts and all. Throws std::runtime_error when either fails.
QImage throughJpeg(const QImage &image, int quality);

// Writes the image; throws std::runtime_error when the size is not the expected one
// or the file cannot be written. quality is used for JPEG only.
void writePicture(const QImage &image, const QString &path, int width, int height, int quality = -1);
