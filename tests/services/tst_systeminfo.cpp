#include "services/systeminfo.h"
#include "services/utility.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString fixtureRoot(const char *name)
{
    return QFINDTESTDATA(QStringLiteral("fixtures/systeminfo/%1").arg(QLatin1String(name)));
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

struct Record
{
    quint32 major, minor, build, platform;
    quint8 productType;
    quint16 suite, architecture;
    quint32 productInfo;
    const char *servicePack;
    bool serverR2 = false;
    bool hasProductInfo = true;
};

WindowsVersionRecord record(const Record &r)
{
    WindowsVersionRecord v;
    v.major = r.major;
    v.minor = r.minor;
    v.build = r.build;
    v.platform = r.platform;
    v.productType = r.productType;
    v.suiteMask = r.suite;
    v.architecture = r.architecture;
    v.productInfo = r.productInfo;
    v.servicePack = QString::fromLatin1(r.servicePack);
    v.serverR2 = r.serverR2;
    v.hasProductInfo = r.hasProductInfo;
    return v;
}

} // namespace

Q_DECLARE_METATYPE(WindowsVersionRecord)

class TestSystemInfo : public QObject
{
    Q_OBJECT

private slots:
    void theFileVersionIsTheBuildVersion() { QCOMPARE(FileVersionText(), QStringLiteral("1.0.9.0")); }

    void windowsVersionsAreNamed_data()
    {
        QTest::addColumn<WindowsVersionRecord>("version");
        QTest::addColumn<QString>("name");
        const auto row = [](const char *label, const Record &r, const char *name) {
            QTest::newRow(label) << record(r) << QString::fromUtf8(name);
        };
        row("XP Professional SP3", { 5, 1, 2600, 2, 1, 0x0100, 0, 0, "Service Pack 3" },
            "Windows XP Professional Service Pack 3 Build: 2600");
        row("XP Home", { 5, 1, 2600, 2, 1, 0x0300, 0, 0, "" }, "Windows XP Home Edition Build: 2600");
        row("7 Ultimate x64", { 6, 1, 7601, 2, 1, 0x0100, 9, 1, "Service Pack 1" },
            "Windows 7 Ultimate Edition Service Pack 1 Build: 7601 64-Bit");
        row("8 with build 9200 is called 8.1", { 6, 2, 9200, 2, 1, 0x0100, 9, 48, "" },
            "Windows 8.1 Professional Build: 9200 64-Bit");
        row("Server 2008 Standard x86", { 6, 0, 6002, 2, 3, 0x0110, 0, 7, "Service Pack 2" },
            "Windows Server 2008 Standard Edition Service Pack 2 Build: 6002 32-Bit");
        row("Server 2003 Enterprise x64", { 5, 2, 3790, 2, 3, 0x0002, 9, 0, "" },
            "Windows Server 2003 Enterprise x64 Edition Build: 3790");
        row("98", { 4, 10, 2222, 1, 0, 0, 0, 0, "" }, "Windows 98");
        row("NT 4", { 4, 0, 1381, 2, 1, 0, 0, 0, "Service Pack 6" }, "Unbekannte Windows-Version");
        row("10", { 10, 0, 19045, 2, 1, 0x0100, 9, 0, "" }, "Unbekannte Windows-Version Build: 19045 64-Bit");

        row("Win32s", { 3, 10, 0, 0, 0, 0, 0, 0, "" }, "Win32s");
        row("95", { 4, 0, 950, 1, 0, 0, 0, 0, "" }, "Windows 95");
        row("Me", { 4, 90, 3000, 1, 0, 0, 0, 0, "" }, "Windows Millennium Edition");
        row("9x of another minor", { 4, 3, 0, 1, 0, 0, 0, 0, "" }, "Unbekannte Windows-Version");
        row("2000 Professional", { 5, 0, 2195, 2, 1, 0, 0, 0, "Service Pack 4" },
            "Windows 2000 Professional Service Pack 4 Build: 2195");
        row("2000 Datacenter before Advanced", { 5, 0, 2195, 2, 3, 0x0082, 0, 0, "" },
            "Windows 2000 Datacenter Server Build: 2195");
        row("2000 Advanced Server", { 5, 0, 2195, 2, 2, 0x0002, 0, 0, "" }, "Windows 2000 Advanced Server Build: 2195");
        row("2000 Server", { 5, 0, 2195, 2, 3, 0, 0, 0, "" }, "Windows 2000 Server Build: 2195");
        row("Server 2003 R2 first", { 5, 2, 3790, 2, 3, 0x2000, 0, 0, "", true },
            "Windows Server 2003 R2 Standard Edition Build: 3790");
        row("Storage Server 2003", { 5, 2, 3790, 2, 3, 0x2000, 0, 0, "" },
            "Windows Storage Server 2003 Standard Edition Build: 3790");
        row("Home Server", { 5, 2, 3790, 2, 3, 0x8000, 0, 0, "" }, "Windows Home Server Standard Edition Build: 3790");
        row("XP x64 gets no edition", { 5, 2, 3790, 2, 1, 0, 9, 0, "Service Pack 2" },
            "Windows XP Professional x64 Edition Service Pack 2 Build: 3790");
        row("Server 2003 Itanium Datacenter", { 5, 2, 3790, 2, 3, 0x0082, 6, 0, "" },
            "Windows Server 2003 Datacenter Edition for Itanium - based Systems Build: 3790");
        row("Server 2003 Itanium plain", { 5, 2, 3790, 2, 3, 0, 6, 0, "" }, "Windows Server 2003 Build: 3790");
        row("Server 2003 x64 Standard", { 5, 2, 3790, 2, 3, 0, 9, 0, "" },
            "Windows Server 2003 Standard x64 Edition Build: 3790");
        row("Server 2003 Compute Cluster first", { 5, 2, 3790, 2, 3, 0x4082, 0, 0, "" },
            "Windows Server 2003 Compute Cluster Edition Build: 3790");
        row("Server 2003 Web", { 5, 2, 3790, 2, 3, 0x0400, 0, 0, "" }, "Windows Server 2003 Web Edition Build: 3790");
        row("Vista Home Premium x86", { 6, 0, 6000, 2, 1, 0x0300, 0, 3, "" },
            "Windows Vista Home Premium Edition Build: 6000 32-Bit");
        row("8 with another build", { 6, 2, 9201, 2, 1, 0, 9, 0, "" }, "Windows 8 Build: 9201 64-Bit");
        row("8.1 Starter on Itanium gets no bits", { 6, 3, 9600, 2, 1, 0, 6, 11, "" },
            "Windows 8.1 Starter Edition Build: 9600");
        row("Server 2012 Datacenter core", { 6, 2, 9200, 2, 3, 0, 9, 12, "" },
            "Windows Server 2012 Datacenter Edition(core installation) Build: 9200 64-Bit");
        row("Server 2013", { 6, 3, 9600, 2, 2, 0, 9, 7, "" },
            "Windows Server 2013 Standard Edition Build: 9600 64-Bit");
        row("6.4 keeps the unknown name but gets its edition", { 6, 4, 9800, 2, 1, 0, 9, 48, "" },
            "Unbekannte Windows-Version Professional Build: 9800 64-Bit");
        row("unlisted product info adds nothing", { 6, 1, 7600, 2, 1, 0, 0, 5, "" }, "Windows 7 Build: 7600 32-Bit");
        row("no product info at hand", { 6, 1, 7600, 2, 1, 0, 9, 1, "", false, false }, "Windows 7 Build: 7600 64-Bit");
        row("5.3 keeps the unknown name", { 5, 3, 100, 2, 1, 0, 0, 0, "" }, "Unbekannte Windows-Version Build: 100");
    }

