#pragma once

#include <QString>

// Naming rules over system records, kept apart from the calls that fill the records.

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

// The rule for a Windows version record: Windows 2000 or later of either family
// (major version 5 or more, platform 1 = 9x or 2 = NT).
bool VersionRecordSupported(quint32 major, quint32 platform);
