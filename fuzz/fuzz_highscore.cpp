// The high-score file as stored: whatever bytes lie in its place are read into the list,
// and a list read from them takes a new best entry the way a save writes it.

#include "fuzzcheck.h"

#include "core/utilitycore.h"
#include "game/highscore.h"

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray stored(reinterpret_cast<const char *>(data), qsizetype(size));
    HighScoreList list;
    list.loadFileText(stored);
    for (int place = 1; place <= HighScoreList::Places; ++place) {
        FUZZ_CHECK(list.value(place) >= 0);
        FUZZ_CHECK(place == 1 || list.value(place - 1) >= list.value(place));
    }
    (void)list.bestenText();
    (void)list.punkteText();

    // A score above the best one goes to the top, the others move down, and the file
    // written for it reads back so.
    if (list.value(1) == std::numeric_limits<int>::max())
        return 0;
    const int best = list.value(1) + 1;
    FUZZ_CHECK(list.placeFor(best) == 1);
    const QByteArray plain = list.plainTextWithNewRecord(best, "Fuzz", 1);
    FUZZ_CHECK(!plain.isEmpty());
    HighScoreList saved;
    saved.loadFileText(ScrambleText(plain));
    FUZZ_CHECK(saved.value(1) == best);
    FUZZ_CHECK(saved.name(1) == "Fuzz");
    FUZZ_CHECK(saved.value(2) == list.value(1));
    FUZZ_CHECK(saved.value(3) == list.value(2));
    return 0;
}
