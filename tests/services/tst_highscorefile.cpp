/*
 * Tests HighScoreFile, which loads a scrambled list of three places into a HighScoreList and saves
 * a new entry into it. The cases cover the captions shown to the player, names with separators and
 * characters beyond seven bits, files that are no readable list and get moved aside under
 * .unlesbar names, failed saves that leave the old bytes, locking against other programs through
 * .lock and .warteschlange files with a deadline, waits that keep handling messages, and the
 * choice of folder. main doubles as a helper: started with DieHoldingLock or SaveMany it acts as
 * the other program that the locking tests launch.
 */
#include "services/highscorefile.h"

#include "core/codepage.h"
#include "services/queuedfilelock.h"
#include "services/utility.h"
#include "services/waits.h"

#include "privatemounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <thread>

#include <time.h>
#include <unistd.h>

namespace {

// Three records in plain form, best first, separated by bare carriage returns and with no line
// break at the end; writePlain scrambles it before storing it.
const QByteArray FullList = "300;Anna\r200;Ben\r100;Carl";

// A test directory with the list's file in it.
struct Fixture
{
    // Members are built in declaration order, so the directory exists before path is derived from
    // it, and file is constructed on that path.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Quaxel.HSC"));
    HighScoreFile file { path };

    // Puts a list into the file as the program writes it.
    void writePlain(const QByteArray &plain) const { QVERIFY(WriteTextFile(path, ScrambleText(plain))); }

    // Puts bytes into the file as they are, the file grown to padTo bytes when that is more.
    void writeRaw(const QByteArray &content, qint64 padTo) const
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A failed check here only leaves this helper; callers test QTest::currentTestFailed
        // afterwards to stop the test.
        QCOMPARE(out.write(content), content.size());
        if (padTo > 0)
            QVERIFY(out.resize(padTo));
    }

    HighScoreList loaded() const
    {
        HighScoreList list;
        // load fills the list in place; for a missing or unreadable file the tests expect a
        // default-constructed list.
        file.load(list);
        return list;
    }

    QByteArray bytes() const
    {
        QFile f(path);
        // An absent file gives an empty array, so byte-for-byte comparisons still work.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Processor time the calling thread has used, in nanoseconds.
qint64 ThreadProcessorNs()
{
    // Thread processor time leaves out the holder thread's sleep and other processes, so only the
    // saving thread's own work is counted.
    timespec used {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    // Widening tv_sec to 64 bits before the multiplication keeps seconds times a billion from
    // overflowing a narrower type.
    return qint64(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
}

bool runningAsRoot()
{
    // Root passes permission checks, so the read-only folder cases skip when running as root.
    return ::geteuid() == 0;
}

// The test binary started with this argument takes the lock file given after it and
// dies without giving it back.
constexpr char DieHoldingLock[] = "--die-holding-lock";

// The test binary started with this argument, a list's path, a first score and a name
// saves SavesAtOnce entries with scores rising by two, and fails at the first save that
// fails.
constexpr char SaveMany[] = "--save-many";
// The parent uses this count to predict the final top three, and each SaveMany child uses it as
// its number of saves.
constexpr int SavesAtOnce = 1000;

} // namespace

class TestHighScoreFile : public QObject
{
    Q_OBJECT

private slots:
    void firstGameWithoutFileWritesOneEntryAndTwoEmptyPlaces()
    {
        Fixture f;
        QVERIFY(f.dir.isValid());
        const HighScoreList before = f.loaded();
        // Without a file the captions still carry their two header lines and three empty places,
        // and the first place is open to a score such as 150.
        QCOMPARE(bestenCaption(before), QStringLiteral("Bestenliste:\r\nName:\r\n\r\n\r\n"));
        QCOMPARE(punkteCaption(before), QStringLiteral("\r\nPunkte:\r\n\r\n\r\n"));
        QCOMPARE(before.placeFor(150), 1);

        // The name is trimmed before it is stored.
        QCOMPARE(f.file.save(150, QStringLiteral("  Anna ")), HighScoreFile::SaveResult::Saved);

        const QByteArray stored = f.bytes();
        // The stored text ends in CRLF, while ScrambleText of the stored bytes gives the plain
        // list without it; unused places are written as 0 with an empty name.
        QVERIFY(stored.endsWith("\r\n"));
        QCOMPARE(ScrambleText(stored), QByteArray("150;Anna\r0;\r0;"));
        // The name must not appear readable in the file.
        QVERIFY(!stored.contains("Anna"));
        const HighScoreList after = f.loaded();
        QCOMPARE(bestenCaption(after), QStringLiteral("Bestenliste:\r\nName:\r\nAnna\r\n\r\n"));
        QCOMPARE(punkteCaption(after), QStringLiteral("\r\nPunkte:\r\n150\r\n\r\n"));
    }

    void readsListsWrittenByHand_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("besten");
        QTest::addColumn<QString>("punkte");

        // An empty place shows as an empty last line in both captions.
        QTest::newRow("two entries and an empty place")
            << QByteArray("300;Anna\r120;Ben\r0;") << QStringLiteral("Bestenliste:\r\nName:\r\nAnna\r\nBen\r\n")
            << QStringLiteral("\r\nPunkte:\r\n300\r\n120\r\n");
        // Records are shown best first, whatever order the file holds them in.
        QTest::newRow("unsorted") << QByteArray("100;Carl\r300;Anna\r200;Ben")
                                  << QStringLiteral("Bestenliste:\r\nName:\r\nAnna\r\nBen\r\nCarl")
                                  << QStringLiteral("\r\nPunkte:\r\n300\r\n200\r\n100");
        // Only the top three of five records are shown.
        QTest::newRow("five records") << QByteArray("500;A\r400;B\r300;C\r200;D\r100;E")
                                      << QStringLiteral("Bestenliste:\r\nName:\r\nA\r\nB\r\nC")
                                      << QStringLiteral("\r\nPunkte:\r\n500\r\n400\r\n300");
    }
    void readsListsWrittenByHand()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QString, besten);
        QFETCH(QString, punkte);
        Fixture f;
        f.writePlain(plain);
        const HighScoreList list = f.loaded();
        QCOMPARE(bestenCaption(list), besten);
        QCOMPARE(punkteCaption(list), punkte);
    }

