/*
 * Tests the utility services: reversible text scrambling for the high-score file, writing and
 * reading text files that end in CRLF, program and temporary folder names, the tracked main
 * window, and the ratio arithmetic that fits the main window to the monitor. Most checks are
 * data-driven: each _data slot adds rows, and QTest runs the slot of the same name once per row.
 * The file helpers in the anonymous namespace return sentinel texts on failure. A failed open or
 * read therefore shows up in the compared value rather than as an empty array. The window tests
 * expect an 800 by 800 screen, which one of them checks before scaling.
 */
#include "core/codepage.h"
#include "services/utility.h"

#include "privatemounts.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Encodes into the single-byte Cp1252 code page so each letter takes one byte, which the size
// comparisons in the name tests rely on.
QByteArray cp1252(const QString &text)
{
    return Cp1252::fromUnicode(text);
}

// True when every byte is 128 or above; an empty array also gives true, since the loop finds
// nothing to reject.
bool allHigh(const QByteArray &text)
{
    for (const char c : text)
        if (uchar(c) < 128)
            return false;
    return true;
}

// Reads the raw bytes without ReadTextFile, so a test sees exactly what reached the disk; a failed
// open yields the text <unreadable>, which no expected value equals.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes bytes without WriteTextFile, to set up old content independently of the code under test;
// true only when the open succeeds and every byte was written.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// What the high-score list does with its text: scramble, write, read, scramble again.
QByteArray throughTheFile(const QByteArray &plain, const QString &path)
{
    // WriteTextFile appends CRLF and ReadTextFile returns it; the second ScrambleText trims that
    // CRLF before taking its seed, which is why the round trip gives the plain text back. The
    // sentinel strings make a failed write or read visible in the comparison.
    if (!WriteTextFile(path, ScrambleText(plain)))
        return "<not written>";
    return ScrambleText(ReadTextFile(path).value_or("<not read>"));
}

} // namespace

