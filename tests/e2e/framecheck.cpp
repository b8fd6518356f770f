// Checks the outlines of the real program on screenshots cut to a window.
//
//   framecheck window <window.png> <scale>
//     The main window at a scale: every frame a closed outline of even lines, the
//     1-pixel border in the window's colour all round, both rings of every tool button
//     closed.
//   framecheck balloon <before.png> <during.png>
//     A hint balloon's window box, before and while it is shown: its steel-blue body
//     touches nothing that lies below it, nor the edge of its box; a white outline
//     always lies between.
//
// Prints what it found wrong and ends with 1, or with 0 when all is well.
#include "outlinewalk.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace OutlineWalk;

namespace {

const QRgb WindowColour = qRgb(0x33, 0x5E, 0xA8);
const QRgb PaleBlue = qRgb(0xD1, 0xE1, 0xFA);
const QRgb BalloonBody = qRgb(0x3A, 0x6E, 0xA5);
const QRgb White = qRgb(0xFF, 0xFF, 0xFF);

// The main window's frames, in its client area (which starts one pixel in).
const struct
{
    const char *name;
    QRect rect;
    int pen;
} Frames[] = {
    { "Shape8", { 5, 5, 36, 449 }, 1 },
    { "Shape7", { 44, 5, 327, 37 }, 1 },
    { "Shape_HG", { 0, 0, 375, 459 }, 2 },
    { "Shape6", { 257, 335, 114, 34 }, 1 },
    { "Shape_right", { 257, 45, 114, 409 }, 1 },
    { "Shape2", { 257, 67, 114, 24 }, 1 },
    { "Shape5", { 257, 368, 114, 34 }, 1 },
    { "Shape4", { 257, 401, 114, 34 }, 1 },
    { "Shape3", { 257, 182, 114, 92 }, 1 },
    { "Shape_left", { 44, 45, 211, 409 }, 1 },
    { "Shape1", { 257, 45, 114, 23 }, 1 },
    { "Shape9", { 257, 90, 114, 22 }, 1 },
};

const struct
{
    const char *name;
    QRect rect;
} ToolButtons[] = {
    { "bt_ende", { 11, 11, 25, 25 } },
    { "bt_minimize", { 11, 43, 25, 25 } },
    { "bt_mail", { 11, 75, 25, 25 } },
    { "bt_download", { 11, 107, 25, 25 } },
    { "btn_help", { 11, 139, 25, 25 } },
};

int failures = 0;

void fail(const QString &what)
{
    std::printf("%s\n", qPrintable(what));
    ++failures;
}

QRect inWindow(const QRect &client)
{
    return client.translated(1, 1);
}

void checkWindow(const QImage &picture, qreal scale)
{
    const int lineThickness
        = thickness(inkAcrossLine(picture, scale, inWindow(QRect(44, 45, 211, 409)), Top, 0, 1, PaleBlue));
    if (lineThickness < 1)
        fail(QStringLiteral("no frame line found at all"));
    for (const auto &frame : Frames) {
        for (Side side : AllSides) {
            const QList<int> ink = inkAcrossLine(picture, scale, inWindow(frame.rect), side, 0, frame.pen, PaleBlue);
            const int gap = firstGap(ink);
            if (gap >= 0)
                fail(QStringLiteral("%1: the %2 line has a gap %3 device pixels along")
                         .arg(QLatin1String(frame.name), QLatin1String(sideName(side)))
                         .arg(gap));
            else if (frame.pen == 1 && thickness(ink) != lineThickness)
                fail(QStringLiteral("%1: the %2 line is %3 device pixels thick, other lines %4")
                         .arg(QLatin1String(frame.name), QLatin1String(sideName(side)))
                         .arg(thickness(ink))
                         .arg(lineThickness));
        }
    }

    const RingGap border = edgeRingGap(picture, WindowColour, PaleBlue, int(std::ceil(3 * scale)));
    if (border.side >= 0)
        fail(QStringLiteral("the border or the frame inside it is missing on the %1 side, %2 device pixels along")
                 .arg(QLatin1String(sideName(Side(border.side))))
                 .arg(border.along));

    const QRgb outer[] = { White, White, qRgb(105, 105, 105), qRgb(105, 105, 105) };
    const QRgb inner[] = { qRgb(227, 227, 227), qRgb(227, 227, 227), qRgb(160, 160, 160), qRgb(160, 160, 160) };
    for (const auto &button : ToolButtons) {
        for (Side side : AllSides) {
            for (int ring : { 0, 1 }) {
                const QRgb colour = ring == 0 ? outer[side] : inner[side];
                const int gap
                    = firstGap(inkAcrossLine(picture, scale, inWindow(button.rect), side, ring, 1, colour, 1));
                if (gap >= 0)
                    fail(QStringLiteral("%1: ring %2 on the %3 has a gap %4 device pixels along")
                             .arg(QLatin1String(button.name))
                             .arg(ring)
                             .arg(QLatin1String(sideName(side)))
                             .arg(gap));
            }
        }
    }
}

void checkBalloon(const QImage &before, const QImage &during)
{
    if (before.size() != during.size()) {
        fail(QStringLiteral("the two pictures differ in size"));
        return;
    }
    int body = 0;
    int outline = 0;
    // What still shows what lay below the balloon (and is neither of its colours) is
    // outside it; beyond the box is outside too.
    auto outside = [&](int x, int y) {
        if (!during.valid(x, y))
            return true;
        const QRgb shown = during.pixel(x, y);
        return shown == before.pixel(x, y) && shown != White && shown != BalloonBody;
    };
    for (int y = 0; y < during.height(); ++y) {
        for (int x = 0; x < during.width(); ++x) {
            const QRgb shown = during.pixel(x, y);
            if (shown == White)
                ++outline;
            if (shown != BalloonBody)
                continue;
            ++body;
            const QPoint next[] = { { x - 1, y }, { x + 1, y }, { x, y - 1 }, { x, y + 1 } };
            for (const QPoint &n : next) {
                if (outside(n.x(), n.y())) {
                    fail(QStringLiteral("the body at %1,%2 of the balloon's box touches its outside at %3,%4")
                             .arg(x)
                             .arg(y)
                             .arg(n.x())
                             .arg(n.y()));
                    return;
                }
            }
        }
    }
    if (body == 0 || outline == 0)
        fail(QStringLiteral("no balloon to be seen: %1 pixels of its body, %2 of its outline").arg(body).arg(outline));
}

QImage load(const char *path)
{
    const QImage image = QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        fail(QStringLiteral("cannot read %1").arg(QString::fromLocal8Bit(path)));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == QLatin1String("window") && argc == 4) {
        const QImage picture = load(argv[2]);
        if (!picture.isNull())
            checkWindow(picture, std::atof(argv[3]));
    } else if (mode == QLatin1String("balloon") && argc == 4) {
        const QImage before = load(argv[2]);
        const QImage during = load(argv[3]);
        if (!before.isNull() && !during.isNull())
            checkBalloon(before, during);
    } else {
        std::fprintf(stderr,
            "usage: framecheck window <window.png> <scale>\n"
            "       framecheck balloon <before.png> <during.png>\n");
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
