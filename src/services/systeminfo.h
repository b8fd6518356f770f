#pragma once

#include <QString>

// What the program tells about itself and the computer it runs on.

// The program's version from the build: "1.0.9.0".
QString FileVersionText();

// A Windows version record and what else the naming needs; the naming rule is kept as
// a pure function so that old version records still get their proper names.
struct WindowsVersionRecord
{
    quint32 major = 0, minor = 0, build = 0;
    quint32 platform = 0; // 0 Win32s, 1 Windows 9x, 2 NT
    QString servicePack;
    quint16 suiteMask = 0;
    quint8 productType = 0; // 1 workstation
    quint16 architecture = 0; // 0 x86, 6 Itanium, 9 x64
    bool serverR2 = false;
    quint32 productInfo = 0; // for major 6
    bool hasProductInfo = true;
};
QString WindowsVersionName(const WindowsVersionRecord &record);

// The processor's name as the system reports it, with every run of blanks reduced to one
// blank (also at the ends, which keep their one blank); "undefiniert" when nothing but
// blanks and control characters is left.
QString NormalizedProcessorName(const QString &raw);

// Facts about the running system, read below a root folder ("/" normally; tests point
// it at a fixture with proc/cpuinfo, proc/sys/kernel/osrelease, sys/class/power_supply
// and etc/os-release). The architecture is always the running one (QSysInfo).
class SystemFacts
{
public:
    explicit SystemFacts(QString root = QStringLiteral("/"));
    QString ProcessorName() const; // blank runs collapsed; "undefiniert" when empty
    bool IsNotebook() const; // a battery reports a charge of 1..100 %
    QString OperatingSystemName() const; // the system line: pretty name, kernel, architecture
private:
    QString m_root;
};

// Nothing of the kind on Linux: false with 0.0, and "0.0".
bool DirectXVersion(quint16 &major, quint16 &minor);
QString AdoVersion();

// The program and system description, each line ended by "\r\n".
QString SystemSummary(const SystemFacts &facts = SystemFacts());
