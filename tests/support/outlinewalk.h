#pragma once

#include <QImage>
#include <QList>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <map>

// Walks the lines of frames and edges on a picture of a window taken at a device pixel
// ratio (a grab, or a screenshot cut to the window), to see whether each outline is
// closed and its lines even. Positions are given in the window's logical pixels, so the
// same walk serves every scale.
namespace OutlineWalk {

enum Side { Left, Top, Right, Bottom };
inline constexpr Side AllSides[] = { Left, Top, Right, Bottom };
inline const char *sideName(Side side)
{
    static const char *const names[] = { "left", "top", "right", "bottom" };
    return names[side];
}

// Pixels of one colour across a line along one side of a rectangle of logical pixels
// (window coordinates), at every device pixel along the side. The line lies `depth`
// logical pixels in from the side and is `width` wide. Across it the search reaches one
// device pixel past its logical pixels on either side, so a line snapped to the device
// pixels next to where the scale puts it still counts. Along it the walk runs between
// the corners of the line's ring, less `trim` logical pixels at either end (where the
// two sides of a bevel in different colours meet).
inline QList<int> inkAcrossLine(
    const QImage &picture, qreal ratio, const QRect &rect, Side side, int depth, int width, QRgb colour, int trim = 0)
{
    const bool horizontal = side == Top || side == Bottom;
    int from = 0;
    switch (side) {
    case Left:
        from = rect.left() + depth;
        break;
    case Top:
        from = rect.top() + depth;
        break;
    case Right:
        from = rect.right() + 1 - depth - width;
        break;
    case Bottom:
        from = rect.bottom() + 1 - depth - width;
        break;
    }
    const int acrossFirst = int(std::floor(from * ratio)) - 1;
    const int acrossLast = int(std::ceil((from + width) * ratio));
    const int alongStart = (horizontal ? rect.left() : rect.top()) + depth + trim;
    const int alongEnd = (horizontal ? rect.right() : rect.bottom()) - depth - trim; // last logical pixel
    const int alongFirst = int(std::ceil(alongStart * ratio));
    const int alongLast = int(std::floor(alongEnd * ratio));

    QList<int> counts;
    for (int along = alongFirst; along <= alongLast; ++along) {
        int count = 0;
        for (int across = std::max(0, acrossFirst); across <= acrossLast; ++across) {
            const QPoint p = horizontal ? QPoint(along, across) : QPoint(across, along);
            if (picture.valid(p) && picture.pixel(p) == colour)
                ++count;
        }
        counts << count;
    }
    return counts;
}

// Where along a line its colour is missing: the first device pixel without it, or -1.
inline int firstGap(const QList<int> &counts)
{
    const auto gap = std::find(counts.cbegin(), counts.cend(), 0);
    return gap == counts.cend() ? -1 : int(gap - counts.cbegin());
}

// How many device pixels a line is thick: the count across it found most often along
// it (where other lines meet or cross it, more are found).
inline int thickness(const QList<int> &counts)
{
    std::map<int, int> seen;
    for (int count : counts)
        ++seen[count];
    const auto most = std::max_element(
        seen.cbegin(), seen.cend(), [](const auto &a, const auto &b) { return a.second < b.second; });
    return most == seen.cend() ? 0 : most->first;
}

// Walks in from every pixel of a picture's edge, past its corners (`corner` device
// pixels at either end), and returns the first place where the ring of `ring` colour
// along the edge is missing or is not followed by `next`: the side and the device pixel
// along it. Side -1 when the ring is closed all round.
struct RingGap
{
    int side = -1;
    int along = 0;
};
inline RingGap edgeRingGap(const QImage &picture, QRgb ring, QRgb next, int corner)
{
    const int w = picture.width();
    const int h = picture.height();
    for (Side side : AllSides) {
        const bool horizontal = side == Top || side == Bottom;
        const int length = horizontal ? w : h;
        for (int along = corner; along < length - corner; ++along) {
            auto at = [&](int d) {
                switch (side) {
                case Left:
                    return picture.pixel(d, along);
                case Top:
                    return picture.pixel(along, d);
                case Right:
                    return picture.pixel(w - 1 - d, along);
                case Bottom:
                    break;
                }
                return picture.pixel(along, h - 1 - d);
            };
            int depth = 0;
            while (depth < corner && at(depth) == ring)
                ++depth;
            if (depth == 0 || at(depth) != next)
                return { side, along };
        }
    }
    return {};
}

} // namespace OutlineWalk