// Each private slot is one test case; a slot named X_data supplies rows that slot X fetches with
// QFETCH, one row per run.
class TestUtility : public QObject
{
    Q_OBJECT

private slots:
    void scramblingTwiceGivesTheTrimmedTextBack_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("trimmed");
        // Each row pairs an input with what two scrambles return: inner CRs between records stay,
        // and only blanks and control characters at either end go, so "\t  12345 \x01\r\n" comes
        // back as 12345.
        QTest::newRow("four letters") << QByteArray("Anna") << QByteArray("Anna");
        QTest::newRow("high-score records")
            << QByteArray("300;Anna\r120;Ben\r0;") << QByteArray("300;Anna\r120;Ben\r0;");
        QTest::newRow("record with its closing CR")
            << QByteArray("300;Anna\r0;\r0;\r") << QByteArray("300;Anna\r0;\r0;");
        QTest::newRow("blanks and control characters around")
            << QByteArray("\t  12345 \x01\r\n") << QByteArray("12345");
        QTest::newRow("one character") << QByteArray("x") << QByteArray("x");
    }

    void scramblingTwiceGivesTheTrimmedTextBack()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, trimmed);
        const QByteArray scrambled = ScrambleText(text);
        // For these inputs, all shorter than 256 bytes, every scrambled byte is at least 128.
        QVERIFY(allHigh(scrambled));
        // The scrambled length equals the trimmed length because the blanks are dropped before
        // scrambling.
        QCOMPARE(scrambled.size(), trimmed.size());
        // Scrambling trimmed text twice restores it: the second pass sees the same length and so
        // takes the same seed.
        QCOMPARE(ScrambleText(scrambled), trimmed);
    }

    void theScrambledFormIsFixedByTheLengthAlone()
    {
        // Pinned bytes: a list scrambled earlier must still unscramble, so this form may not
        // change.
        QCOMPARE(ScrambleText("Anna"), QByteArray::fromHex("d1c2f3dc"));
        // The blanks go before the seed is taken: the seed is 5, not 9.
        QCOMPARE(ScrambleText("  12345  "), ScrambleText("12345"));
    }

    void anExistingHighScoreFileStaysReadable()
    {
        // QFINDTESTDATA gives an empty path when the fixture is not found, hence the check before
        // reading.
        const QString path = QFINDTESTDATA("fixtures/scramble/anna-ben.HSC");
        QVERIFY(!path.isEmpty());
        const QByteArray content = ReadTextFile(path).value_or("<not read>");
        // The file holds the scrambled list plus CRLF; scrambling it as read works because the
        // trim drops the CRLF first and the seed is again the list's length.
        QCOMPARE(ScrambleText(content), QByteArray("300;Anna\r120;Ben\r0;"));
        // Exact bytes confirm the on-disk format: scrambled text followed by CRLF and nothing
        // else.
        QCOMPARE(ScrambleText("300;Anna\r120;Ben\r0;") + "\r\n", content);
    }

    void blankTextsScrambleToNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("spaces") << QByteArray("     ");
        QTest::newRow("line breaks and tabs") << QByteArray("\r\n\t\r\n");
    }

    void blankTextsScrambleToNothing()
    {
        QFETCH(QByteArray, text);
        // Text that trims to nothing gives an empty array, for a null array as well as for
        // whitespace only.
        QCOMPARE(ScrambleText(text), QByteArray());
    }

    void onlyTheFirstLengthMod256CharactersChange()
    {
        const QByteArray exactly256(256, 'a');
        // With 256 bytes the changed part is 256 mod 256 = 0 characters long, so the text comes
        // back unchanged.
        QCOMPARE(ScrambleText(exactly256), exactly256);

        const QByteArray text300(300, 'a');
        const QByteArray scrambled = ScrambleText(text300);
        QCOMPARE(scrambled.size(), 300);
        // 300 mod 256 = 44: the first 44 bytes turn into high bytes, and bytes 44 to 299 stay the
        // plain a's.
        QVERIFY(allHigh(scrambled.left(44)));
        QCOMPARE(scrambled.mid(44), text300.mid(44));
        // The second pass sees length 300 again, selects the same 44 bytes and restores them.
        QCOMPARE(ScrambleText(scrambled), text300);
    }

    void namesWithEightBitCharactersSurviveTheFile_data()
    {
        QTest::addColumn<QByteArray>("plain");
        // As the row names say, a scrambled ë at the end would be a blank, which the next pass
        // would trim off; these rows check that such names still survive the file.
        QTest::newRow("Jürgen") << cp1252(QStringLiteral("Jürgen"));
        QTest::newRow("Zoë alone, whose ë turns into a blank") << cp1252(QStringLiteral("Zoë"));
        QTest::newRow("Ölß") << cp1252(QStringLiteral("Ölß"));
        QTest::newRow("third name ends in ë, which turns into a blank")
            << cp1252(QStringLiteral("1500;Anna\r120;Ben\r50;Zoë"));
        QTest::newRow("third name ends in ß") << cp1252(QStringLiteral("900;Jürgen\r120;Ölß\r100;Günter Groß"));
        QTest::newRow("first name starts with Ö") << cp1252(QStringLiteral("Österreicher;1"));
    }

    void namesWithEightBitCharactersSurviveTheFile()
    {
        QFETCH(QByteArray, plain);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Scrambling may not shorten the text, not even when its last character is ë.
        QCOMPARE(ScrambleText(plain).size(), plain.size());
        // The file round trip adds and trims the CRLF on top of the scramble, as the high-score
        // list does.
        QCOMPARE(throughTheFile(plain, dir.filePath(QStringLiteral("Quaxel.HSC"))), plain);
    }

    void anEndCharacterThatWouldTurnBlankIsKept()
    {
        const QByteArray plain = cp1252(QStringLiteral("1500;Anna\r120;Ben\r50;Zoë"));
        // The last byte stays the plain ë, for a full list as for three letters, so no blank sits
        // at the end for the trim to remove.
        QCOMPARE(ScrambleText(plain).back(), plain.back());
        QCOMPARE(ScrambleText(cp1252(QStringLiteral("Zoë"))).back(), plain.back());
    }

    void everyCharacterSurvivesAtEitherEnd()
    {
        // Bytes below 33 are left out because they include the blanks and control characters that
        // the trim removes at either end.
        for (int c = 33; c < 256; ++c) {
            const QByteArray ch(1, char(c));
            // Each byte alone, at the start, at the end, after a record list, and doubled, so the
            // scrambled positions and the trim at both ends are all exercised.
            for (const QByteArray &text : { ch, ch + "bc", "ab" + ch, "300;Anna\r120;Ben\r7;" + ch, ch + ch }) {
                const QByteArray scrambled = ScrambleText(text);
                // The message names the byte and the text in hex, so a failing case among the
                // several thousand can be found.
                QVERIFY2(scrambled.size() == text.size() && ScrambleText(scrambled) == text,
                    qPrintable(QStringLiteral("character %1 in %2").arg(c).arg(QString::fromLatin1(text.toHex()))));
            }
        }
    }

    void writtenTextIsReadBackWithALineBreak()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("abc.txt"));
        QVERIFY(WriteTextFile(path, "abc"));
        // WriteTextFile appends CRLF, so three bytes written give five bytes on disk.
        QCOMPARE(fileContent(path), QByteArray("abc\r\n"));
        // ReadTextFile returns the CRLF with the text and leaves its removal to the scramble's
        // trim.
        QCOMPARE(ReadTextFile(path), std::optional<QByteArray>("abc\r\n"));
    }

    void writingReplacesTheWholeFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("list.HSC"));
        // The old content is longer than the new, so leftover bytes would show if the file were
        // not truncated.
        QVERIFY(writeFile(path, "a much longer old content"));
        QVERIFY(WriteTextFile(path, "new"));
        QCOMPARE(fileContent(path), QByteArray("new\r\n"));
    }

    void aMissingFileReadsAsEmpty()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto content = ReadTextFile(dir.filePath(QStringLiteral("nothing.HSC")));
        // A missing file is a present but empty value, not nullopt, so a first run without a list
        // reads as an empty list.
        QVERIFY(content.has_value());
        QCOMPARE(*content, QByteArray());
    }

    void aFileThatCannotBeReadIsAnError_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("larger than a text file of ours") << QStringLiteral("large");
        QTest::newRow("no permission") << QStringLiteral("locked");
    }

    void aFileThatCannotBeReadIsAnError()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("list.HSC"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("list.HSC")));
        } else if (kind == QLatin1String("large")) {
            // One byte over one MiB, too large to be read as a text file according to the row
            // name.
            QVERIFY(writeFile(path, QByteArray(1024 * 1024 + 1, 'x')));
        } else {
            QVERIFY(writeFile(path, "300;Anna"));
            // All permissions removed; if the open still succeeds the user ignores permissions and
            // the case is skipped.
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("This user reads files without permission (root)");
        }
        // All three cases give nullopt, unlike the missing file's empty value.
        QCOMPARE(ReadTextFile(path), std::nullopt);
    }

    void aFailedWriteGivesFalseAndKeepsTheOldFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The parent folder does not exist.
        QCOMPARE(WriteTextFile(dir.filePath(QStringLiteral("missing/list.HSC")), "abc"), false);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // The target path is a folder, so no file can be written there.
        QCOMPARE(WriteTextFile(dir.filePath(QStringLiteral("folder")), "abc"), false);

        const QString path = dir.filePath(QStringLiteral("list.HSC"));
        QVERIFY(writeFile(path, "old"));
        // The file becomes read-only and its folder loses write permission, so the file can be
        // neither overwritten nor replaced by a new file beside it.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const bool written = WriteTextFile(path, "new");
        // Write permission comes back before any skip or comparison can end the slot, so
        // QTemporaryDir can delete the folder afterwards.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (written)
            QSKIP("This user writes without permission (root)");
        QCOMPARE(fileContent(path), QByteArray("old"));
    }

    // Measured before: QSaveFile renamed an empty file over the old one and reported
    // success when its buffered text could not be written.
    void aFullDiskGivesFalseAndKeepsTheOldFile()
    {
        // Outside the child the slot hands over to PrivateMounts::runChild and returns; the work
        // below runs only where inChild() is true, in a private mount namespace as the skip
        // message says.
        if (!PrivateMounts::inChild())
            return PrivateMounts::runChild();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A 64 KiB tmpfs is mounted over the temporary folder, so filling it leaves no space for
        // the new write.
        PrivateMounts::Tmpfs disk(dir.path(), "size=64k");
        if (!disk.isMounted())
            QSKIP("cannot mount a tmpfs in the private mount namespace");
        const QString path = dir.filePath(QStringLiteral("list.HSC"));
        // The old content is written while there is still space.
        QVERIFY(WriteTextFile(path, "old"));
        PrivateMounts::fill(dir.filePath(QStringLiteral("filler")), 0);
        // Stops here if anything recorded a failure while filling, since the rest would then test
        // a disk that may not be full.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(WriteTextFile(path, "new"), false);
        // The old bytes with their CRLF are intact: no empty file replaced them.
        QCOMPARE(fileContent(path), QByteArray("old\r\n"));
    }

    void programNameDropsFolderAndLastExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // Only the last extension is dropped and the folder is removed, so a dot in a folder name
        // does not count.
        QTest::newRow("two dots") << QStringLiteral("my.game.exe") << QStringLiteral("my.game");
        QTest::newRow("no extension") << QStringLiteral("/x/Quaxel") << QStringLiteral("Quaxel");
        QTest::newRow("dot in a folder") << QStringLiteral("/opt/q.d/Quaxel") << QStringLiteral("Quaxel");
        QTest::newRow("letter case kept")
            << QStringLiteral("/usr/games/QuaxelMorvel.bin") << QStringLiteral("QuaxelMorvel");
    }

    void programNameDropsFolderAndLastExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(ProgramNameFromPath(path), name);
    }

    void theProgramIsNamedAfterItsFile()
    {
        // ProgramName follows the running executable's file name, here the test binary's.
        QCOMPARE(ProgramName(), QStringLiteral("tst_utility"));
        QCOMPARE(IsMorvelEdition(), false);
    }

    void theMorvelEditionIsKnownByItsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("morvel");
        QTest::newRow("plain") << QStringLiteral("Quaxel") << false;
        // The rows show case-insensitive matching at either end of the name; "Morve" lacks the
        // last letter and does not match.
        QTest::newRow("suffix") << QStringLiteral("QuaxelMorvel") << true;
        QTest::newRow("upper case prefix") << QStringLiteral("MORVEL-Quaxel") << true;
        QTest::newRow("almost") << QStringLiteral("Morve") << false;
    }

    void theMorvelEditionIsKnownByItsName()
    {
        QFETCH(QString, name);
        QFETCH(bool, morvel);
        QCOMPARE(IsMorvelName(name), morvel);
    }

    void theTemporaryFolderEndsWithOneSlash_data()
    {
        QTest::addColumn<bool>("withSlash");
        QTest::newRow("TMPDIR without slash") << false;
        QTest::newRow("TMPDIR with slash") << true;
    }

    void theTemporaryFolderEndsWithOneSlash()
    {
        QFETCH(bool, withSlash);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray saved = qgetenv("TMPDIR");
        // TMPDIR points at the temporary folder with or without a trailing slash; it is restored
        // before the comparison, which could end the slot early.
        qputenv("TMPDIR", QFile::encodeName(dir.path() + (withSlash ? QStringLiteral("/") : QString())));
        const QString temp = TempDirectory();
        qputenv("TMPDIR", saved);
        // Either way the result ends with exactly one slash.
        QCOMPARE(temp, dir.path() + QLatin1Char('/'));
    }

    void theMainWindowIsForgottenWhenItCloses()
    {
        auto window = std::make_unique<QWidget>();
        SetMainWindow(window.get());
        QCOMPARE(MainWindow(), window.get());
        // Destroying the window clears the stored pointer without SetMainWindow(nullptr), so
        // MainWindow() does not return a dangling pointer.
        window.reset();
        QCOMPARE(MainWindow(), nullptr);
        // Both must run without a main window.
        BringApplicationToFront();
        FitMainWindowToMonitor();
    }

    void bringingTheApplicationToFrontRestoresTheMainWindow()
    {
        QWidget window;
        SetMainWindow(&window);
        window.showMinimized();
        BringApplicationToFront();
        // Unregistered before the checks, which may end the slot early, so no later test finds
        // this stack window registered.
        SetMainWindow(nullptr);
        QVERIFY(!window.isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    void theSmallerRatioScales_data()
    {
        QTest::addColumn<QSize>("monitor");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        // Worked rows: wide, 1920/375 = 5.12 against 1040/459 ≈ 2.27, so height; tall, 1024/375 ≈
        // 2.73 against 2000/459 ≈ 4.36, so width; equal ratios go to height; an empty window gives
        // 1/1.
        QTest::newRow("wide monitor: by height") << QSize(1920, 1040) << QSize(375, 459) << 1040 << 459;
        QTest::newRow("square monitor: by height") << QSize(800, 800) << QSize(375, 459) << 800 << 459;
        QTest::newRow("tall monitor: by width") << QSize(1024, 2000) << QSize(375, 459) << 1024 << 375;
        QTest::newRow("same ratios: by height") << QSize(750, 918) << QSize(375, 459) << 918 << 459;
        QTest::newRow("monitor smaller than the window") << QSize(300, 400) << QSize(375, 459) << 300 << 375;
        QTest::newRow("empty window: unchanged") << QSize(800, 600) << QSize(0, 0) << 1 << 1;
    }

    void theSmallerRatioScales()
    {
        QFETCH(QSize, monitor);
        QFETCH(QSize, window);
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        // The ratio comes back unreduced, monitor side over window side.
        const ScaleRatio ratio = FitRatio(monitor, window);
        QCOMPARE(ratio.numerator, numerator);
        QCOMPARE(ratio.denominator, denominator);
    }

    void scalingRoundsHalvesAwayFromZero_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("scaled");
        // 1·3/2 = 1.5 rounds to 2, −1.5 to −2 and 7.5 to 8; 6 is exact.
        QTest::newRow("1 * 3/2") << 1 << 2;
        QTest::newRow("-1 * 3/2") << -1 << -2;
        QTest::newRow("5 * 3/2") << 5 << 8;
        QTest::newRow("4 * 3/2") << 4 << 6;
    }

    void scalingRoundsHalvesAwayFromZero()
    {
        QFETCH(int, value);
        QFETCH(int, scaled);
        QCOMPARE(ScaleValue(value, { 3, 2 }), scaled);
    }

    void controlsThatTouchKeepTouching()
    {
        const ScaleRatio ratio { 7, 4 };
        // Edges are scaled, not widths: the first spans 0 to 10, its right edge 10·7/4 = 17.5
        // rounds to 18, so right() is 17, and the second's left 10·7/4 also rounds to 18.
        const QRect first = ScaleRect(QRect(0, 0, 10, 10), ratio);
        const QRect second = ScaleRect(QRect(10, 0, 10, 10), ratio);
        QCOMPARE(first.right() + 1, second.left());
        // Worked: left 10·800/459 ≈ 17.4 → 17, top 20·800/459 ≈ 34.9 → 35, right edge 110·800/459
        // ≈ 191.7 → 192 gives width 175, bottom edge 70·800/459 ≈ 122.0 → 122 gives height 87.
        QCOMPARE(ScaleRect(QRect(10, 20, 100, 50), { 800, 459 }), QRect(17, 35, 175, 87));
    }

    void fittingScalesControlsAndFontsThenMaximises()
    {
        QWidget window;
        QFont windowFont = window.font();
        windowFont.setPixelSize(10);
        window.setFont(windowFont);
        window.resize(375, 459);
        QWidget *label = new QWidget(&window);
        label->setGeometry(10, 20, 100, 50);
        QFont labelFont = label->font();
        labelFont.setPixelSize(12);
        label->setFont(labelFont);
        QWidget *inheriting = new QWidget(&window);
        inheriting->setGeometry(0, 0, 375, 459);
        QWidget *nested = new QWidget(inheriting);
        nested->setGeometry(10, 20, 100, 50);
        // The expected numbers below assume this 800 by 800 screen, so a different screen fails
        // here first.
        QCOMPARE(window.screen()->geometry().size(), QSize(800, 800));

        SetMainWindow(&window);
        FitMainWindowToMonitor();
        SetMainWindow(nullptr);

        // 800 : 459, the height ratio.
        QCOMPARE(label->geometry(), QRect(17, 35, 175, 87));
        // 375·800/459 ≈ 653.6 → 654, and 459 becomes 800.
        QCOMPARE(inheriting->geometry(), QRect(0, 0, 654, 800));
        // A grandchild gets the same ratio once, relative to its parent, not compounded through
        // its parent's scaling.
        QCOMPARE(nested->geometry(), QRect(17, 35, 175, 87));
        // 12·800/459 ≈ 20.9 → 21.
        QCOMPARE(label->font().pixelSize(), 21);
        // 10·800/459 ≈ 17.4 → 17.
        QCOMPARE(window.font().pixelSize(), 17);
        // The nested widget inherits the window's 17 and is not scaled a second time.
        QCOMPARE(nested->font().pixelSize(), 17);
        QVERIFY(window.isMaximized());
    }

    void aWindowOfFixedSizeIsFixedAtItsScaledSize()
    {
        QWidget window;
        window.setFixedSize(375, 459);
        SetMainWindow(&window);
        FitMainWindowToMonitor();
        SetMainWindow(nullptr);
        // 800 : 459 on the 800 x 800 screen.
        QCOMPARE(window.minimumSize(), QSize(654, 800));
        QCOMPARE(window.maximumSize(), QSize(654, 800));
    }

    // DownloadCategory stays an empty string until something assigns it.
    void downloadCategoryStartsEmpty() { QCOMPARE(DownloadCategory, QString()); }
};

QTEST_MAIN(TestUtility)
#include "tst_utility.moc"
