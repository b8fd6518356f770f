// The main window's painting: the field and the preview.

#include "quaxelform.h"
#include "quaxelform_p.h"

#include "components/devicepixels.h"
#include "components/formcontrols.h"
#include "components/shader.h"
#include "game/fieldgeometry.h"

#include <QPainter>

// Paints the window colour first, then the level's picture, then each cell whose value is above
// zero as a filled square in its table colour with a raised edge; cells of zero or less show the
// picture beneath.
void TQuaxelForm::GameGridPaint(QPainter &p, const QSize &size)
{
    p.fillRect(QRect(QPoint(0, 0), size), WindowColour);
    // The picture was scaled to the field's size once when it was set, so a painter of that size
    // gets a plain copy; a painter of any other size gets it stretched on every paint.
    if (m_background.size() == size)
        p.drawPixmap(0, 0, m_background);
    else if (!m_background.isNull())
        p.drawPixmap(QRect(QPoint(0, 0), size), m_background); // painted elsewhere than on the field
    const GameState &g = m_game.state();
    for (int row = 0; row < FieldRows; ++row) {
        for (int col = 0; col < FieldCols; ++col) {
            const int v = g.Board(row, col);
            if (v <= 0)
                continue;
            const QRect r = FieldCellRect(size, row, col).toQRect();
            FillPixelRect(p, r, ColorFromRef(ColourTable[v]));
            DrawBumpEdge(p, r);
        }
    }
}

void TQuaxelForm::PreviewGridPaint(QPainter &p, const QSize &size)
{
    p.fillRect(QRect(QPoint(0, 0), size), WindowColour);
    const GameState &g = m_game.state();
    // A colour outside 1 to ColourCount has no table entry; the preview then shows only the window
    // colour.
    if (g.NextColour < 1 || g.NextColour > ColourCount)
        return;
    const QColor brush = ColorFromRef(ColourTable[g.NextColour]);
    const Shape next = m_game.nextShape();
    for (int i = 0; i < PreviewSize; ++i) {
        for (int j = 0; j < PreviewSize; ++j) {
            if (!next(i, j))
                continue;
            const QRect r = PreviewCellRect(size, i, j).toQRect();
            FillPixelRect(p, r, brush);
            DrawBumpEdge(p, r);
        }
    }
}
