#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// The main window's own arithmetic, free of widgets.

// The title shown in the task bar moves one character to the left on every tick;
// the first character goes to the end. Texts shorter than two characters stay.
QString RotateTitle(const QString &title);

// Where the window goes so that it stays on the desktop (the virtual screen). One
// pixel of margin at the top, left and right, none at the bottom; the bottom and
// right edges are compared with the desktop's height and width, not with its bottom
// and right coordinates, so a desktop that does not start at 0 keeps that quirk.
QPoint KeepOnDesktop(const QRect &window, const QRect &desktop);

// The widths the two columns of the high-score list may take inside the right column:
// the scores keep their right edge and take the width they need, but reach no further
// left than where the names begin; the names take what is left before the scores, less
// a gap. In pixels; never below 0.
struct HighScoreColumns
{
    int names = 0;
    int scores = 0;
};
HighScoreColumns FitHighScoreColumns(int namesLeft, int scoresRight, int scoresNeed, int gap);

// The room each line of the names has beside the scores. The two labels' lines stand
// side by side and the scores are right-aligned, so a name ends a gap before the score
// on its own line, not before the widest score line (the heading "Punkte:"); beside an
// empty score line it has the whole room. scoreLines: the width each score line takes.
// In pixels; never below 0.
QList<int> HighScoreNameRooms(int namesLeft, int scoresRight, const QList<int> &scoreLines, int gap);
