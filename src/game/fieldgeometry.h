#pragma once

#include <QRect>
#include <QSize>

// Rectangles with exclusive right and bottom edges, the way the field's cells are
// specified: a cell of the designed field runs from left to left + 21.
struct CellRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr CellRect none() { return { -1, -1, -1, -1 }; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool operator==(const CellRect &) const = default;
    CellRect united(const CellRect &other) const;
    CellRect translated(int dx, int dy) const { return { left + dx, top + dy, right + dx, bottom + dy }; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
};

// Cell (row, col) of a field painted at the given size: pitch width/10 and height/20,
// cells 21 pixels wide and high so that neighbouring outlines share a pixel line.
// Row 20 and column 10 are allowed (just beyond the field, for repainting); anything
// else outside gives CellRect::none().
CellRect FieldCellRect(QSize grid, int row, int col);

// Cell (row, col) of the 4 x 4 preview painted at the given size; cells are 18 pixels.
CellRect PreviewCellRect(QSize grid, int row, int col);

// The field area around a piece box at (row, col), in the field's own coordinates:
// the 4 x 4 box plus one row above and one column on either side.
CellRect PieceAreaRect(QSize grid, int row, int col);
