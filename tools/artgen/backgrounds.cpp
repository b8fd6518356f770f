/*
 * Paints the fixed-size background scenes into opaque RGB32 images. Each public scene function
 * fills a vertical gradient canvas and adds formula-driven light pixel by pixel with addLight. It
 * then paints shapes with a QPainter and finishes with addGrain. addLight writes scanlines
 * directly, so it runs only while no painter is open on the image; drawUnderwater ends and reopens
 * its painter around such a pass. Each scene seeds its own Rng with a fixed value and draws from
 * it in a fixed order, so adding or moving an rng call changes every random value drawn after it.
 */
#include "backgrounds.h"

#include "canvas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Every coordinate below is an absolute pixel position chosen for these dimensions.
constexpr int W = BackgroundWidth;
constexpr int H = BackgroundHeight;
constexpr double Pi = 3.14159265358979323846;

struct Stop
{
    double at;
    QColor colour;
};

// Stops are fractions of the height. Rows below the last stop keep its colour, by the gradient's
// default pad spread. The fill covers the whole uninitialised image.
QImage gradientCanvas(const std::vector<Stop> &stops)
{
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, H);
    for (const Stop &s : stops)
        g.setColorAt(s.at, s.colour);
    p.fillRect(image.rect(), g);
    return image;
}

// Adds colour * weight(x, y) to every pixel: for glows, haze and light bands that
// must follow a formula rather than a shape.
void addLight(QImage &image, const QColor &colour, const std::function<double(int, int)> &weight)
{
    // Only brightens: weights of zero or less are skipped and each channel is clamped at 255.
    // Example: red 200 plus colour red 120 at weight 0.5 gives 260, stored as 255. The QRgb cast
    // relies on the 32-bit format that gradientCanvas makes.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double w = weight(x, y);
            if (w <= 0.0)
                continue;
            const QRgb c = line[x];
            line[x] = qRgb(std::min(255, int(qRed(c) + colour.red() * w)),
                std::min(255, int(qGreen(c) + colour.green() * w)), std::min(255, int(qBlue(c) + colour.blue() * w)));
        }
    }
}

// Leaves the pen at NoPen and the brush at the gradient, so callers set both again before their
// next shapes.
void softDot(QPainter &p, QPointF centre, double radius, const QColor &colour)
{
    QRadialGradient g(centre, radius);
    QColor edge = colour;
    edge.setAlpha(0);
    g.setColorAt(0.0, colour);
    g.setColorAt(1.0, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

// A starry sky above `horizon`: many faint stars, a few bright ones with a small
// cross of light. Tints stay pale so no star competes with a block.
void drawStars(QPainter &p, Rng &rng, int count, double horizon, double strength)
{
    static const QColor tints[] = { QColor(255, 255, 255), QColor(210, 225, 255), QColor(255, 240, 205) };
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng.range(0, W), rng.range(0, horizon));
        // Stars lose brightness towards the horizon: factor 1.0 at the top and 0.3 at the horizon
        // line.
        const double fadeNearHorizon = 1.0 - 0.7 * (at.y() / horizon);
        // The power skews most stars faint. At strength 1 near the top, uniform 0.5 gives about
        // 0.17, and only values above about 0.8 pass the 0.55 threshold for a halo and cross.
        const double brightness = std::pow(rng.uniform(), 2.6) * strength * fadeNearHorizon;
        QColor tint = tints[rng.next() % 3];
        tint.setAlphaF(std::min(1.0, 0.25 + brightness));
        const double radius = 0.45 + 1.1 * brightness;
        // The halo and cross go down first, so the core dot drawn below stays on top of them.
        if (brightness > 0.55) {
            softDot(p, at, radius * 3.2, QColor(tint.red(), tint.green(), tint.blue(), 60));
            QColor ray = tint;
            ray.setAlpha(70);
            p.setPen(QPen(ray, 0.6));
            p.drawLine(at + QPointF(-4.5 * brightness, 0), at + QPointF(4.5 * brightness, 0));
            p.drawLine(at + QPointF(0, -4.5 * brightness), at + QPointF(0, 4.5 * brightness));
        }
        // drawLine needed a pen; the core dot must be drawn without one.
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(at, radius * 0.6, radius * 0.6);
    }
}

