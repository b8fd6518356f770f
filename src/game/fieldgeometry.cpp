/*
 * Maps field and preview (row, col) positions to pixel rectangles, and unites a piece's
 * surroundings into one repaint rectangle. Origins are an integer pitch times the index plus one.
 */
#include "fieldgeometry.h"

#include "gamerules.h"

#include <algorithm>

CellRect CellRect::united(const CellRect &other) const
{
    // Empty rectangles, including none(), drop out of a union, so off-field cells add nothing.
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return other;
    return { std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
        std::max(bottom, other.bottom) };
}

CellRect FieldCellRect(QSize grid, int row, int col)
{
    if (row < 0 || row > FieldRows || col < 0 || col > FieldCols)
        return CellRect::none();
    // The pitch is divided before multiplying. For a width of 210 the pitch is 21, so column 3
    // spans 64 up to 85.
    const int left = grid.width() / FieldCols * col + 1;
    const int top = grid.height() / FieldRows * row + 1;
    return { left, top, left + CellSize, top + CellSize };
}

CellRect PreviewCellRect(QSize grid, int row, int col)
{
    if (row < 0 || row > PreviewSize || col < 0 || col > PreviewSize)
        return CellRect::none();
    const int left = grid.width() / PreviewSize * col + 1;
    const int top = grid.height() / PreviewSize * row + 1;
    return { left, top, left + PreviewCellSize, top + PreviewCellSize };
}

CellRect PieceAreaRect(QSize grid, int row, int col)
{
    CellRect area {};
    // Box rows from one above, and box columns plus one on each side. Cells beyond the field
    // return none() and are skipped.
    for (int i = -1; i <= 3; ++i)
        for (int j = -1; j <= 4; ++j)
            area = area.united(FieldCellRect(grid, row + i, col + j));
    return area;
}
