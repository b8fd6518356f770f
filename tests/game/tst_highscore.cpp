/*
 * Tests the game's three-place high score list through its plain-text form, where records are
 * separated by CR and each is "score;name". Most rows build a list by reading such text, then
 * check one of these: the sorted places, the rebuilt lines, the place a final score earns, the
 * file text with a new record written in, or the two label captions. The helpers listFrom and
 * places turn text into a list and a list into one comparable string. That lets most rows be a
 * pair of input text and expected places. Each _data slot feeds rows to the slot of the same name,
 * which QTest runs once per row.
 */
#include "game/highscore.h"

#include <QTest>

namespace {

// Each call reads into a freshly constructed list, so no row sees state from an earlier one.
// Returning by value lets tests compare two lists directly.
HighScoreList listFrom(const QByteArray &plain)
{
    HighScoreList list;
    list.loadPlainText(plain);
    return list;
}

// The three places as "score:name", joined by " | ", read through the accessors.
QByteArray places(const HighScoreList &list)
{
    QByteArrayList parts;
    // Places are numbered from 1, so the loop runs from 1 through Places inclusive.
    for (int place = 1; place <= HighScoreList::Places; ++place)
        parts << QByteArray::number(list.value(place)) + ':' + list.name(place);
    return parts.join(" | ");
}

// Three records already in descending order, with no closing CR. Several tests use it as the list
// that was there before.
const QByteArray FullList = "300;Anna\r200;Ben\r100;Carl";

} // namespace

class TestHighScore : public QObject
{
    Q_OBJECT

private slots:
    void readingPlainTextFillsSortedPlaces_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("expected");

