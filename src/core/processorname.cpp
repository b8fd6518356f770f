#include "versionnames.h"

#include "core/texttrim.h"

#include <QCoreApplication>

namespace {

enum SuiteBits : quint16 {
    SuiteEnterprise = 0x0002,
    SuiteDatacenter = 0x0080,
    SuitePersonal = 0x0200,
    SuiteBlade = 0x0400,
    SuiteStorageServer = 0x2000,
    SuiteComputeServer = 0x4000,
    SuiteHomeServer = 0x8000,
};

enum Architecture : quint16 {
    ArchX86 = 0,
    ArchItanium = 6,
    ArchX64 = 9,
};

constexpr quint8 Workstation = 1;

QString editionOfProductInfo(quint32 productInfo)
{
    switch (productInfo) {
    case 1:
        return QStringLiteral(" Ultimate Edition");
    case 2:
        return QStringLiteral(" Home Basic Edition");
    case 3:
        return QStringLiteral(" Home Premium Edition");
    case 4:
        return QStringLiteral(" Enterprise Edition");
    case 6:
        return QStringLiteral(" Business Edition");
    case 7:
        return QStringLiteral(" Standard Edition");
    case 8:
        return QStringLiteral(" Datacenter Edition");
    case 9:
        return QStringLiteral(" Small Business Server");
    case 10:
        return QStringLiteral(" Enterprise Edition");
    case 11:
        return QStringLiteral(" Starter Edition");
    case 12:
        return QStringLiteral(" Datacenter Edition(core installation)");
    case 13:
        return QStringLiteral(" Standard Edition(core installation)");
    case 14:
        return QStringLiteral(" Enterprise Edition(core installation)");
    case 15:
        return QStringLiteral(" Enterprise Edition for Itanium - based Systems");
    case 17:
        return QStringLiteral(" Web Server Edition");
    case 18:
        return QStringLiteral(" Cluster Server Edition");
    case 25:
        return QStringLiteral(" Small Business Server Premium Edition");
    case 48:
        return QStringLiteral(" Professional");
    default:
        return {};
    }
}

QString vistaGenerationName(const WindowsVersionRecord &r, const QString &unknown)
{
    const bool workstation = r.productType == Workstation;
    switch (r.minor) {
    case 0:
        return workstation ? QStringLiteral("Windows Vista") : QStringLiteral("Windows Server 2008");
    case 1:
        return workstation ? QStringLiteral("Windows 7") : QStringLiteral("Windows Server 2008 R2");
    case 2:
        if (!workstation)
            return QStringLiteral("Windows Server 2012");
        return r.build == 9200 ? QStringLiteral("Windows 8.1") : QStringLiteral("Windows 8");
    case 3:
        return workstation ? QStringLiteral("Windows 8.1") : QStringLiteral("Windows Server 2013");
    default:
        return unknown;
    }
}

QString server2003Name(const WindowsVersionRecord &r)
{
    QString name;
    if (r.serverR2)
        name = QStringLiteral("Windows Server 2003 R2");
    else if (r.suiteMask & SuiteStorageServer)
        name = QStringLiteral("Windows Storage Server 2003");
    else if (r.suiteMask & SuiteHomeServer)
        name = QStringLiteral("Windows Home Server");
    else if (r.productType == Workstation && r.architecture == ArchX64)
        name = QStringLiteral("Windows XP Professional x64 Edition");
    else
        name = QStringLiteral("Windows Server 2003");
    if (r.productType == Workstation)
        return name;

    const quint16 suite = r.suiteMask;
    if (r.architecture == ArchItanium) {
        if (suite & SuiteDatacenter)
            name += QStringLiteral(" Datacenter Edition for Itanium - based Systems");
        else if (suite & SuiteEnterprise)
            name += QStringLiteral(" Enterprise Edition for Itanium - based Systems");
    } else if (r.architecture == ArchX64) {
        if (suite & SuiteDatacenter)
            name += QStringLiteral(" Datacenter x64 Edition");
        else if (suite & SuiteEnterprise)
            name += QStringLiteral(" Enterprise x64 Edition");
        else
            name += QStringLiteral(" Standard x64 Edition");
    } else {
        if (suite & SuiteComputeServer)
            name += QStringLiteral(" Compute Cluster Edition");
        else if (suite & SuiteDatacenter)
            name += QStringLiteral(" Datacenter Edition");
        else if (suite & SuiteEnterprise)
            name += QStringLiteral(" Enterprise Edition");
        else if (suite & SuiteBlade)
            name += QStringLiteral(" Web Edition");
        else
            name += QStringLiteral(" Standard Edition");
    }
    return name;
}

QString windows2000Name(const WindowsVersionRecord &r)
{
    if (r.productType == Workstation)
        return QStringLiteral("Windows 2000 Professional");
    if (r.suiteMask & SuiteDatacenter)
        return QStringLiteral("Windows 2000 Datacenter Server");
    if (r.suiteMask & SuiteEnterprise)
        return QStringLiteral("Windows 2000 Advanced Server");
    return QStringLiteral("Windows 2000 Server");
}

} // namespace

QString WindowsVersionName(const WindowsVersionRecord &r)
{
    const QString unknown = QStringLiteral("Unbekannte Windows-Version");
    if (r.platform == 0)
        return QStringLiteral("Win32s");
    if (r.platform == 1) {
        if (r.major != 4)
            return unknown;
        switch (r.minor) {
        case 0:
            return QStringLiteral("Windows 95");
        case 10:
            return QStringLiteral("Windows 98");
        case 90:
            return QStringLiteral("Windows Millennium Edition");
        default:
            return unknown;
        }
    }
    if (r.platform != 2 || r.major <= 4)
        return unknown;

    QString name = unknown;
    if (r.major == 6) {
        name = vistaGenerationName(r, unknown);
        if (r.hasProductInfo)
            name += editionOfProductInfo(r.productInfo);
    } else if (r.major == 5 && r.minor == 2) {
        name = server2003Name(r);
    } else if (r.major == 5 && r.minor == 1) {
        name = r.suiteMask & SuitePersonal ? QStringLiteral("Windows XP Home Edition")
                                           : QStringLiteral("Windows XP Professional");
    } else if (r.major == 5 && r.minor == 0) {
        name = windows2000Name(r);
    }

    if (!r.servicePack.isEmpty())
        name += QLatin1Char(' ') + r.servicePack;
    name += QStringLiteral(" Build: ") + QString::number(r.build);
    if (r.major >= 6) {
        if (r.architecture == ArchX64)
            name += QStringLiteral(" 64-Bit");
        else if (r.architecture == ArchX86)
            name += QStringLiteral(" 32-Bit");
    }
    return name;
}

bool VersionRecordSupported(quint32 major, quint32 platform)
{
    return major >= 5 && (platform == 1 || platform == 2);
}

QString NormalizedProcessorName(const QString &raw)
{
    if (TrimmedText(raw).isEmpty())
        return QCoreApplication::translate("SystemSummary", "undefiniert");
    QString name;
    name.reserve(raw.size());
    for (const QChar c : raw) {
        if (c == QLatin1Char(' ') && name.endsWith(QLatin1Char(' ')))
            continue;
        name.append(c);
    }
    return name;
}
