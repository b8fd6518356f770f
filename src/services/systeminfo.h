#pragma once

#include "core/processorname.h"

#include <QString>

// What the program tells about itself and the computer it runs on.

// The program's version from the build: "1.0.9.0".
QString FileVersionText();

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