        // What places() yields for a list with no valid record: every place has score 0 and an
        // empty name.
        const QByteArray empty = "0: | 0: | 0:";
        QTest::newRow("empty text") << QByteArray() << empty;
        QTest::newRow("only blanks and line breaks") << QByteArray(" \r\n\t\r ") << empty;
        QTest::newRow("two entries and an empty place")
            << QByteArray("300;Anna\r120;Ben\r0;") << QByteArray("300:Anna | 120:Ben | 0:");
        QTest::newRow("closing CR after the third record")
            << QByteArray("300;Anna\r120;Ben\r0;\r") << QByteArray("300:Anna | 120:Ben | 0:");
        QTest::newRow("single record without CR") << QByteArray("300;Anna") << QByteArray("300:Anna | 0: | 0:");
        QTest::newRow("two records without closing CR")
            << QByteArray("120;Ben\r300;Anna") << QByteArray("300:Anna | 120:Ben | 0:");
        QTest::newRow("unsorted, lowest first")
            << QByteArray("100;Carl\r200;Ben\r300;Anna") << QByteArray("300:Anna | 200:Ben | 100:Carl");
        QTest::newRow("unsorted, middle first")
            << QByteArray("200;Ben\r100;Carl\r300;Anna") << QByteArray("300:Anna | 200:Ben | 100:Carl");
        // Records with score 0 sort below positive ones even when they are read first.
        QTest::newRow("empty place above entries")
            << QByteArray("0;\r0;\r300;Anna") << QByteArray("300:Anna | 0: | 0:");
        // Equal scores keep the order they were read in, so Erste stays above Zweite.
        QTest::newRow("equal scores keep their order")
            << QByteArray("200;Erste\r200;Zweite\r0;") << QByteArray("200:Erste | 200:Zweite | 0:");
        QTest::newRow("five records: the first three count")
            << QByteArray("500;A\r400;B\r300;C\r200;D\r100;E") << QByteArray("500:A | 400:B | 300:C");
        // Only the first three records are read, then sorted. Here 400 and 500 come fourth and
        // fifth and are dropped, so 300:C leads.
        QTest::newRow("five records unsorted: the first three count")
            << QByteArray("100;E\r200;D\r300;C\r400;B\r500;A") << QByteArray("300:C | 200:D | 100:E");
        // The name is everything after the first semicolon, so later semicolons belong to it.
        QTest::newRow("semicolons inside the name")
            << QByteArray("300;A;n;a\r0;\r0;") << QByteArray("300:A;n;a | 0: | 0:");
        QTest::newRow("positive score with empty name") << QByteArray("300;\r0;\r0;") << QByteArray("300: | 0: | 0:");
        QTest::newRow("8-bit name") << QByteArray("300;J\xfcrgen\r0;\r0;") << QByteArray("300:J\xfcrgen | 0: | 0:");
        // Each record fails differently: "x" and "" are no number, and "3x" shows the whole field
        // before the semicolon must be a number.
        QTest::newRow("no number before the semicolon") << QByteArray("x;Anna\r;Ben\r3x;Carl") << empty;
        QTest::newRow("negative and zero scores") << QByteArray("-5;Anna\r0;Ben\r-1;Carl") << empty;
        QTest::newRow("record without semicolon") << QByteArray("300Anna\r200 Ben\r100") << empty;
        // 99999999999 does not fit in an int, so the record is rejected rather than wrapped into
        // some other score.
        QTest::newRow("score beyond 32 bits") << QByteArray("99999999999;Gierig\r0;\r0;") << empty;
        QTest::newRow("garbage bytes") << QByteArray("\x80\xff\x01\x02\xfe;\x8d") << empty;
        // A foreign file's name must not break the label into extra lines.
        QTest::newRow("line feed inside a name becomes a space")
            << QByteArray("300;An\nna\r0;\r0;") << QByteArray("300:An na | 0: | 0:");
        // The literal is split after \x01 and \x1f because a hex escape goes on through every
        // following hex digit. Without the split, "C" and "D" would be swallowed into the escape.
        QTest::newRow("control characters inside a name become spaces") << QByteArray("300;A\tB\x01"
                                                                                      "C\x1f"
                                                                                      "D\r0;\r0;")
                                                                        << QByteArray("300:A B C D | 0: | 0:");
        // Control characters and blanks at either end are trimmed, not turned into spaces.
        // "200;\x02" keeps its score of 200 with an empty name.
        QTest::newRow("control characters around a name go")
            << QByteArray("300;\n\tAnna\x01 \r200;\x02\r0;") << QByteArray("300:Anna | 200: | 0:");
    }
    void readingPlainTextFillsSortedPlaces()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, expected);
        // Comparing through places() means one string mismatch shows all three places at once.
        QCOMPARE(places(listFrom(plain)), expected);
    }

    // The window reads the file into the same list again after every save; what the
    // list held before must not show through places the file leaves out.
    void readingAgainGivesExactlyWhatTheTextHolds_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("plain");

        QTest::newRow("one record, read twice") << QByteArray("300;Anna") << QByteArray("300;Anna");
        QTest::newRow("two records, read twice") << QByteArray("300;Anna\r200;Ben") << QByteArray("300;Anna\r200;Ben");
        QTest::newRow("one record after a full list") << FullList << QByteArray("150;Dora");
        QTest::newRow("two records after a full list") << FullList << QByteArray("150;Dora\r50;Emil");
        QTest::newRow("records without a score after a full list") << FullList << QByteArray("0;\rx;Emil\r-3;Fritz");
        QTest::newRow("empty text after a full list") << FullList << QByteArray();
    }
    void readingAgainGivesExactlyWhatTheTextHolds()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, plain);
        HighScoreList list = listFrom(before);
        list.loadPlainText(plain);
        QCOMPARE(places(list), places(listFrom(plain)));
        // Comparing the whole lists as well catches leftover state that the value and name
        // accessors would not show.
        QCOMPARE(list, listFrom(plain));
    }

    void aListReadAgainStillOffersItsFreePlace()
    {
        HighScoreList list = listFrom("300;Anna\r200;Ben");
        list.loadPlainText("300;Anna\r200;Ben");
        QCOMPARE(places(list), QByteArray("300:Anna | 200:Ben | 0:"));
        // The third place is still empty after the second read, so any positive score, here 10,
        // earns place 3.
        QCOMPARE(list.placeFor(10), 3);
    }

    void linesAreRebuiltFromTheSortedPlaces()
    {
        // line(n) rebuilds "score;name\r" from the sorted place. For example, 300;A;nna comes
        // first and keeps its inner semicolon, while an empty place, even in a default list, gives
        // "0;\r".
        const HighScoreList list = listFrom("100;Carl\r300;A;nna\r0;");
        QCOMPARE(list.line(1), QByteArray("300;A;nna\r"));
        QCOMPARE(list.line(2), QByteArray("100;Carl\r"));
        QCOMPARE(list.line(3), QByteArray("0;\r"));
        QCOMPARE(HighScoreList().line(1), QByteArray("0;\r"));
    }

    void placeForFinalScore_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("place");

        QTest::newRow("empty list, positive score") << QByteArray() << 1 << 1;
        // A score must be positive to earn a place, even on an empty list.
        QTest::newRow("empty list, score 0") << QByteArray() << 0 << 0;
        QTest::newRow("empty list, negative score") << QByteArray() << -10 << 0;
        QTest::newRow("above the best") << FullList << 301 << 1;
        // A score equal to a place's value takes that place, pushing the old holder down: 300
        // gives 1, 200 gives 2, 100 gives 3, and 99 gives no place.
        QTest::newRow("equal to the best goes above it") << FullList << 300 << 1;
        QTest::newRow("between first and second") << FullList << 250 << 2;
        QTest::newRow("equal to the second") << FullList << 200 << 2;
        QTest::newRow("equal to the third") << FullList << 100 << 3;
        QTest::newRow("lower than all three") << FullList << 99 << 0;
        QTest::newRow("free third place") << QByteArray("300;Anna\r200;Ben\r0;") << 5 << 3;
        // Free places do not help a score of 0; it still gets no place.
        QTest::newRow("score 0 with free places") << QByteArray("300;Anna\r0;\r0;") << 0 << 0;
    }
    void placeForFinalScore()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, score);
        QFETCH(int, place);
        QCOMPARE(listFrom(plain).placeFor(score), place);
    }

    void newRecordPlainText_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("score");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("place");
        QTest::addColumn<QByteArray>("expected");

        // The written text always holds three records, each closed by CR. The new record is
        // inserted at the given place, moving lower ones down and dropping the old third.
        QTest::newRow("first entry of an empty list")
            << QByteArray() << 150 << QByteArray("Anna") << 1 << QByteArray("150;Anna\r0;\r0;\r");
        QTest::newRow("place 1 moves the others down")
            << FullList << 400 << QByteArray("Dora") << 1 << QByteArray("400;Dora\r300;Anna\r200;Ben\r");
        QTest::newRow("place 2 drops the old third")
            << FullList << 250 << QByteArray("Dora") << 2 << QByteArray("300;Anna\r250;Dora\r200;Ben\r");
        QTest::newRow("place 3 replaces the old third")
            << FullList << 100 << QByteArray("Dora") << 3 << QByteArray("300;Anna\r200;Ben\r100;Dora\r");
        // The name is trimmed of blanks and control characters at both ends before writing.
        QTest::newRow("name is trimmed") << QByteArray() << 150 << QByteArray(" \tAnna \x01") << 1
                                         << QByteArray("150;Anna\r0;\r0;\r");
        QTest::newRow("semicolon in the name is kept")
            << QByteArray() << 150 << QByteArray("A;B") << 1 << QByteArray("150;A;B\r0;\r0;\r");
        // CR and LF inside the name would split the record, so each becomes a space: "An\rn\na" is
        // written as "An n a".
        QTest::newRow("line breaks inside the name become spaces")
            << QByteArray() << 150 << QByteArray("An\rn\na") << 1 << QByteArray("150;An n a\r0;\r0;\r");
        // An empty or blank name, or a place outside 1..3, yields empty text instead of a file.
        QTest::newRow("empty name") << FullList << 400 << QByteArray() << 1 << QByteArray();
        QTest::newRow("blank name") << FullList << 400 << QByteArray("  \t ") << 1 << QByteArray();
        QTest::newRow("place 0") << FullList << 400 << QByteArray("Dora") << 0 << QByteArray();
        QTest::newRow("place 4") << FullList << 400 << QByteArray("Dora") << 4 << QByteArray();
    }
    void newRecordPlainText()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, score);
        QFETCH(QByteArray, name);
        QFETCH(int, place);
        QFETCH(QByteArray, expected);
        const HighScoreList list = listFrom(plain);
        QCOMPARE(list.plainTextWithNewRecord(score, name, place), expected);
        // Writing the text leaves the list itself as it was read.
        QCOMPARE(list, listFrom(plain));
    }

    void newRecordReadsBackInItsPlace_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("score");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("first entry") << QByteArray() << 150 << QByteArray("Anna") << QByteArray("150:Anna | 0: | 0:");
        QTest::newRow("equal to the third drops the old third")
            << FullList << 100 << QByteArray("Dora") << QByteArray("300:Anna | 200:Ben | 100:Dora");
        QTest::newRow("new best") << FullList << 301 << QByteArray("Dora")
                                  << QByteArray("301:Dora | 300:Anna | 200:Ben");
        QTest::newRow("semicolon name") << QByteArray("300;Anna") << 20 << QByteArray(";Ben;")
                                        << QByteArray("300:Anna | 20:;Ben; | 0:");
    }
    void newRecordReadsBackInItsPlace()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, score);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, expected);
        const HighScoreList before = listFrom(plain);
        const int place = before.placeFor(score);
        // NoPlace would make plainTextWithNewRecord return empty text, so each row must pick a
        // score that earns a place.
        QVERIFY(place != HighScoreList::NoPlace);
        // Round trip: earn a place, write the text, read it back, and check that the record sits
        // where placeFor put it.
        QCOMPARE(places(listFrom(before.plainTextWithNewRecord(score, name, place))), expected);
    }

    void labelCaptions_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("besten");
        QTest::addColumn<QByteArray>("punkte");

        // bestenText has two heading lines and punkteText an empty line plus one heading, both
        // followed by one line per place, joined with CRLF. That gives both captions five lines,
        // so each score sits on the same line as its name. Empty places give empty lines.
        QTest::newRow("empty list: headings and empty lines")
            << QByteArray() << QByteArray("Bestenliste:\r\nName:\r\n\r\n\r\n") << QByteArray("\r\nPunkte:\r\n\r\n\r\n");
        QTest::newRow("one entry: one name, one score")
            << QByteArray("150;Anna\r0;\r0;") << QByteArray("Bestenliste:\r\nName:\r\nAnna\r\n\r\n")
            << QByteArray("\r\nPunkte:\r\n150\r\n\r\n");
        // The last line has no CRLF after it, and the places are shown sorted however the text was
        // ordered.
        QTest::newRow("full list, sorted")
            << QByteArray("100;Carl\r300;Anna\r200;Ben") << QByteArray("Bestenliste:\r\nName:\r\nAnna\r\nBen\r\nCarl")
            << QByteArray("\r\nPunkte:\r\n300\r\n200\r\n100");
    }
    void labelCaptions()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, besten);
        QFETCH(QByteArray, punkte);
        const HighScoreList list = listFrom(plain);
        QCOMPARE(list.bestenText(), besten);
        QCOMPARE(list.punkteText(), punkte);
    }

    void valueToStr_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("text");
        // ValueToStr gives empty text for zero or negative values and decimal digits otherwise, up
        // to the int maximum.
        QTest::newRow("zero") << 0 << QByteArray();
        QTest::newRow("negative") << -7 << QByteArray();
        QTest::newRow("one") << 1 << QByteArray("1");
        QTest::newRow("largest") << 2147483647 << QByteArray("2147483647");
    }
    void valueToStr()
    {
        QFETCH(int, value);
        QFETCH(QByteArray, text);
        QCOMPARE(HighScoreList::ValueToStr(value), text);
    }
};

// The tests need no windows, so a core application without a GUI runs them.
QTEST_GUILESS_MAIN(TestHighScore)
#include "tst_highscore.moc"