    // The last place's name ends the stored text, where the scrambler trims: names
    // ending in a character of code 128 or more must come back whole there too.
    void namesSurviveSavingAndLoading_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("name");

        // The names include the separator ';' itself and characters above 127, some of them at the
        // top of the code page.
        const QStringList names = {
            QStringLiteral("Anna;Ben"),
            QStringLiteral(";"),
            QStringLiteral("Jürgen"),
            QStringLiteral("Zoë"),
            QStringLiteral("Strauß"),
            QStringLiteral("ß"),
            QStringLiteral("Aß"),
            QStringLiteral("Groß"),
            QStringLiteral("Weiß;Fuß"),
            QStringLiteral("André"),
            QStringLiteral("Chloé"),
            QStringLiteral("Björn Ødegaard"),
            QStringLiteral("Preis 5€"),
            QStringLiteral("ÿÿÿÿÿÿÿÿÿÿÿÿ"),
        };
        for (const QString &name : names) {
            // Score 50 on an empty list takes place 1. Score 100 on the full list ties the last
            // record and, since a new equal score goes above, takes place 3, whose name then ends
            // the stored text.
            QTest::addRow("%s first of an empty list", qPrintable(name)) << QByteArray() << 50 << name;
            QTest::addRow("%s last of a full list", qPrintable(name)) << FullList << 100 << name;
        }
    }
    void namesSurviveSavingAndLoading()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, score);
        QFETCH(QString, name);
        Fixture f;
        if (!plain.isEmpty())
            f.writePlain(plain);
        const HighScoreList before = f.loaded();
        // The place comes from the list as loaded before saving, so it is where the saved entry
        // should land.
        const int place = before.placeFor(score);
        QVERIFY(place != HighScoreList::NoPlace);

        QCOMPARE(f.file.save(score, name), HighScoreFile::SaveResult::Saved);

        const HighScoreList after = f.loaded();
        QCOMPARE(after.value(place), score);
        // Names are held as code page 1252 bytes; converting them back must give the exact name.
        QCOMPARE(Cp1252::toUnicode(after.name(place)), name);
        // The caption's first two lines are headers, so place p is entry p + 1 of the split; place
        // 1 is entry 2.
        QCOMPARE(bestenCaption(after).split(QStringLiteral("\r\n")).value(place + 1), name);
    }

    void blankNameSavesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("cancelled") << QString();
        QTest::newRow("only blanks") << QStringLiteral("  \t ");
    }
    void blankNameSavesNothing()
    {
        QFETCH(QString, name);
        Fixture f;
        f.writePlain(FullList);
        const QByteArray before = f.bytes();

        // A cancelled or blank name is a failure, and the file stays byte for byte as it was.
        QCOMPARE(f.file.save(400, name), HighScoreFile::SaveResult::Failed);

        QCOMPARE(f.bytes(), before);
    }

    void unreadableFileGivesEmptyList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("padTo");

        QTest::newRow("empty file") << QByteArray() << qint64(0);
        QTest::newRow("only line breaks") << QByteArray("\r\n\r\n") << qint64(0);
        // Seven-bit bytes unscramble to bytes of 128 or more: no digit, no ';' survives.
        QTest::newRow("text that is no list") << QByteArray("Das ist keine Bestenliste;\r\n12;34\r\n") << qint64(0);
        // The explicit length keeps the embedded NUL bytes in the array.
        QTest::newRow("control and NUL bytes") << QByteArray("\x01Keine\0Liste;\x7f\x02 3;4\0", 20) << qint64(0);
        QTest::newRow("only NUL bytes") << QByteArray(64, '\0') << qint64(0);
        QTest::newRow("NUL inside a name") << ScrambleText(QByteArray("300;An\0na\r0;\r0;", 16)) << qint64(0);
        // A readable list padded with zero bytes to 100 MiB: its size alone makes it load as
        // empty.
        QTest::newRow("list at the start of a 100 MB file") << ScrambleText(FullList) + "\r\n"
                                                            << qint64(100) * 1024 * 1024;
    }
    void unreadableFileGivesEmptyList()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, padTo);
        Fixture f;
        f.writeRaw(content, padTo);
        // Stops here if writeRaw could not prepare the file.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(f.loaded(), HighScoreList());
    }

    // A file in the list's place that shows as an empty list is somebody's list all the
    // same: the next save keeps it, byte for byte, beside the new list.
    void aSaveKeepsAFileThatIsNoReadableList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("padTo");
        QTest::addColumn<bool>("kept");

        // Each of these rows loads as an empty list, yet the save moves the file aside under the
        // .unlesbar name before writing the new list.
        QTest::newRow("over the size limit") << ScrambleText(FullList) + "\r\n" << qint64(100) * 1024 * 1024 << true;
        QTest::newRow("NUL inside a name") << ScrambleText(QByteArray("300;An\0na\r0;\r0;", 16)) << qint64(0) << true;
        QTest::newRow("control and NUL bytes")
            << QByteArray("\x01Keine\0Liste;\x7f\x02 3;4\0", 20) << qint64(0) << true;
        QTest::newRow("text that is no list")
            << QByteArray("Das ist keine Bestenliste;\r\n12;34\r\n") << qint64(0) << true;
        // Nothing in them to lose: replaced without a copy.
        QTest::newRow("empty file") << QByteArray() << qint64(0) << false;
        QTest::newRow("only line breaks") << QByteArray("\r\n\r\n") << qint64(0) << false;
    }
    void aSaveKeepsAFileThatIsNoReadableList()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, padTo);
        QFETCH(bool, kept);
        Fixture f;
        f.writeRaw(content, padTo);
        if (QTest::currentTestFailed())
            return;
        // The bytes are taken before the save, so the copy set aside can be compared against them.
        const QByteArray before = f.bytes();
        QCOMPARE(f.loaded(), HighScoreList());

        QCOMPARE(f.file.save(400, QStringLiteral("Dora")), HighScoreFile::SaveResult::Saved);

        // The new list holds only the new entry; nothing from the unreadable file is merged into
        // it.
        QCOMPARE(ScrambleText(f.bytes()), QByteArray("400;Dora\r0;\r0;"));
        const QString aside = f.path + QStringLiteral(".unlesbar");
        QCOMPARE(QFileInfo::exists(aside), kept);
        if (kept) {
            QFile old(aside);
            QVERIFY(old.open(QIODevice::ReadOnly));
            // The kept copy is the whole file with its zero padding, so it is 100 MiB for the
            // oversized row.
            QCOMPARE(old.size(), qMax(padTo, qint64(content.size())));
            QCOMPARE(old.read(before.size()), before);
        }
        // Only the new list and what was kept: no lock file, no queue, no half-written file.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), kept ? 2 : 1);
    }

    void filesKeptEarlierAreNotOverwritten()
    {
        Fixture f;
        // The leading NUL makes the file unreadable as a list, so the save must set it aside.
        const QByteArray foreign("\0fremd", 6);
        QVERIFY(WriteTextFile(f.path + QStringLiteral(".unlesbar"), "erste"));
        QVERIFY(WriteTextFile(f.path + QStringLiteral(".unlesbar-2"), "zweite"));
        QVERIFY(WriteTextFile(f.path, foreign));

        QCOMPARE(f.file.save(400, QStringLiteral("Dora")), HighScoreFile::SaveResult::Saved);

        QCOMPARE(ReadTextFile(f.path + QStringLiteral(".unlesbar")), QByteArray("erste\r\n"));
        QCOMPARE(ReadTextFile(f.path + QStringLiteral(".unlesbar-2")), QByteArray("zweite\r\n"));
        // Names already taken are skipped: with .unlesbar and .unlesbar-2 present, the file goes
        // to .unlesbar-3, and each one reads back with a trailing CRLF.
        QCOMPARE(ReadTextFile(f.path + QStringLiteral(".unlesbar-3")), foreign + "\r\n");
        QCOMPARE(f.loaded().name(1), QByteArray("Dora"));
    }

    // When the new list cannot be written, the unreadable file stays where it was.
    void aFailedSaveLeavesTheUnreadableFileInPlace()
    {
        // The rest of the test runs only in the child that PrivateMounts provides, where a small
        // tmpfs can be mounted.
        if (!PrivateMounts::inChild())
            return PrivateMounts::runChild();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // 64 KiB is small enough for fill to use up.
        PrivateMounts::Tmpfs disk(dir.path(), "size=64k");
        if (!disk.isMounted())
            QSKIP("cannot mount a tmpfs in the private mount namespace");
        const HighScoreFile file(dir.filePath(QStringLiteral("Quaxel.HSC")));
        const QByteArray foreign("\0fremd", 6);
        QVERIFY(WriteTextFile(file.path(), foreign));
        // A single free page is left, too little for the new list to be written.
        PrivateMounts::fill(dir.filePath(QStringLiteral("füllung")), 1);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(file.save(400, QStringLiteral("Dora")), HighScoreFile::SaveResult::Failed);

        QCOMPARE(ReadTextFile(file.path()), foreign + "\r\n");
        // The file is moved aside only when a new list replaces it, so no .unlesbar copy exists
        // after the failure.
        QVERIFY(!QFileInfo::exists(file.path() + QStringLiteral(".unlesbar")));
    }

    void folderInPlaceOfTheFileGivesEmptyList()
    {
        Fixture f;
        QVERIFY(QDir().mkpath(f.path));
        // A folder at the list's path loads as an empty list rather than failing.
        QCOMPARE(f.loaded(), HighScoreList());
    }

    void failedSaveKeepsTheOldList_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("folder in place of the file") << QStringLiteral("folder");
        QTest::newRow("missing folder") << QStringLiteral("missing");
        QTest::newRow("file in place of the folder") << QStringLiteral("file");
        QTest::newRow("read-only folder") << QStringLiteral("read-only");
    }
    void failedSaveKeepsTheOldList()
    {
        QFETCH(QString, setup);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("Quaxel.HSC"));
        if (setup == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (setup == QLatin1String("missing")) {
            // The save does not create a missing parent folder.
            path = dir.filePath(QStringLiteral("fehlt/Quaxel.HSC"));
        } else if (setup == QLatin1String("file")) {
            QVERIFY(WriteTextFile(dir.filePath(QStringLiteral("datei")), "x"));
            // A regular file stands where the list's folder would be.
            path = dir.filePath(QStringLiteral("datei/Quaxel.HSC"));
        } else {
            if (runningAsRoot())
                QSKIP("permissions do not stop root");
            QVERIFY(WriteTextFile(path, ScrambleText(FullList)));
            // The list is written first; then the folder loses write permission, so no entry in it
            // can be created, renamed or removed.
            QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const HighScoreFile file(path);
        HighScoreList list;
        file.load(list);
        // The list is copied before saving, so the reload after the failed save can be compared
        // with it.
        const HighScoreList before = list;

        const HighScoreFile::SaveResult saved = file.save(500, QStringLiteral("Dora"));
        file.load(list);
        // Write permission is restored before any check, so QTemporaryDir can still remove the
        // folder if a comparison ends the test early.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QCOMPARE(saved, HighScoreFile::SaveResult::Failed);
        QCOMPARE(list, before);
    }

    // Two programs, each showing the list as it was when it last read it, save one after
    // the other: the second must not write back its old list over the first one's entry.
    void twoProgramsSavingKeepBothEntries_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("firstScore");
        QTest::addColumn<int>("secondScore");
        QTest::addColumn<HighScoreFile::SaveResult>("secondResult");
        QTest::addColumn<QByteArray>("expected");

        // Each save reads the file again, so the second program's entry joins the first's instead
        // of writing back its stale view.
        QTest::newRow("both enter an empty list") << QByteArray() << 300 << 200 << HighScoreFile::SaveResult::Saved
                                                  << QByteArray("300;Erster\r200;Zweiter\r0;");
        QTest::newRow("the second is better") << QByteArray() << 200 << 300 << HighScoreFile::SaveResult::Saved
                                              << QByteArray("300;Zweiter\r200;Erster\r0;");
        // Of two equal scores, the later save ranks higher.
        QTest::newRow("an equal score goes above the first one")
            << FullList << 250 << 250 << HighScoreFile::SaveResult::Saved
            << QByteArray("300;Anna\r250;Zweiter\r250;Erster");
        // After the first save the list is 300, 250, 200; the second's 150 no longer fits,
        // although its own view offered it a place.
        QTest::newRow("the first one pushed out the third the second would have beaten")
            << FullList << 250 << 150 << HighScoreFile::SaveResult::NoPlaceLeft
            << QByteArray("300;Anna\r250;Erster\r200;Ben");
    }
    void twoProgramsSavingKeepBothEntries()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, firstScore);
        QFETCH(int, secondScore);
        QFETCH(HighScoreFile::SaveResult, secondResult);
        QFETCH(QByteArray, expected);
        Fixture f;
        if (!plain.isEmpty())
            f.writePlain(plain);
        // Two objects on one path stand for two programs; each loads its own view before either
        // saves.
        const HighScoreFile first(f.path);
        const HighScoreFile second(f.path);
        HighScoreList firstShows;
        HighScoreList secondShows;
        first.load(firstShows);
        second.load(secondShows);
        QVERIFY(firstShows.placeFor(firstScore) != HighScoreList::NoPlace);
        QVERIFY(secondShows.placeFor(secondScore) != HighScoreList::NoPlace);

        QCOMPARE(first.save(firstScore, QStringLiteral("Erster")), HighScoreFile::SaveResult::Saved);
        const QByteArray afterFirst = f.bytes();
        QCOMPARE(second.save(secondScore, QStringLiteral("Zweiter")), secondResult);

        QCOMPARE(ScrambleText(f.bytes()), expected);
        // When the second save is refused, the file stays exactly as the first save wrote it.
        if (secondResult != HighScoreFile::SaveResult::Saved)
            QCOMPARE(f.bytes(), afterFirst);
    }

    // Another program holds the list and never lets go: the save gives up once the wait
    // has lasted its deadline, and the list stays as it was.
    void aListHeldByAnotherProgramFailsTheSaveAtTheDeadline_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("an older program holding the lock file") << QStringLiteral(".lock");
        QTest::newRow("a program of this version holding the queue") << QStringLiteral(".warteschlange");
    }
    void aListHeldByAnotherProgramFailsTheSaveAtTheDeadline()
    {
        QFETCH(QString, holder);
        Fixture f;
        f.writePlain(FullList);
        const QByteArray before = f.bytes();
        // Both lock objects exist in every row; only the one the row names is taken, without
        // waiting.
        QLockFile olderProgram(f.path + QStringLiteral(".lock"));
        QueuedFileLock thisVersion(f.path + QStringLiteral(".warteschlange"));
        if (holder == QLatin1String(".lock"))
            QVERIFY(olderProgram.tryLock(0));
        else
            QCOMPARE(thisVersion.lock(0), QueuedFileLock::Result::Locked);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(f.file.save(400, QStringLiteral("Dora")), HighScoreFile::SaveResult::Failed);
        // The save returns only after waiting out the full deadline.
        QVERIFY2(clock.elapsed() >= HighScoreFile::LockWaitMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f.bytes(), before);

        olderProgram.unlock();
        thisVersion.unlock();
        // Once both are released the same save succeeds, and the .lock file it used is removed
        // afterwards.
        QCOMPARE(f.file.save(400, QStringLiteral("Dora")), HighScoreFile::SaveResult::Saved);
        QCOMPARE(f.loaded().name(1), QByteArray("Dora"));
        QVERIFY(!QFileInfo::exists(f.path + QStringLiteral(".lock")));
    }

    // Two programs save many entries each at the same moment: each save waits its turn,
    // none is lost. Each program's scores rise, the second's odd, so the list ends with
    // the three highest of both.
    void programsSavingAtTheSameMomentTakeTurns()
    {
        Fixture f;
        constexpr int Saves = SavesAtOnce;
        QProcess first;
        QProcess second;
        for (QProcess *program : { &first, &second }) {
            // Merged output lets a failing child's warning show up in the check's message.
            program->setProcessChannelMode(QProcess::MergedChannels);
            // The first program saves 2, 4, …, 2·Saves and the second 3, 5, …, 2·Saves + 1, so no
            // two scores tie.
            const QString start = program == &first ? QStringLiteral("2") : QStringLiteral("3");
            program->start(QCoreApplication::applicationFilePath(),
                { QString::fromLatin1(SaveMany), f.path, start, program == &first ? "Erster" : "Zweiter" });
        }
        for (QProcess *program : { &first, &second }) {
            // Allows five minutes for a thousand contended saves per program.
            QVERIFY(program->waitForFinished(300'000));
            QVERIFY2(program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0,
                program->readAll().constData());
        }
        // With 1000 saves each, the top three are 2001 from the second program, 2000 from the
        // first and 1999 from the second.
        QCOMPARE(ScrambleText(f.bytes()),
            QByteArray::number(2 * Saves + 1) + ";Zweiter\r" + QByteArray::number(2 * Saves) + ";Erster\r"
                + QByteArray::number(2 * Saves - 1) + ";Zweiter");
        // Nothing beside the list once both are done.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("Quaxel.HSC")));
    }

    // The window's thread goes on handling its messages (timers, repaints) while the save
    // waits for another program's lock, and gets the result once that program is done.
    void aSaveWaitingForALockKeepsHandlingMessages()
    {
        Fixture f;
        f.writePlain(FullList);
        QLockFile other(f.path + QStringLiteral(".lock"));
        // The older kind of lock holds the list until the single-shot timer below lets go.
        QVERIFY(other.tryLock(0));
        int ticks = 0;
        int ticksWhileLocked = -1;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(20);
        // After 400 ms the tick count is taken and the lock released; at a 20 ms interval about 20
        // ticks are due, and 5 are required to show that the loop kept running.
        QTimer::singleShot(400, [&] {
            ticksWhileLocked = ticks;
            other.unlock();
        });

        // The call blocks until the lock is free while timers keep firing on this thread.
        QCOMPARE(f.file.saveWhileWindowsPaint(400, QStringLiteral("Dora")), HighScoreFile::SaveResult::Saved);

        QVERIFY2(ticksWhileLocked >= 5, qPrintable(QString::number(ticksWhileLocked)));
        // 400 goes first and the lowest record drops out.
        QCOMPARE(ScrambleText(f.bytes()), QByteArray("400;Dora\r300;Anna\r200;Ben"));
        QVERIFY(!QFileInfo::exists(f.path + QStringLiteral(".lock")));
    }

    // Once the program is ending, the waits that handle messages return at once. A save
    // still held by another program is then waited for asleep, whether the end began
    // before the save or while it waited: the window's thread uses less than a tenth of
    // the time the lock is held (measured: well under a millisecond in a second), however
    // loaded the machine. A thread that asked again and again would burn all the
    // processor time it gets: on a machine as loaded as the tests', a quarter and more.
    void anEndDuringAHeldSaveCostsNoProcessorTime_data()
    {
        QTest::addColumn<int>("endAfterMs");
        QTest::newRow("the end begun before the save") << 0;
        QTest::newRow("the end begun while the save waits") << 200;
    }
    void anEndDuringAHeldSaveCostsNoProcessorTime()
    {
        QFETCH(int, endAfterMs);
        Fixture f;
        f.writePlain(FullList);
        QueuedFileLock other(f.path + QStringLiteral(".warteschlange"));
        // The queue is taken at once, as by another program holding it.
        QCOMPARE(other.lock(0), QueuedFileLock::Result::Locked);
        // The other program lets go after a second, whatever this thread does meanwhile.
        constexpr auto HeldFor = std::chrono::milliseconds(1000);
        // The jthread joins when the test ends, after it has slept one second and released the
        // queue from its own thread.
        const std::jthread holder([&other, HeldFor] {
            std::this_thread::sleep_for(HeldFor);
            other.unlock();
        });

        // From here on the program's end is watched, as the main window has it from its start.
        QVERIFY(!ProgramEnding());
        auto result = HighScoreFile::SaveResult::Failed;
        qint64 wallNs = -1;
        qint64 processorNs = -1;
        bool endingSeen = false;
        // The lambda runs inside exec, so the save happens with the event loop active; the quit is
        // requested either before the save starts or 200 ms into its wait.
        QTimer::singleShot(0, this, [&] {
            if (endAfterMs == 0)
                QCoreApplication::quit();
            else
                QTimer::singleShot(endAfterMs, this, [] { QCoreApplication::quit(); });
            QElapsedTimer wall;
            wall.start();
            const qint64 processorBefore = ThreadProcessorNs();
            result = f.file.saveWhileWindowsPaint(400, QStringLiteral("Dora"));
            processorNs = ThreadProcessorNs() - processorBefore;
            wallNs = wall.nsecsElapsed();
            // Read after the save, to confirm that the end had begun by the time the save
            // returned.
            endingSeen = ProgramEnding();
        });
        // Should the save hold the program, this ends the loop with another code.
        QTimer lingering;
        lingering.setSingleShot(true);
        connect(&lingering, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        // Twice the lock deadline: if the save held the program that long, exec returns 99 and the
        // comparison below fails instead of hanging.
        lingering.start(HighScoreFile::LockWaitMs * 2);
        QCOMPARE(QCoreApplication::exec(), 0);
        lingering.stop();

        QVERIFY(endingSeen);
        QCOMPARE(result, HighScoreFile::SaveResult::Saved);
        QCOMPARE(ScrambleText(f.bytes()), QByteArray("400;Dora\r300;Anna\r200;Ben"));
        // The save cannot have ended before the other program let go.
        QVERIFY2(wallNs >= std::chrono::nanoseconds(HeldFor).count() / 2, qPrintable(QString::number(wallNs)));
        // With a one-second hold, the saving thread may use less than about 100 ms of processor
        // time.
        QVERIFY2(processorNs >= 0 && processorNs < wallNs / 10,
            qPrintable(QStringLiteral("%1 ms of processor time in %2 ms").arg(processorNs / 1e6).arg(wallNs / 1e6)));
    }

    void aSaveWhileWindowsPaintGivesTheResultsOfSave_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("name");
        QTest::addColumn<HighScoreFile::SaveResult>("result");
        // 250 lands in place 2 of 300, 200, 100; 50 fits no place; a blank name fails.
        QTest::newRow("saved") << FullList << 250 << QStringLiteral("Dora") << HighScoreFile::SaveResult::Saved;
        QTest::newRow("no place left") << FullList << 50 << QStringLiteral("Dora")
                                       << HighScoreFile::SaveResult::NoPlaceLeft;
        QTest::newRow("blank name") << FullList << 250 << QStringLiteral(" ") << HighScoreFile::SaveResult::Failed;
    }
    void aSaveWhileWindowsPaintGivesTheResultsOfSave()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, score);
        QFETCH(QString, name);
        QFETCH(HighScoreFile::SaveResult, result);
        Fixture f;
        f.writePlain(plain);
        QCOMPARE(f.file.saveWhileWindowsPaint(score, name), result);
        // Place 2 holds the new name exactly when the save succeeded.
        QCOMPARE(f.loaded().name(2) == "Dora", result == HighScoreFile::SaveResult::Saved);
    }

    void aLockLeftByAProgramThatDiedIsTakenOver()
    {
        Fixture f;
        f.writePlain(FullList);
        const QString lockPath = f.path + QStringLiteral(".lock");
        QProcess dying;
        // The child takes the lock and exits without releasing it, leaving the lock file of a
        // process that no longer runs.
        dying.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(DieHoldingLock), lockPath });
        QVERIFY(dying.waitForFinished(30'000));
        // Exit code 0 means the child got the lock before it exited.
        QCOMPARE(dying.exitCode(), 0);
        QVERIFY(QFileInfo::exists(lockPath));

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(f.file.save(400, QStringLiteral("Dora")), HighScoreFile::SaveResult::Saved);
        // Taken over at once, not after the wait for a live program.
        QVERIFY2(clock.elapsed() < 2'000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(ScrambleText(f.bytes()), QByteArray("400;Dora\r300;Anna\r200;Ben"));
    }

    // Measured before: QSaveFile renamed an empty file over the list when its buffered
    // text could not be written.
    void aFullDiskKeepsTheOldListByteForByte_data()
    {
        QTest::addColumn<int>("freePages");
        QTest::newRow("no room at all") << 0;
        QTest::newRow("room for the lock file only") << 1;
    }
    void aFullDiskKeepsTheOldListByteForByte()
    {
        if (!PrivateMounts::inChild())
            return PrivateMounts::runChild();
        QFETCH(int, freePages);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        PrivateMounts::Tmpfs disk(dir.path(), "size=64k");
        if (!disk.isMounted())
            QSKIP("cannot mount a tmpfs in the private mount namespace");
        const HighScoreFile file(dir.filePath(QStringLiteral("Quaxel.HSC")));
        // Two saves build a real list whose bytes are kept for the comparison.
        QCOMPARE(file.save(300, QStringLiteral("Anna")), HighScoreFile::SaveResult::Saved);
        QCOMPARE(file.save(200, QStringLiteral("Ben")), HighScoreFile::SaveResult::Saved);
        QFile list(file.path());
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QByteArray before = list.readAll();
        list.close();

        // Fills the disk until freePages pages remain; 1 leaves room for the lock file alone.
        PrivateMounts::fill(dir.filePath(QStringLiteral("füllung")), freePages);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(file.save(400, QStringLiteral("Dora")), HighScoreFile::SaveResult::Failed);
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), before);
        // Neither the lock file nor a half-written new list is left behind.
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        // Sorting makes the comparison independent of directory order.
        QCOMPARE(files, QStringList({ QStringLiteral("Quaxel.HSC"), QStringLiteral("füllung") }));
    }

    // The program's folder became read-only after the list was made there: the list is
    // shown still, and the next save carries it into the data folder.
    void aListBesideAReadOnlyProgramFolderIsStillRead()
    {
        if (!PrivateMounts::inChild())
            return PrivateMounts::runChild();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath(QStringLiteral("programm"));
        const QString data = dir.filePath(QStringLiteral("daten/Quaxel"));
        QVERIFY(QDir().mkpath(program));
        // A separate tmpfs on the program folder lets it be made read-only as a mount, with no
        // check for root as the permission cases need.
        PrivateMounts::Tmpfs programDisk(program, "size=64k");
        if (!programDisk.isMounted())
            QSKIP("cannot mount a tmpfs in the private mount namespace");
        const QString beside = program + QStringLiteral("/Quaxel.HSC");
        QVERIFY(WriteTextFile(beside, ScrambleText(FullList)));
        QVERIFY(programDisk.makeReadOnly());

        // The data folder is chosen because the program folder cannot be written, yet loading
        // still finds the list beside the program.
        const HighScoreFile file = HighScoreFile::inFolders(program, data, QStringLiteral("Quaxel.HSC"));
        QCOMPARE(file.path(), data + QStringLiteral("/Quaxel.HSC"));
        HighScoreList shown;
        file.load(shown);
        QCOMPARE(shown.value(1), 300);
        QCOMPARE(shown.name(3), QByteArray("Carl"));

        QCOMPARE(file.save(250, QStringLiteral("Dora")), HighScoreFile::SaveResult::Saved);
        file.load(shown);
        QCOMPARE(shown.name(2), QByteArray("Dora"));
        QCOMPARE(shown.name(3), QByteArray("Ben"));
        // The list beside the program is left as it was; value_or turns a missing file into an
        // empty text.
        QCOMPARE(ScrambleText(ReadTextFile(beside).value_or("")), FullList);
    }

    void listLivesBesideTheProgramWhenThatFolderIsWritable()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("programm"));
        const QString data = dir.filePath(QStringLiteral("daten/Quaxel"));
        QVERIFY(QDir().mkpath(program));

        // A writable program folder is chosen, and the data folder is not created.
        QCOMPARE(HighScoreFile::chooseFolder(program, data), program);
        QVERIFY(!QFileInfo::exists(data));
    }

    void listMovesToTheDataFolderOtherwise_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("program folder missing") << QStringLiteral("missing");
        QTest::newRow("file in place of the program folder") << QStringLiteral("file");
        QTest::newRow("read-only program folder") << QStringLiteral("read-only");
    }
    void listMovesToTheDataFolderOtherwise()
    {
        QFETCH(QString, setup);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("programm"));
        const QString data = dir.filePath(QStringLiteral("daten/Quaxel"));
        if (setup == QLatin1String("file")) {
            QVERIFY(WriteTextFile(program, "x"));
        } else if (setup == QLatin1String("read-only")) {
            if (runningAsRoot())
                QSKIP("permissions do not stop root");
            QVERIFY(QDir().mkpath(program));
            QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }

        QCOMPARE(HighScoreFile::chooseFolder(program, data), data);
        // When the data folder is chosen, it is created.
        QVERIFY(QFileInfo(data).isDir());
    }

    void programListIsNamedAfterTheProgram()
    {
        // The list is named after the running executable with the .HSC suffix and lies in the
        // executable's folder.
        const QFileInfo list(HighScoreFile::forProgram().path());
        QCOMPARE(list.fileName(), QStringLiteral("tst_highscorefile.HSC"));
        QCOMPARE(list.absolutePath(), QCoreApplication::applicationDirPath());
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Helper mode for aLockLeftByAProgramThatDiedIsTakenOver: _exit skips destructors, so the
    // QLockFile never removes its file.
    if (argc == 3 && qstrcmp(argv[1], DieHoldingLock) == 0) {
        QLockFile lock(QString::fromLocal8Bit(argv[2]));
        // lock waits until the file is free; failing to get it gives exit code 1.
        if (!lock.lock())
            return 1;
        ::_exit(0);
    }
    // Helper mode for programsSavingAtTheSameMomentTakeTurns: argv[2] is the list, argv[3] the
    // first score and argv[4] the name.
    if (argc == 5 && qstrcmp(argv[1], SaveMany) == 0) {
        const HighScoreFile file(QString::fromLocal8Bit(argv[2]));
        const int first = QByteArray(argv[3]).toInt();
        QElapsedTimer clock;
        for (int i = 0; i < SavesAtOnce; ++i) {
            // The clock restarts for each save, so a warning tells how long the failing save took.
            clock.start();
            // Only Failed stops the run; NoPlaceLeft is expected once the other program's scores
            // are higher.
            if (file.save(first + 2 * i, QString::fromLocal8Bit(argv[4])) == HighScoreFile::SaveResult::Failed) {
                qWarning("failed at i=%d after %lld ms", i, clock.elapsed());
                return 1;
            }
        }
        return 0;
    }
    TestHighScoreFile test;
    // A custom main replaces QTEST_MAIN, so the source path is set here.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_highscorefile.moc"
