/*
 * Geometry and text helpers for the main window: rotating the title, keeping the window on the
 * desktop, and sharing the high-score column's width between names and scores.
 */
#include "shellrules.h"

#include <algorithm>

QString RotateTitle(const QString &title)
{
    if (title.size() < 2)
        return title;
    return title.mid(1) + title.at(0);
}

QPoint KeepOnDesktop(const QRect &window, const QRect &desktop)
{
    int left = window.left();
    int top = window.top();
    if (top < desktop.top())
        top = desktop.top() + 1;
    if (top + window.height() > desktop.height())
        top = desktop.height() - window.height();
    if (left < desktop.left())
        left = desktop.left() + 1;
    if (left + window.width() > desktop.width())
        left = desktop.width() - window.width() - 1;
    return { left, top };
}

HighScoreColumns FitHighScoreColumns(int namesLeft, int scoresRight, int scoresNeed, int gap)
{
    const int room = std::max(0, scoresRight - namesLeft);
    // With room 100, need 130 and gap 8, the scores take 100 and the names take max(0, 100 - 100 -
    // 8) = 0.
    const int scores = std::clamp(scoresNeed, 0, room);
    return { std::max(0, room - scores - gap), scores };
}

QList<int> HighScoreNameRooms(int namesLeft, int scoresRight, const QList<int> &scoreLines, int gap)
{
    const int room = std::max(0, scoresRight - namesLeft);
    QList<int> rooms;
    rooms.reserve(scoreLines.size());
    for (const int score : scoreLines)
        rooms.append(score > 0 ? std::max(0, room - score - gap) : room);
    return rooms;
}
