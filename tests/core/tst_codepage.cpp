/*
 * Checks Cp1252 conversion between bytes and QString. Every byte decodes to exactly one QChar and
 * encodes back to itself. Bytes 0x80 to 0x9F decode to their Windows-1252 characters, and the five
 * bytes that code page leaves undefined keep their own code point. Any character without a byte
 * encodes as one '?'. canEncode is checked against both directions: it is true for each decoded
 * character and false for C1 code points whose byte means something else.
 */
#include "core/codepage.h"

#include <QTest>

class TestCodepage : public QObject
{
    Q_OBJECT

private slots:
    void everyByteSurvivesTheRoundTrip()
    {
        // Bytes 0 to 255 in order. The size check after decoding proves that no byte is dropped or
        // merged, and the round trip proves the mapping can be reversed.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = Cp1252::toUnicode(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(Cp1252::fromUnicode(text), all);
    }

    void bytesDecodeAsWindows1252_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("ASCII letter") << 0x41 << 0x41;
        QTest::newRow("carriage return") << 0x0D << 0x0D;
        QTest::newRow("euro sign") << 0x80 << 0x20AC;
        QTest::newRow("low double quote") << 0x84 << 0x201E;
        QTest::newRow("S with caron") << 0x8A << 0x0160;
        QTest::newRow("left double quote") << 0x93 << 0x201C;
        QTest::newRow("en dash") << 0x96 << 0x2013;
        QTest::newRow("trade mark") << 0x99 << 0x2122;
        QTest::newRow("Y with diaeresis") << 0x9F << 0x0178;
        // An undefined byte such as 0x81 decodes to U+0081, so even these bytes survive the round
        // trip.
        QTest::newRow("undefined 0x81 keeps its number") << 0x81 << 0x81;
        QTest::newRow("undefined 0x8D keeps its number") << 0x8D << 0x8D;
        QTest::newRow("undefined 0x8F keeps its number") << 0x8F << 0x8F;
        QTest::newRow("undefined 0x90 keeps its number") << 0x90 << 0x90;
        QTest::newRow("undefined 0x9D keeps its number") << 0x9D << 0x9D;
        QTest::newRow("no-break space") << 0xA0 << 0xA0;
        QTest::newRow("a umlaut") << 0xE4 << 0xE4;
        QTest::newRow("sharp s") << 0xDF << 0xDF;
        QTest::newRow("y with diaeresis") << 0xFF << 0xFF;
    }

    void bytesDecodeAsWindows1252()
    {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        const QString text = Cp1252::toUnicode(QByteArray(1, char(byte)));
        QCOMPARE(text, QString(QChar(char16_t(unicode))));
        // Each character that decoding produces must also count as encodable, so canEncode and the
        // decoder cannot disagree.
        QVERIFY(Cp1252::canEncode(QChar(char16_t(unicode))));
        QCOMPARE(Cp1252::fromUnicode(text), QByteArray(1, char(byte)));
    }

    void charactersWithoutAByteBecomeOneQuestionMarkEach_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Greek omega") << QStringLiteral("Ω") << QByteArray("?");
        // Byte 0x80 decodes to U+20AC, so the code point U+0080 has no byte left and becomes '?'.
        QTest::newRow("C1 control whose byte is the euro sign") << QString(QChar(0x80)) << QByteArray("?");
        // The emoji is a surrogate pair, two QChars, yet it yields a single '?': "a😀b" becomes
        // "a?b".
        QTest::newRow("character outside the basic plane") << QStringLiteral("a😀b") << QByteArray("a?b");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
        // Latin-1 letters keep their values as bytes: ü becomes 0xFC, Ö becomes 0xD6 and ß becomes
        // 0xDF.
        QTest::newRow("name with umlauts") << QStringLiteral("Jürgen Öß") << QByteArray("J\xFCrgen \xD6\xDF");
    }

    void charactersWithoutAByteBecomeOneQuestionMarkEach()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp1252::fromUnicode(text), bytes);
    }

    void canEncodeOnlyWhatHasAByte_data()
    {
        QTest::addColumn<int>("unicode");
        QTest::addColumn<bool>("encodable");
        QTest::newRow("euro sign") << 0x20AC << true;
        QTest::newRow("u umlaut") << 0xFC << true;
        QTest::newRow("C1 control 0x80") << 0x80 << false;
        // 0x9F is not encodable because byte 0x9F already decodes to U+0178.
        QTest::newRow("C1 control 0x9F") << 0x9F << false;
        QTest::newRow("Cyrillic a") << 0x430 << false;
        QTest::newRow("em dash") << 0x2014 << true;
    }

    void canEncodeOnlyWhatHasAByte()
    {
        QFETCH(int, unicode);
        QFETCH(bool, encodable);
        QCOMPARE(Cp1252::canEncode(QChar(char16_t(unicode))), encodable);
    }
};

QTEST_GUILESS_MAIN(TestCodepage)
#include "tst_codepage.moc"