// A silhouette from x = 0 to W whose top follows `height(x)`, closed at the bottom.
QPainterPath skyline(const std::function<double(double)> &height)
{
    // Starts and ends two pixels outside the image, so antialiased edges never show at the sides
    // or bottom. The height is sampled once per integer x.
    QPainterPath path(QPointF(-2, H + 2));
    for (int x = -2; x <= W + 2; ++x)
        path.lineTo(x, height(x));
    path.lineTo(W + 2, H + 2);
    path.closeSubpath();
    return path;
}

// Jagged ridge heights by midpoint displacement over 257 points (enough for 203
// pixels), for mountain crests.
std::vector<double> ridgeProfile(Rng &rng, double base, double amplitude, double roughness)
{
    // n is a power of two, so halving the step from 256 down to 2 reaches every inner index. Each
    // level shrinks the random spread by roughness. Example: amplitude 40 and roughness 0.56 give
    // h[128] ±40, then ±22.4 at the next level, and so on. The two ends get only half the
    // amplitude, and sums can leave base ± amplitude.
    const int n = 256;
    std::vector<double> h(n + 1, base);
    h[0] = base + rng.range(-amplitude, amplitude) * 0.5;
    h[n] = base + rng.range(-amplitude, amplitude) * 0.5;
    double spread = amplitude;
    for (int step = n; step > 1; step /= 2) {
        for (int i = step / 2; i < n; i += step)
            h[i] = (h[i - step / 2] + h[i + step / 2]) / 2 + rng.range(-spread, spread);
        spread *= roughness;
    }
    return h;
}

double sampleProfile(const std::vector<double> &h, double x)
{
    // Maps x from -2 to W+2 onto the profile's indices and interpolates linearly. Capping i at
    // size-2 keeps i+1 valid: at x = W+2, t = 256 and i = 255, which returns h[256].
    const double t = std::clamp((x + 2) / (W + 4), 0.0, 1.0) * (h.size() - 1);
    const int i = std::min(int(t), int(h.size()) - 2);
    return h[i] + (h[i + 1] - h[i]) * (t - i);
}

// A fir tree of stacked tiers, optionally with snow lying on each tier.
void drawFir(QPainter &p, QPointF foot, double height, const QColor &needles, const QColor &snow)
{
    // The trunk goes first, from 0.14 height above the foot to 0.02 below it. Tiers follow from
    // the lowest up, each 20% narrower, so every tier overlaps the one below, including its snow
    // cap. Callers pass a fully transparent snow colour for bare trees.
    const double width = height * 0.62;
    const int tiers = 4;
    p.setPen(Qt::NoPen);
    p.setBrush(mix(needles, QColor(20, 12, 8), 0.5));
    p.drawRect(QRectF(foot.x() - height * 0.045, foot.y() - height * 0.14, height * 0.09, height * 0.16));
    for (int t = 0; t < tiers; ++t) {
        const double bottom = foot.y() - height * (0.1 + 0.21 * t);
        const double top = bottom - height * (0.42 - 0.03 * t);
        const double half = width * 0.5 * (1.0 - 0.2 * t);
        QPainterPath tier(QPointF(foot.x(), top));
        tier.quadTo(QPointF(foot.x() + half * 0.35, bottom - height * 0.12), QPointF(foot.x() + half, bottom));
        tier.quadTo(QPointF(foot.x(), bottom - height * 0.05), QPointF(foot.x() - half, bottom));
        tier.quadTo(QPointF(foot.x() - half * 0.35, bottom - height * 0.12), QPointF(foot.x(), top));
        p.setBrush(needles);
        p.drawPath(tier);
        if (snow.alpha() > 0) {
            QPainterPath cap(QPointF(foot.x(), top));
            cap.quadTo(QPointF(foot.x() + half * 0.3, bottom - height * 0.14),
                QPointF(foot.x() + half * 0.85, bottom - height * 0.015));
            cap.quadTo(
                QPointF(foot.x() + half * 0.2, bottom - height * 0.12), QPointF(foot.x(), bottom - height * 0.1));
            cap.quadTo(QPointF(foot.x() - half * 0.2, bottom - height * 0.12),
                QPointF(foot.x() - half * 0.85, bottom - height * 0.015));
            cap.quadTo(QPointF(foot.x() - half * 0.3, bottom - height * 0.14), QPointF(foot.x(), top));
            p.setBrush(snow);
            p.drawPath(cap);
        }
    }
}

} // namespace

