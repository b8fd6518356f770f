// Two players saving a high score into one list at the same moment (two programs on one
// file, here two threads with a HighScoreFile each). Every round starts from an empty
// list; both players read it, meet, and save. Counts the rounds in which the list ends
// up without one of the two entries. Goal: none.
//
// For comparison it also runs the rounds the way saving worked before: each player
// writes back the list it read before the other saved, plus its own entry.
//
// Usage: bench_highscoresaves [rounds, default 1000]

#include "core/codepage.h"
#include "game/highscore.h"
#include "services/highscorefile.h"
#include "services/utility.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <barrier>
#include <cstdio>
#include <thread>

namespace {

enum class Way { StaleList, LockedReread };

// One player: reads the list, waits for the other, saves its entry.
void play(const HighScoreFile &file, Way way, int score, const QString &name, std::barrier<> &meet)
{
    HighScoreList shown;
    file.load(shown);
    meet.arrive_and_wait();
    if (way == Way::LockedReread) {
        file.save(score, name);
        return;
    }
    const QByteArray plain = shown.plainTextWithNewRecord(score, Cp1252::fromUnicode(name), shown.placeFor(score));
    WriteTextFile(file.path(), ScrambleText(plain));
}

void run(Way way, int rounds, const QString &path)
{
    int lost = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(path);
        const HighScoreFile first(path);
        const HighScoreFile second(path);
        std::barrier meet(2);
        std::thread a([&] { play(first, way, 300, QStringLiteral("Anna"), meet); });
        std::thread b([&] { play(second, way, 200, QStringLiteral("Ben"), meet); });
        a.join();
        b.join();
        HighScoreList result;
        first.load(result);
        if (result.name(1) != "Anna" || result.name(2) != "Ben")
            ++lost;
    }
    std::printf("%-40s %4d of %d rounds lost an entry (%.2f ms per round)\n",
        way == Way::StaleList ? "writing back the list read before:" : "locked, read again, merged:", lost, rounds,
        double(clock.elapsed()) / rounds);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    QTemporaryDir dir;
    if (!dir.isValid() || rounds <= 0)
        return 1;
    const QString path = dir.filePath(QStringLiteral("Quaxel.HSC"));
    run(Way::StaleList, rounds, path);
    run(Way::LockedReread, rounds, path);
    return 0;
}
