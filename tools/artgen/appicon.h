#pragma once

#include <QImage>

// The program's icon for the desktop's menus and task bars: a piece falling towards a
// stack with one gap, in the game's block colours on the window's dark blue, drawn
// for each size on whole pixels (no scaled-down blur at 16 x 16).
QImage drawAppIcon(int size);
