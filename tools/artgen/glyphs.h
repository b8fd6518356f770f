#pragma once

#include <QImage>

// The small pictures of the main window and of the balloons.

enum class ToolGlyph { Power, Minimise, Mail, Update, Help };
enum class ArrowDirection { Left, Up, Right, Down };
enum class BalloonIcon { Info, Error, Warning };

// 21 x 21 tool button faces with an alpha channel and rounded corners.
QImage drawToolButton(ToolGlyph glyph);

// Round green arrow buttons on pure white, the key colour the window masks out.
// Their edge is already blended with the window's blue so no white fringe remains.
QImage drawArrowButton(ArrowDirection direction, int size);

// 16 x 16 icons without alpha, drawn on the balloon's own steel blue; the program
// keys out the colour of the bottom-left pixel, which is that blue.
QImage drawBalloonIcon(BalloonIcon icon);
