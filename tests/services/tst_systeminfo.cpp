/*
 * Checks the facts the program reports about the machine it runs on: the build's file version,
 * processor names with their runs of blanks squeezed, the processor and notebook facts read from
 * fixture trees below a chosen root, the operating-system name built from os-release, kernel and
 * architecture, the absent DirectX and ADO versions, and the four-line summary. Passing a root to
 * SystemFacts makes it read a fixture tree as if it were the file system, while a
 * default-constructed SystemFacts reads the running machine, so only structure can be checked
 * there.
 */
#include "services/systeminfo.h"
#include "services/utility.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// QFINDTESTDATA yields an empty string when the fixture is not found, which is why the row data is
// checked for emptiness before use.
QString fixtureRoot(const char *name)
{
    return QFINDTESTDATA(QStringLiteral("fixtures/systeminfo/%1").arg(QLatin1String(name)));
}

// Parent directories are made first, so a nested path such as etc/os-release can be written into a
// fresh temporary directory; false means the open failed or the write was short.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestSystemInfo : public QObject
{
    Q_OBJECT

private slots:
    void theFileVersionIsTheBuildVersion() { QCOMPARE(FileVersionText(), QStringLiteral("1.0.9.0")); }

    // Only runs of spaces shrink to one space; tabs stay as they are. A name made of nothing but
    // blanks or control characters becomes the fallback "undefiniert".
    void processorNamesLoseTheirBlankRuns_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("name");
        QTest::newRow("five blanks inside")
            << QStringLiteral("Intel(R) Core(TM)     i5") << QStringLiteral("Intel(R) Core(TM) i5");
        // The outer runs are reduced to one blank each, not trimmed away, so four leading spaces
        // leave one.
        QTest::newRow("leading and trailing runs keep one blank")
            << QStringLiteral("    Intel(R) Pentium(R) 4   ") << QStringLiteral(" Intel(R) Pentium(R) 4 ");
        QTest::newRow("tabs are no blanks") << QStringLiteral("A\t\tB") << QStringLiteral("A\t\tB");
        QTest::newRow("empty") << QString() << QStringLiteral("undefiniert");
        QTest::newRow("blanks only") << QStringLiteral("     ") << QStringLiteral("undefiniert");
        QTest::newRow("control characters only") << QStringLiteral(" \t\r ") << QStringLiteral("undefiniert");
    }

    void processorNamesLoseTheirBlankRuns()
    {
        QFETCH(QString, raw);
        QFETCH(QString, name);
        QCOMPARE(NormalizedProcessorName(raw), name);
    }

    // Only the fixture whose battery is at 50 % counts as a notebook; a battery level of 255, a
    // mouse battery or an empty bay does not.
    void factsAreReadBelowTheRoot_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("processor");
        QTest::addColumn<bool>("notebook");
        QTest::newRow("desktop, five blanks in the model name")
            << fixtureRoot("desktop") << QStringLiteral("Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz") << false;
        QTest::newRow("notebook with its battery at 50 %")
            << fixtureRoot("notebook") << QStringLiteral(" AMD Ryzen 5 PRO 4650U with Radeon Graphics ") << true;
        QTest::newRow("battery at 255, empty model name")
            << fixtureRoot("battery-unknown") << QStringLiteral("undefiniert") << false;
        QTest::newRow("mouse battery and empty bay, blank model name")
            << fixtureRoot("mouse-battery") << QStringLiteral("undefiniert") << false;
        // A root that does not exist gives the fallback processor name and no notebook.
        QTest::newRow("nothing there") << QStringLiteral("/nonexistent-quaxel-root") << QStringLiteral("undefiniert")
                                       << false;
    }

    void factsAreReadBelowTheRoot()
    {
        QFETCH(QString, root);
        QFETCH(QString, processor);
        QFETCH(bool, notebook);
        // An empty root would mean that QFINDTESTDATA did not find the fixture.
        QVERIFY(!root.isEmpty());
        const SystemFacts facts(root);
        QCOMPARE(facts.ProcessorName(), processor);
        QCOMPARE(facts.IsNotebook(), notebook);
    }

    // The desktop fixture's pretty name is followed by " Kernel: ", the kernel version and the
    // architecture; the notebook fixture yields only "Linux" and the architecture.
    void theSystemIsNamedByDistributionKernelAndArchitecture()
    {
        const QString arch = QSysInfo::currentCpuArchitecture();
        QCOMPARE(SystemFacts(fixtureRoot("desktop")).OperatingSystemName(),
            QStringLiteral("Debian GNU/Linux 12 (bookworm) Kernel: 6.1.0-18-amd64 ") + arch);
        QCOMPARE(SystemFacts(fixtureRoot("notebook")).OperatingSystemName(), QStringLiteral("Linux ") + arch);
    }

    // Values may be double-quoted, single-quoted or bare; escaped quotes inside double quotes are
    // resolved, bytes are read as UTF-8, and an empty pretty name falls back to "Linux".
    void osReleaseValuesAreUnquoted_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::newRow("double quotes") << QByteArray("NAME=x\nPRETTY_NAME=\"Fedora Linux 39\"\n")
                                       << QStringLiteral("Fedora Linux 39");
        QTest::newRow("single quotes") << QByteArray("PRETTY_NAME='Arch Linux'\n") << QStringLiteral("Arch Linux");
        QTest::newRow("no quotes") << QByteArray("PRETTY_NAME=Gentoo\n") << QStringLiteral("Gentoo");
        QTest::newRow("escaped quote") << QByteArray("PRETTY_NAME=\"Das \\\"Neue\\\" System\"\n")
                                       << QStringLiteral("Das \"Neue\" System");
        QTest::newRow("UTF-8") << QByteArray("PRETTY_NAME=\"Zubehör OS\"\n") << QStringLiteral("Zubehör OS");
        QTest::newRow("empty pretty name") << QByteArray("PRETTY_NAME=\"\"\n") << QStringLiteral("Linux");
    }

    void osReleaseValuesAreUnquoted()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(writeFile(root.filePath(QStringLiteral("etc/os-release")), content));
        // The tree holds nothing but os-release, so no kernel part is expected between the name
        // and the architecture.
        QCOMPARE(SystemFacts(root.path()).OperatingSystemName(),
            name + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture());
    }

    void theRunningSystemIsDescribed()
    {
        const SystemFacts facts;
        QVERIFY(!facts.ProcessorName().isEmpty());
        const QString os = facts.OperatingSystemName();
        QVERIFY2(os.contains(QStringLiteral(" Kernel: ") + QSysInfo::kernelVersion()), qPrintable(os));
        QVERIFY2(os.endsWith(QLatin1Char(' ') + QSysInfo::currentCpuArchitecture()), qPrintable(os));
    }

    // The test reads /proc/cpuinfo to the end with readAll instead of trusting the reported size
    // of 0.
    void theRunningProcessorIsReadFromProc()
    {
        // /proc/cpuinfo reports a size of 0; the reader must not take that for an empty file.
        QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
        QVERIFY(cpuinfo.open(QIODevice::ReadOnly));
        const QByteArray all = cpuinfo.readAll();
        const qsizetype key = all.indexOf("model name");
        if (key < 0)
            QSKIP("this processor has no model name in /proc/cpuinfo");
        const qsizetype colon = all.indexOf(':', key);
        // The value starts two characters past the colon, skipping ": ", and ends at the line
        // break: "model name\t: X Y" gives "X Y". Only the first "model name" line is used.
        const QString expected = QString::fromUtf8(all.mid(colon + 2, all.indexOf('\n', colon) - colon - 2));
        // The raw value is normalized the same way the reader is expected to normalize it, so runs
        // of blanks do not make the comparison fail.
        QCOMPARE(SystemFacts().ProcessorName(), NormalizedProcessorName(expected));
    }

    void thereIsNoDirectXAndNoAdo()
    {
        // Both outputs start at 7, so the test shows that the call sets them to 0 while returning
        // false.
        quint16 major = 7;
        quint16 minor = 7;
        QCOMPARE(DirectXVersion(major, minor), false);
        QCOMPARE(major, quint16(0));
        QCOMPARE(minor, quint16(0));
        QCOMPARE(AdoVersion(), QStringLiteral("0.0"));
    }

    void theSummaryHasFourLines_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("computerLine");
        QTest::newRow("desktop") << fixtureRoot("desktop")
                                 << QStringLiteral("Computer (PC-System): Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz");
        // The double blank after "Notebook):" comes from the processor name, which keeps one
        // leading blank from its fixture.
        QTest::newRow("notebook") << fixtureRoot(
            "notebook") << QStringLiteral("Computer (Notebook):  AMD Ryzen 5 PRO 4650U with Radeon Graphics ");
        QTest::newRow("battery at 255") << fixtureRoot("battery-unknown")
                                        << QStringLiteral("Computer (PC-System): undefiniert");
    }

    void theSummaryHasFourLines()
    {
        QFETCH(QString, root);
        QFETCH(QString, computerLine);
        const SystemFacts facts(root);
        const QString summary = SystemSummary(facts);

        QVERIFY(summary.endsWith(QStringLiteral("\r\n")));
        // Every line ends with CRLF, the last one too, so the final two characters are cut off
        // before splitting; otherwise split would yield a fifth, empty entry.
        const QStringList lines = summary.chopped(2).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("tst_systeminfo Version 1.0.9.0"));
        QVERIFY2(lines[1].endsWith(QString::number(QDate::currentDate().year())), qPrintable(lines[1]));
        // The system line ends with one trailing blank after the operating-system name.
        QCOMPARE(lines[2], QStringLiteral("System: ") + facts.OperatingSystemName() + QLatin1Char(' '));
        QCOMPARE(lines[3], computerLine);
    }
};

QTEST_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
