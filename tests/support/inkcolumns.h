#pragma once

#include <QImage>

#include <algorithm>
#include <utility>

// Where text was drawn in a picture, told by the colour of its ink.

// Columns of the image that hold at least one pixel of the given colour.
inline int inkedColumns(const QImage &image, QRgb ink)
{
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == ink) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

// The first and last columns holding ink, or (-1, -1) without any.
inline std::pair<int, int> inkSpan(const QImage &image, QRgb ink)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == ink) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return { first, last };
}

// How much of a text drawn on a screen of a whole scale is a smaller picture enlarged
// pixel for pixel: the share of the scale x scale squares touched by the text (pixels
// that differ between the picture with it and without it) that are one pixel repeated,
// all of the same colour and all touched or all untouched. Every square is counted on
// the grid that fits best, so an enlargement shifted by a pixel still counts whole.
// Text drawn at the screen's resolution has smooth edges that cross the squares: far
// below 1. An enlarged picture gives 1. 0 below scale 2 or without text.
inline double enlargedShare(const QImage &with, const QImage &without, int scale)
{
    if (scale < 2 || with.size() != without.size())
        return 0;
    double best = 0;
    for (int phaseY = 0; phaseY < scale; ++phaseY) {
        for (int phaseX = 0; phaseX < scale; ++phaseX) {
            int touched = 0;
            int repeated = 0;
            for (int top = phaseY; top + scale <= with.height(); top += scale) {
                for (int left = phaseX; left + scale <= with.width(); left += scale) {
                    const QRgb first = with.pixel(left, top);
                    const bool firstTouched = first != without.pixel(left, top);
                    bool anyTouched = false;
                    bool same = true;
                    for (int y = top; y < top + scale; ++y) {
                        for (int x = left; x < left + scale; ++x) {
                            const bool isTouched = with.pixel(x, y) != without.pixel(x, y);
                            anyTouched = anyTouched || isTouched;
                            same = same && with.pixel(x, y) == first && isTouched == firstTouched;
                        }
                    }
                    if (anyTouched) {
                        ++touched;
                        if (same)
                            ++repeated;
                    }
                }
            }
            if (touched > 0)
                best = std::max(best, double(repeated) / touched);
        }
    }
    return best;
}