QImage drawNightSky()
{
    QImage image = gradientCanvas({ { 0.0, QColor(6, 10, 32) }, { 0.45, QColor(16, 26, 68) },
        { 0.78, QColor(32, 46, 100) }, { 0.9, QColor(44, 58, 112) } });
    // The Milky Way: a soft diagonal band, mottled by noise.
    addLight(image, QColor(64, 72, 110), [](int x, int y) {
        // 0.8x + 0.6y projects onto a unit vector, so d is the signed distance in pixels from the
        // band's centre line. The band is Gaussian with sigma 30: at (100, 200), d = -50 and band
        // is about 0.25.
        const double d = (0.8 * x + 0.6 * y - 250.0);
        const double band = std::exp(-(d * d) / (2 * 30.0 * 30.0));
        return band * (0.2 + 0.8 * std::pow(fbm(x / 38.0, y / 38.0, 11, 4), 1.6)) * 0.55;
    });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(1);
    // Dust of very faint stars along the band, then the sky's own stars.
    for (int i = 0; i < 260; ++i) {
        // t runs along the direction (0.6, -0.8), which is perpendicular to the projection above,
        // so the dust follows the band's line with some jitter across it.
        const double t = rng.range(-40, 260);
        const QPointF at(t * 0.6 + 150 - rng.range(-30, 30) * 0.8, -t * 0.8 + 240 + rng.range(-30, 30) * 0.6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 210, 255, int(rng.range(25, 80))));
        p.drawEllipse(at, 0.35, 0.35);
    }
    drawStars(p, rng, 150, 330, 1.0);

    // A shooting star, faint and thin.
    QLinearGradient trail(QPointF(32, 96), QPointF(70, 118));
    trail.setColorAt(0, QColor(220, 230, 255, 0));
    trail.setColorAt(1, QColor(230, 238, 255, 150));
    p.setPen(QPen(QBrush(trail), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 96), QPointF(70, 118));

    // A crescent moon with a wide, quiet halo.
    const QPointF moon(152, 66);
    softDot(p, moon, 62, QColor(120, 140, 200, 46));
    softDot(p, moon, 26, QColor(200, 210, 240, 40));
    QPainterPath disc;
    disc.addEllipse(moon, 14, 14);
    QPainterPath bite;
    // The bite is offset up and to the left, leaving the lower right lit; the moon's light
    // gradient is centred on that side.
    bite.addEllipse(moon + QPointF(-7, -4), 13, 13);
    const QPainterPath crescent = disc.subtracted(bite);
    QRadialGradient moonLight(moon + QPointF(6, 4), 16);
    moonLight.setColorAt(0, QColor(246, 240, 214));
    moonLight.setColorAt(1, QColor(214, 206, 174));
    p.setPen(Qt::NoPen);
    p.setBrush(moonLight);
    p.drawPath(crescent);
    // The clip is saved and restored, so the craters stay inside the crescent and the hills drawn
    // later are not clipped.
    p.save();
    p.setClipPath(crescent);
    p.setBrush(QColor(180, 170, 140, 90));
    p.drawEllipse(moon + QPointF(9, 3), 2.2, 2.2);
    p.drawEllipse(moon + QPointF(5, 10), 1.6, 1.6);
    p.drawEllipse(moon + QPointF(11, -4), 1.3, 1.3);
    p.restore();

    // Two ranges of soft hills; the near one carries a few small trees.
    p.setBrush(QColor(22, 32, 72));
    p.drawPath(skyline([](double x) { return 352 + 9 * std::sin(x / 31.0 + 1.0) + 6 * std::sin(x / 13.0); }));
    QLinearGradient nearHill(0, 360, 0, H);
    nearHill.setColorAt(0, QColor(14, 20, 50));
    nearHill.setColorAt(1, QColor(8, 12, 32));
    p.setBrush(nearHill);
    // Keeping the near curve lets the firs stand on it, sunk 2 pixels into the hill. The fmod
    // gives fixed sizes from 14 to 23: at x = 18, 131.4 mod 9 = 5.4, a height of 19.4.
    const auto near = [](double x) { return 374 + 10 * std::sin(x / 40.0 + 3.2) + 4 * std::sin(x / 17.0 + 0.5); };
    p.drawPath(skyline(near));
    for (const double x : { 18.0, 27.0, 150.0, 161.0, 172.0, 186.0 })
        drawFir(p, QPointF(x, near(x) + 2), 14 + std::fmod(x * 7.3, 9.0), QColor(10, 15, 38), QColor(0, 0, 0, 0));
    // The painter is ended before addGrain receives the image.
    p.end();
    addGrain(image, 1.6, 101);
    return image;
}

