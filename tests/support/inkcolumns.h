#pragma once

#include <QImage>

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
