#include "services/highscorefile.h"

#include "services/codepage.h"
#include "services/utility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

const QByteArray FullList = "300;Anna\r200;Ben\r100;Carl";

// A test directory with the list's file in it.
struct Fixture
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Quaxel.HSC"));
    HighScoreFile file { path };

    // Puts a list into the file as the program writes it.
    void writePlain(const QByteArray &plain) const { QVERIFY(WriteTextFile(path, ScrambleText(plain))); }

    HighScoreList loaded() const
    {
        HighScoreList list;
        file.load(list);
        return list;
    }

    QByteArray bytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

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
        QCOMPARE(bestenCaption(before), QStringLiteral("Bestenliste:\r\nName:\r\n\r\n\r\n"));
        QCOMPARE(punkteCaption(before), QStringLiteral("\r\nPunkte:\r\n\r\n\r\n"));
        QCOMPARE(before.placeFor(150), 1);

        QVERIFY(f.file.save(before, 150, QStringLiteral("  Anna "), 1));

        const QByteArray stored = f.bytes();
        QVERIFY(stored.endsWith("\r\n"));
        QCOMPARE(ScrambleText(stored), QByteArray("150;Anna\r0;\r0;"));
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

        QTest::newRow("two entries and an empty place")
            << QByteArray("300;Anna\r120;Ben\r0;") << QStringLiteral("Bestenliste:\r\nName:\r\nAnna\r\nBen\r\n")
            << QStringLiteral("\r\nPunkte:\r\n300\r\n120\r\n");
        QTest::newRow("unsorted") << QByteArray("100;Carl\r300;Anna\r200;Ben")
                                  << QStringLiteral("Bestenliste:\r\nName:\r\nAnna\r\nBen\r\nCarl")
                                  << QStringLiteral("\r\nPunkte:\r\n300\r\n200\r\n100");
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
        const int place = before.placeFor(score);
        QVERIFY(place != HighScoreList::NoPlace);

        QVERIFY(f.file.save(before, score, name, place));

        const HighScoreList after = f.loaded();
        QCOMPARE(after.value(place), score);
        QCOMPARE(Cp1252::toUnicode(after.name(place)), name);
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

        QVERIFY(!f.file.save(f.loaded(), 400, name, 1));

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
        QTest::newRow("control and NUL bytes") << QByteArray("\x01Keine\0Liste;\x7f\x02 3;4\0", 20) << qint64(0);
        QTest::newRow("only NUL bytes") << QByteArray(64, '\0') << qint64(0);
        QTest::newRow("NUL inside a name") << ScrambleText(QByteArray("300;An\0na\r0;\r0;", 16)) << qint64(0);
        QTest::newRow("list at the start of a 100 MB file") << ScrambleText(FullList) + "\r\n"
                                                            << qint64(100) * 1024 * 1024;
    }
    void unreadableFileGivesEmptyList()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, padTo);
        Fixture f;
        QFile out(f.path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(content), content.size());
        if (padTo > 0)
            QVERIFY(out.resize(padTo));
        out.close();

        QCOMPARE(f.loaded(), HighScoreList());
    }

    void folderInPlaceOfTheFileGivesEmptyList()
    {
        Fixture f;
        QVERIFY(QDir().mkpath(f.path));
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
            path = dir.filePath(QStringLiteral("fehlt/Quaxel.HSC"));
        } else if (setup == QLatin1String("file")) {
            QVERIFY(WriteTextFile(dir.filePath(QStringLiteral("datei")), "x"));
            path = dir.filePath(QStringLiteral("datei/Quaxel.HSC"));
        } else {
            if (runningAsRoot())
                QSKIP("permissions do not stop root");
            QVERIFY(WriteTextFile(path, ScrambleText(FullList)));
            QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const HighScoreFile file(path);
        HighScoreList list;
        file.load(list);
        const HighScoreList before = list;

        const bool saved = file.save(list, 500, QStringLiteral("Dora"), 1);
        file.load(list);
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QVERIFY(!saved);
        QCOMPARE(list, before);
    }

    void listLivesBesideTheProgramWhenThatFolderIsWritable()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("programm"));
        const QString data = dir.filePath(QStringLiteral("daten/Quaxel"));
        QVERIFY(QDir().mkpath(program));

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
        QVERIFY(QFileInfo(data).isDir());
    }

    void programListIsNamedAfterTheProgram()
    {
        const QFileInfo list(HighScoreFile::forProgram().path());
        QCOMPARE(list.fileName(), QStringLiteral("tst_highscorefile.HSC"));
        QCOMPARE(list.absolutePath(), QCoreApplication::applicationDirPath());
    }
};

QTEST_GUILESS_MAIN(TestHighScoreFile)
#include "tst_highscorefile.moc"
