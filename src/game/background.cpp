/*
 * Picks a background picture from a kind and today's date, and the kind the next switch shows.
 * Kinds 1 to 4 step in a ring, 1→2→3→4→1.
 */
#include "background.h"

namespace {
bool isDecember(QDate d, int day)
{
    return d.month() == 12 && d.day() == day;
}
} // namespace

BackgroundChoice ChooseBackground(int kind, QDate today, int currentCycle)
{
    switch (kind) {
    case 1:
        // St Nicholas and Christmas Eve greet the first level with the December picture.
        return { isDecember(today, 6) || isDecember(today, 24) ? QStringLiteral("jpg_weihnacht")
                                                               : QStringLiteral("jpg_hg1"),
            2 };
    case 2:
        return { QStringLiteral("jpg_hg2"), 3 };
    case 3:
        return { QStringLiteral("jpg_hg3"), 4 };
    case 4: {
        // Both ends count: 6 to 24 December inclusive. So 15 December shows the December picture
        // and 25 December does not.
        const bool advent = today.month() == 12 && today.day() >= 6 && today.day() <= 24;
        return { advent ? QStringLiteral("jpg_weihnacht") : QStringLiteral("jpg_hg1"), 1 };
    }
    default:
        // An unknown kind returns currentCycle unchanged, so the ring does not advance.
        return { QStringLiteral("jpg_hg1"), currentCycle };
    }
}
