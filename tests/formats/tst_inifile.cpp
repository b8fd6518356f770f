#include "formats/inifile.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

class tst_IniFile : public QObject
{
    Q_OBJECT

private slots:
    void looksUpNamesIgnoringCaseFirstOccurrenceWins_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QByteArray file = "[KUZO]\r\nVersion=1091\r\nNewVersion=1.0.9.1\r\nversion=2000\r\n[Other]\r\nKey=b\r\n";
        QTest::newRow("as written") << file << "KUZO"
                                    << "Version"
                                    << "1091";
        QTest::newRow("other case") << file << "kuzo"
                                    << "NEWVERSION"
                                    << "1.0.9.1";
        QTest::newRow("first of two") << file << "Kuzo"
                                      << "VERSION"
                                      << "1091";
        QTest::newRow("other section") << file << "other"
                                       << "key"
                                       << "b";
        QTest::newRow("not in that section") << file << "Other"
                                             << "Version"
                                             << "<none>";
        QTest::newRow("unix line ends") << QByteArray("[kuzo]\nVersion = 7 \n") << "KUZO"
                                        << "Version"
                                        << "7";
        QTest::newRow("section repeated") << QByteArray("[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n") << "A"
                                          << "z"
                                          << "3";
        QTest::newRow("continued line ignored") << QByteArray("[A]\nx=1\n  2\n") << "A"
                                                << "x"
                                                << "1";
        QTest::newRow("Windows-1252 value") << QByteArray("[A]\nx=Gr\xfc\xdf\x80\n") << "A"
                                            << "x" << QStringLiteral("Grüß€");
    }
    void looksUpNamesIgnoringCaseFirstOccurrenceWins()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        IniFile ini;
        QVERIFY(ini.parse(text));
        QCOMPARE(ini.readString(section, key, QStringLiteral("<none>")), value);
        QCOMPARE(ini.contains(section, key), value != QLatin1String("<none>"));
    }

    void readsIntegersAsDecimalOrHexadecimal_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("1091") << 1091;
        QTest::newRow("negative") << QByteArray("-5") << -5;
        QTest::newRow("0x") << QByteArray("0x44B") << 0x44B;
        QTest::newRow("dollar") << QByteArray("$44b") << 0x44B;
        QTest::newRow("hex spells the bits") << QByteArray("$FFFFFFFF") << -1;
        QTest::newRow("empty") << QByteArray("") << -1;
        QTest::newRow("trailing letters") << QByteArray("12abc") << -1;
        QTest::newRow("a dot") << QByteArray("1.0.9.1") << -1;
        QTest::newRow("past 32 bits") << QByteArray("4294967296") << -1;
        QTest::newRow("hex past 32 bits") << QByteArray("0x100000000") << -1;
        QTest::newRow("sign alone") << QByteArray("-") << -1;
        QTest::newRow("prefix alone") << QByteArray("0x") << -1;
        QTest::newRow("smallest 32-bit") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
        QTest::newRow("largest 32-bit") << QByteArray("+2147483647") << std::numeric_limits<int>::max();
        QTest::newRow("below 32 bits") << QByteArray("-2147483649") << -1;
        QTest::newRow("smallest 64-bit") << QByteArray("-9223372036854775808") << -1;
        QTest::newRow("past 64 bits, negative") << QByteArray("-18446744073709551615") << -1;
        QTest::newRow("past unsigned 64 bits") << QByteArray("18446744073709551616") << -1;
    }
    void readsIntegersAsDecimalOrHexadecimal()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        IniFile ini;
        QVERIFY(ini.parse("[KUZO]\nVersion=" + value + "\n"));
        QCOMPARE(ini.readInteger(QStringLiteral("KUZO"), QStringLiteral("Version"), -1), expected);
    }

    void refusesWhatIsNotPlainlyAnIniText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        const QByteArray head = "[KUZO]\nVersion=1091\n";
        QTest::newRow("longest line") << head + "k=" + QByteArray(IniFile::MaxLineLength - 2, 'a') + "\r\n" << true;
        QTest::newRow("300-character line") << head + "k=" + QByteArray(298, 'a') + "\n" << false;
        QTest::newRow("2 MB line") << head + "k=" + QByteArray(2 * 1024 * 1024, 'a') << false;
        QTest::newRow("NUL byte") << head + QByteArray("k=a\0b\n", 6) << false;
        QTest::newRow("line without =") << head + "garbage\n" << false;
        QTest::newRow("unclosed section") << QByteArray("[KUZO\nVersion=1091\n") << false;
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\xff\xfe\x01", 11) << false;
    }
    void refusesWhatIsNotPlainlyAnIniText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        IniFile ini;
        QCOMPARE(ini.parse(text), accepted);
        // Refused as a whole: not even the lines before the fault are read.
        QCOMPARE(ini.readInteger(QStringLiteral("KUZO"), QStringLiteral("Version"), -1), accepted ? 1091 : -1);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("v.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QCOMPARE(ini.load(path), accepted);
    }

    void aMissingFileReadsAsEmpty()
    {
        IniFile ini;
        QVERIFY(ini.parse("[A]\nx=1\n"));
        QVERIFY(!ini.load(QStringLiteral("/nonexistent/v.ini")));
        QVERIFY(!ini.contains(QStringLiteral("A"), QStringLiteral("x")));
    }
};

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_inifile.moc"