QImage drawUnderwater()
{
    QImage image = gradientCanvas({ { 0.0, QColor(30, 104, 128) }, { 0.25, QColor(20, 82, 112) },
        { 0.65, QColor(11, 52, 86) }, { 1.0, QColor(6, 32, 60) } });
    // Rays of sunlight fanning down from the surface, fading with depth.
    struct Ray
    {
        double x, slant, width, strength;
    };
    const Ray rays[] = { { 18, 0.18, 16, 0.8 }, { 52, 0.12, 24, 1.0 }, { 88, 0.05, 14, 0.7 }, { 120, -0.02, 28, 0.9 },
        { 158, -0.1, 18, 0.75 }, { 190, -0.16, 22, 0.6 } };
    // Each ray's centre drifts by slant per row and its width grows with depth; overlapping rays
    // add together. Example: the ray at 52 on row 0 has half-width 12, so x = 58 gives d = 0.5,
    // weight 0.75, and a result of 0.165 after the 0.22 factor.
    addLight(image, QColor(90, 150, 150), [&rays](int x, int y) {
        double sum = 0.0;
        for (const Ray &r : rays) {
            const double centre = r.x + r.slant * y;
            const double half = r.width * (0.5 + y / 420.0);
            const double d = std::abs(x - centre) / half;
            if (d < 1.0)
                sum += r.strength * (1 - d * d) * std::exp(-y / 150.0);
        }
        return sum * 0.22;
    });
    // Shimmer of the surface at the very top.
    addLight(image, QColor(120, 190, 190), [](int x, int y) {
        if (y > 34)
            return 0.0;
        const double n = fbm(x / 9.0, y / 3.0 + std::sin(x / 14.0), 23, 3);
        // Only noise above 0.45 counts. It is squared, then faded to nothing at row 34.
        return std::pow(std::max(0.0, n - 0.45) * 2.2, 2.0) * (1.0 - y / 34.0) * 0.6;
    });

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(2);

    // A small school of fish, far away and nearly lost in the blue.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        const QPointF at(118 + i * 9 + rng.range(-3, 3), 150 + std::sin(i * 1.7) * 8 + rng.range(-2, 2));
        const double s = rng.range(0.8, 1.1);
        QPainterPath fish(at + QPointF(-5 * s, 0));
        fish.quadTo(at + QPointF(0, -2.6 * s), at + QPointF(4 * s, 0));
        fish.quadTo(at + QPointF(0, 2.6 * s), at + QPointF(-5 * s, 0));
        // The tail is a second subpath, started apart from the body.
        fish.moveTo(at + QPointF(-4.2 * s, 0));
        fish.lineTo(at + QPointF(-7.5 * s, -2.2 * s));
        fish.lineTo(at + QPointF(-7.5 * s, 2.2 * s));
        fish.closeSubpath();
        p.setBrush(QColor(8, 40, 66, 150));
        p.drawPath(fish);
    }

    // The sea floor: a sandy dune, darkened by the depth.
    const auto dune = [](double x) { return 366 + 8 * std::sin(x / 34.0 + 0.6) + 4 * std::sin(x / 11.0); };
    QLinearGradient sand(0, 350, 0, H);
    sand.setColorAt(0, QColor(62, 88, 92));
    sand.setColorAt(1, QColor(30, 48, 58));
    p.setBrush(sand);
    p.drawPath(skyline(dune));
    // addLight writes pixels directly, so the painter must be closed. begin() resets painter
    // settings, which is why the render hint and pen are set again after it.
    p.end();
    addLight(image, QColor(60, 80, 70), [&dune](int x, int y) {
        // The sand texture is added only on or below the dune surface.
        if (y < dune(x))
            return 0.0;
        return 0.22 * fbm(x / 5.0, y / 2.5, 31, 3);
    });
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Rocks half buried in the sand, lit faintly from above.
    const auto rock = [&p](QPointF at, double rx, double ry) {
        QLinearGradient shade(0, at.y() - ry, 0, at.y() + ry);
        shade.setColorAt(0, QColor(58, 80, 90));
        shade.setColorAt(1, QColor(24, 38, 50));
        p.setBrush(shade);
        p.drawEllipse(at, rx, ry);
    };
    rock(QPointF(150, dune(150) + 4), 15, 8);
    rock(QPointF(166, dune(166) + 5), 9, 6);
    rock(QPointF(36, dune(36) + 5), 10, 6);

    // Kelp: gently waving stems with long blades, darker the further back.
    struct Kelp
    {
        double x, height, phase;
        QColor colour;
    };
    // Array order is drawing order, so the darker early entries end up behind the later ones.
    const Kelp kelp[] = { { 26, 110, 1.3, QColor(16, 56, 58) }, { 138, 90, 0.7, QColor(16, 56, 58) },
        { 12, 150, 0.0, QColor(22, 70, 62) }, { 60, 70, 2.1, QColor(20, 66, 60) },
        { 192, 120, 1.9, QColor(18, 62, 58) }, { 176, 170, 2.6, QColor(24, 76, 64) } };
    for (const Kelp &k : kelp) {
        const double foot = dune(k.x) + 4;
        // t runs from 0 at the foot to 1 at the top. The sideways sway 7t grows with height, so
        // the foot stays put.
        const auto stem
            = [&k, foot](double t) { return QPointF(k.x + 7 * t * std::sin(t * 5.5 + k.phase), foot - k.height * t); };
        QPainterPath strand(stem(0));
        for (int i = 1; i <= 40; ++i)
            strand.lineTo(stem(i / 40.0));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(k.colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(strand);
        p.setPen(Qt::NoPen);
        p.setBrush(k.colour);
        // One blade per 16 pixels of height, so height 110 gives 6. They are spaced evenly up the
        // stem and alternate sides.
        const int blades = int(k.height / 16);
        for (int i = 0; i < blades; ++i) {
            const double t = (i + 0.6) / (blades + 0.5);
            const QPointF base = stem(t);
            const double side = (i % 2) ? 1 : -1;
            const double length = 17 * (1.0 - 0.35 * t);
            const QPointF tip = base + QPointF(side * length * 0.75, -length * 0.8);
            const QPointF mid = (base + tip) / 2;
            // across is perpendicular to base to tip, at 0.26 of its length. The two curves bulge
            // to opposite sides, which makes a leaf.
            const QPointF across(-(tip - base).y() * 0.26, (tip - base).x() * 0.26);
            QPainterPath blade(base);
            blade.quadTo(mid + across, tip);
            blade.quadTo(mid - across, base);
            p.drawPath(blade);
        }
        p.drawEllipse(stem(1.0), 1.6, 3.2);
    }

    // Rising bubbles: thin bright rims with a spark of light.
    const double columns[] = { 40, 104, 166 };
    for (const double cx : columns) {
        for (int i = 0; i < 9; ++i) {
            const double y = 340 - i * 36 - rng.range(0, 20);
            const QPointF at(cx + 5 * std::sin(y / 23.0) + rng.range(-2, 2), y);
            // The size factor runs from 0.7 near row 340 to 1.0 at the top, so bubbles look larger
            // as they rise.
            const double r = rng.range(1.2, 3.4) * (1.0 - 0.3 * (y / 340.0));
            p.setBrush(QColor(150, 210, 230, 30));
            p.setPen(QPen(QColor(170, 225, 240, 110), 0.7));
            p.drawEllipse(at, r, r);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(220, 245, 255, 150));
            p.drawEllipse(at + QPointF(-r * 0.35, -r * 0.35), r * 0.28, r * 0.28);
        }
    }
    p.end();
    addGrain(image, 1.6, 202);
    return image;
}

