#pragma once

#include <QDate>
#include <QString>

// Which background picture a kind shows on a given day, and which kind the next
// Ctrl+Alt+H shows afterwards. Kind 1 is the first level, 2 and 3 the next two,
// 4 the fourth level; every other kind shows the first picture.
struct BackgroundChoice
{
    QString picture; // resource name: "jpg_hg1", "jpg_hg2", "jpg_hg3" or "jpg_weihnacht"
    int nextCycle; // BackgroundCycle afterwards
};

BackgroundChoice ChooseBackground(int kind, QDate today, int currentCycle);