    void windowsVersionsAreNamed()
    {
        QFETCH(WindowsVersionRecord, version);
        QFETCH(QString, name);
        QCOMPARE(WindowsVersionName(version), name);
    }

    void processorNamesLoseTheirBlankRuns_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("name");
        QTest::newRow("five blanks inside")
            << QStringLiteral("Intel(R) Core(TM)     i5") << QStringLiteral("Intel(R) Core(TM) i5");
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
        QTest::newRow("nothing there") << QStringLiteral("/nonexistent-quaxel-root") << QStringLiteral("undefiniert")
                                       << false;
    }

    void factsAreReadBelowTheRoot()
    {
        QFETCH(QString, root);
        QFETCH(QString, processor);
        QFETCH(bool, notebook);
        QVERIFY(!root.isEmpty());
        const SystemFacts facts(root);
        QCOMPARE(facts.ProcessorName(), processor);
        QCOMPARE(facts.IsNotebook(), notebook);
    }

    void theSystemIsNamedByDistributionKernelAndArchitecture()
    {
        const QString arch = QSysInfo::currentCpuArchitecture();
        QCOMPARE(SystemFacts(fixtureRoot("desktop")).OperatingSystemName(),
            QStringLiteral("Debian GNU/Linux 12 (bookworm) Kernel: 6.1.0-18-amd64 ") + arch);
        QCOMPARE(SystemFacts(fixtureRoot("notebook")).OperatingSystemName(), QStringLiteral("Linux ") + arch);
    }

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
        const QString expected = QString::fromUtf8(all.mid(colon + 2, all.indexOf('\n', colon) - colon - 2));
        QCOMPARE(SystemFacts().ProcessorName(), NormalizedProcessorName(expected));
    }

    void thereIsNoDirectXAndNoAdo()
    {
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
        const QStringList lines = summary.chopped(2).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("tst_systeminfo Version 1.0.9.0"));
        QVERIFY2(lines[1].endsWith(QString::number(QDate::currentDate().year())), qPrintable(lines[1]));
        QCOMPARE(lines[2], QStringLiteral("System: ") + facts.OperatingSystemName() + QLatin1Char(' '));
        QCOMPARE(lines[3], computerLine);
    }
};

QTEST_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