QImage drawDuskMountains()
{
    QImage image = gradientCanvas({ { 0.0, QColor(24, 22, 56) }, { 0.3, QColor(52, 40, 88) },
        { 0.52, QColor(104, 62, 102) }, { 0.64, QColor(156, 88, 96) }, { 0.72, QColor(176, 106, 88) } });
    // Thin clouds lit from below by the sun that has just gone.
    addLight(image, QColor(120, 70, 80), [](int x, int y) {
        // Clouds appear only between rows 120 and 260. The sine envelope is zero at both ends and
        // peaks at row 190, so they fade in and out.
        if (y < 120 || y > 260)
            return 0.0;
        const double n = fbm(x / 70.0, y / 7.0, 41, 4);
        const double band = std::sin((y - 120) / 140.0 * Pi);
        return std::max(0.0, n - 0.5) * 1.6 * band;
    });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(3);
    // At strength 0.6, a star reaches 0.55 brightness only with a uniform value above about 0.97,
    // so crosses are rare here.
    drawStars(p, rng, 40, 120, 0.6);

    // The last glow of the sun behind the far range.
    const QPointF sun(62, 252);
    softDot(p, sun, 70, QColor(230, 150, 100, 70));
    softDot(p, sun, 13, QColor(246, 196, 140, 220));

    // Ranges from far to near: hazy and light far away, darker and sharper close by.
    struct Range
    {
        double base, amplitude, roughness;
        QColor top, bottom;
    };
    // Each ridgeProfile call draws from the shared rng, so the ranges, and the firs after them,
    // depend on this order.
    const Range ranges[] = { { 226, 40, 0.56, QColor(118, 78, 118), QColor(130, 86, 114) },
        { 268, 30, 0.58, QColor(84, 58, 100), QColor(96, 64, 100) },
        { 308, 24, 0.55, QColor(54, 40, 78), QColor(62, 44, 80) },
        { 354, 16, 0.5, QColor(30, 24, 50), QColor(20, 16, 36) } };
    int index = 0;
    for (const Range &r : ranges) {
        const std::vector<double> profile = ridgeProfile(rng, r.base, r.amplitude, r.roughness);
        const auto crest = [&profile](double x) { return sampleProfile(profile, x); };
        QLinearGradient fill(0, r.base - r.amplitude, 0, H);
        fill.setColorAt(0, r.top);
        fill.setColorAt(1, r.bottom);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(skyline(crest));
        if (index == 0) {
            // Snow on the highest far peaks, catching a little pink light.
            const double snowLine = r.base - 10;
            QPolygonF top;
            QPolygonF bottom;
            for (int x = -2; x <= W + 2; ++x) {
                const double y = crest(x);
                top << QPointF(x, y);
                bottom.prepend(QPointF(x, y + std::max(0.0, snowLine - y) * 0.55));
            }
            p.setBrush(QColor(206, 160, 176, 110));
            p.drawPolygon(top + bottom);
        }
        // Mist gathering at the foot of each range, rising from the valley below it.
        if (index < 3) {
            // Clipped to this range's own silhouette. The mist goes from transparent at foot-22 to
            // alpha 60 at foot+5, three quarters of the 36-pixel span, and nearer ranges later
            // cover its lower part.
            const double foot = r.base + 8;
            QLinearGradient mist(0, foot - 22, 0, foot + 14);
            mist.setColorAt(0, QColor(176, 112, 132, 0));
            mist.setColorAt(0.75, QColor(176, 112, 132, 60));
            mist.setColorAt(1, QColor(176, 112, 132, 60));
            p.save();
            p.setClipPath(skyline(crest));
            p.setBrush(mist);
            p.drawRect(QRectF(0, foot - 22, W, H - foot + 22));
            p.restore();
        }
        // Only the nearest range gets firs. Slots are 9 pixels apart, and a slot is skipped when
        // rng.uniform() is below 0.35.
        if (index == 3) {
            for (int x = 4; x < W; x += 9) {
                if (rng.uniform() < 0.35)
                    continue;
                drawFir(p, QPointF(x + rng.range(-2, 2), crest(x) + 4), rng.range(12, 26), QColor(18, 14, 32),
                    QColor(0, 0, 0, 0));
            }
        }
        ++index;
    }
    // A few birds heading home.
    p.setPen(QPen(QColor(30, 22, 44, 200), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF birds[] = { { 118, 176 }, { 128, 170 }, { 134, 180 } };
    for (const QPointF &b : birds) {
        QPainterPath wing(b + QPointF(-3.5, -1.2));
        wing.quadTo(b + QPointF(-1.5, -1.6), b);
        wing.quadTo(b + QPointF(1.5, -1.6), b + QPointF(3.5, -1.2));
        p.drawPath(wing);
    }
    p.end();

    addGrain(image, 1.6, 303);
    return image;
}

QImage drawChristmasNight()
{
    QImage image
        = gradientCanvas({ { 0.0, QColor(8, 12, 38) }, { 0.5, QColor(22, 32, 76) }, { 0.78, QColor(40, 54, 106) } });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(4);
    drawStars(p, rng, 110, 300, 0.9);

    // The Christmas star: a warm glow with long rays, the longest pointing down.
    const QPointF star(64, 64);
    softDot(p, star, 48, QColor(250, 220, 160, 55));
    softDot(p, star, 14, QColor(255, 240, 200, 120));
    // Each ray is a kite: sides at ±width, a tip at length, and a short tail behind the centre,
    // with alpha fading towards the tip. Image y grows downwards, so angle Pi/2 points down.
    const auto ray = [&p, &star](double angle, double length, double width, int alpha) {
        const QPointF dir(std::cos(angle), std::sin(angle));
        const QPointF side(-dir.y() * width, dir.x() * width);
        QPolygonF shape;
        shape << star + side << star + dir * length << star - side << star - dir * (width * 1.5);
        QLinearGradient g(star, star + dir * length);
        g.setColorAt(0, QColor(255, 246, 220, alpha));
        g.setColorAt(1, QColor(255, 246, 220, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(shape);
    };
    ray(Pi / 2, 46, 1.8, 200);
    ray(-Pi / 2, 24, 1.6, 190);
    ray(0, 26, 1.6, 190);
    ray(Pi, 26, 1.6, 190);
    // The four short rays sit on the diagonals, at 45° plus multiples of 90°.
    for (int i = 0; i < 4; ++i)
        ray(Pi / 4 + i * Pi / 2, 11, 1.2, 170);
    // The bright core is drawn last, over all the rays.
    softDot(p, star, 3.2, QColor(255, 255, 245, 255));

    // Snow-covered hills in moonlight: bluish, never white.
    const auto back = [](double x) { return 318 + 12 * std::sin(x / 36.0 + 2.0) + 5 * std::sin(x / 15.0); };
    const auto front = [](double x) { return 356 + 9 * std::sin(x / 44.0 + 0.4) + 3 * std::sin(x / 12.0 + 1.0); };
    QLinearGradient backSnow(0, 300, 0, 380);
    backSnow.setColorAt(0, QColor(92, 106, 150));
    backSnow.setColorAt(1, QColor(60, 72, 116));
    p.setBrush(backSnow);
    p.drawPath(skyline(back));

    // Small, misty firs on the far hill.
    for (const double x : { 8.0, 20.0, 34.0, 112.0, 124.0, 190.0 })
        drawFir(p, QPointF(x, back(x) + 3), 18 + std::fmod(x * 3.1, 8.0), QColor(30, 52, 70), QColor(120, 136, 176));

    // The cottage with a warm window and smoke from its chimney.
    const QPointF house(150, back(150) + 2);
    p.setBrush(QColor(150, 160, 190, 40));
    p.drawEllipse(QPointF(house.x() + 12, house.y() - 48), 5, 3.5);
    p.drawEllipse(QPointF(house.x() + 16, house.y() - 56), 7, 4.5);
    p.drawEllipse(QPointF(house.x() + 22, house.y() - 66), 9, 5.5);
    p.setBrush(QColor(46, 36, 48));
    p.drawRect(QRectF(house.x() + 9, house.y() - 40, 5, 10));
    p.setBrush(QColor(70, 50, 50));
    p.drawRect(QRectF(house.x() - 14, house.y() - 20, 28, 20));
    QPolygonF roof;
    roof << QPointF(house.x() - 18, house.y() - 19) << QPointF(house.x(), house.y() - 36)
         << QPointF(house.x() + 18, house.y() - 19);
    p.setBrush(QColor(150, 162, 200));
    p.drawPolygon(roof);
    // The window's glow is drawn before the pane, so the pane sits sharp on top of it.
    softDot(p, QPointF(house.x() - 5, house.y() - 10), 16, QColor(255, 190, 90, 70));
    p.setBrush(QColor(250, 196, 100));
    p.drawRect(QRectF(house.x() - 9, house.y() - 14, 8, 7));
    p.setPen(QPen(QColor(70, 50, 50), 1));
    p.drawLine(QPointF(house.x() - 5, house.y() - 14), QPointF(house.x() - 5, house.y() - 7));
    p.drawLine(QPointF(house.x() - 9, house.y() - 10.5), QPointF(house.x() - 1, house.y() - 10.5));
    // The window cross needed a pen; the door is filled without one.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 28, 30));
    p.drawRect(QRectF(house.x() + 4, house.y() - 13, 6, 13));

    QLinearGradient frontSnow(0, 340, 0, H);
    frontSnow.setColorAt(0, QColor(112, 126, 170));
    frontSnow.setColorAt(1, QColor(70, 82, 128));
    p.setBrush(frontSnow);
    p.drawPath(skyline(front));

    // Big firs in the foreground, left and right, framing the field.
    drawFir(p, QPointF(22, front(22) + 6), 78, QColor(18, 48, 44), QColor(150, 166, 204));
    drawFir(p, QPointF(52, front(52) + 4), 50, QColor(22, 56, 48), QColor(150, 166, 204));
    drawFir(p, QPointF(186, front(186) + 6), 64, QColor(18, 48, 44), QColor(150, 166, 204));

    // Falling snow, light and sparse enough to stay behind the game.
    for (int i = 0; i < 170; ++i) {
        const QPointF at(rng.range(0, W), rng.range(0, H));
        const double size = std::pow(rng.uniform(), 2.0);
        p.setBrush(QColor(220, 230, 255, int(70 + 110 * size)));
        p.drawEllipse(at, 0.5 + 1.3 * size, 0.5 + 1.3 * size);
    }
    p.end();
    addGrain(image, 1.6, 404);
    return image;
}
